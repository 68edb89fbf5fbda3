// SPDX-License-Identifier: Apache-2.0
// Code 39, full ASCII: every code 0 to 127 becomes one or two of the 43
// symbol characters, an optional modulo-43 check character follows, and "*"
// frames the symbol.
#include "linear/code39.h"

#include "core/escapes.h"
#include "core/output_geometry.h"
#include "core/units.h"
#include "linear/bar_pen.h"
#include "linear/encoders.h"

namespace qm {

namespace {

// Symbol characters in value order; the start/stop "*" comes last (43).
constexpr char kCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr int kStartStop = 43;

// Nine elements per character, bar first; W wide, N narrow.
constexpr const char* kPatterns[44] = {
    "NNNWWNWNN", "WNNWNNNNW", "NNWWNNNNW", "WNWWNNNNN", "NNNWWNNNW", "WNNWWNNNN",  // 0-5
    "NNWWWNNNN", "NNNWNNWNW", "WNNWNNWNN", "NNWWNNWNN", "WNNNNWNNW", "NNWNNWNNW",  // 6-B
    "WNWNNWNNN", "NNNNWWNNW", "WNNNWWNNN", "NNWNWWNNN", "NNNNNWWNW", "WNNNNWWNN",  // C-H
    "NNWNNWWNN", "NNNNWWWNN", "WNNNNNNWW", "NNWNNNNWW", "WNWNNNNWN", "NNNNWNNWW",  // I-N
    "WNNNWNNWN", "NNWNWNNWN", "NNNNNNWWW", "WNNNNNWWN", "NNWNNNWWN", "NNNNWNWWN",  // O-T
    "WWNNNNNNW", "NWWNNNNNW", "WWWNNNNNN", "NWNNWNNNW", "WWNNWNNNN", "NWWNWNNNN",  // U-Z
    "NWNNNNWNW", "WWNNNNWNN", "NWWNNNWNN", "NWNWNWNNN", "NWNWNNNWN", "NWNNNWNWN",  // - . SP $ / +
    "NNNWNWNWN", "NWNNWNWNN",                                                      // % *
};

// The symbol characters that stand for each code 0 to 127.
constexpr const char* kFullAscii[128] = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G",  // 0-7
    "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",  // 8-15
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W",  // 16-23
    "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",  // 24-31
    " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G",  // 32-39
    "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O",  // 40-47
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",   // 48-55
    "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",  // 56-63
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",   // 64-71
    "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",   // 72-79
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",   // 80-87
    "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",  // 88-95
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G",  // 96-103
    "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",  // 104-111
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W",  // 112-119
    "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",  // 120-127
};

int ValueOf(char c) {
  for (int v = 0; v < kStartStop; ++v) {
    if (kCharacters[v] == c) return v;
  }
  return -1;  // not reached: the full-ASCII table holds symbol characters only
}

}  // namespace

std::optional<Code39Symbol> BuildCode39(const LinearSettings& settings) {
  const int length = settings.dataLength;
  if (length < 0 || length >= static_cast<int>(sizeof settings.data)) return std::nullopt;
  const auto* data = reinterpret_cast<const unsigned char*>(settings.data);
  for (int i = 0; i < length; ++i) {
    if (data[i] > 127) return std::nullopt;
  }

  Code39Symbol symbol;
  std::string typed;  // the data as typed, escapes removed
  int sum = 0;
  const std::string_view input(settings.data, static_cast<size_t>(length));
  for (size_t i = 0; i < input.size();) {
    const EscapeToken t = NextEscapeToken(input, i);
    i += t.length;
    int code = static_cast<unsigned char>(t.byte);
    if (t.kind == EscapeToken::Kind::kCode) {
      // A code is its low eight bits, not shown. Full ASCII ends at 127;
      // what an escape gives above that has no symbol characters, so the
      // data cannot be drawn.
      code = t.number & 0xFF;
      if (code > 127) return std::nullopt;
    } else {
      typed += t.byte;
    }
    for (const char* c = kFullAscii[code]; *c != '\0'; ++c) {
      symbol.characters += *c;
      sum += ValueOf(*c);
    }
  }

  const bool checksum = settings.checksum != 0;
  const char check = kCharacters[sum % 43];
  if (checksum) symbol.characters += check;

  const bool startStop = settings.showStartStop != 0;
  if (startStop) symbol.text += '*';
  symbol.text += typed;
  if (checksum && settings.showChecksum != 0) symbol.text += check;
  if (startStop) symbol.text += '*';
  return symbol;
}

int EncodeCode39(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                 int32_t& symbolHeight, std::string& text) {
  if (!UsableLength(target, settings)) return 0;
  std::optional<Code39Symbol> symbol = BuildCode39(settings);
  if (!symbol) return Refuse(target, Refusal::kInvalidData);

  const float module = ModulePixels(target, settings.moduleWidth);
  const float barHeight = MmToPixels(settings.moduleHeight, target.dpi);
  if (!UsableSizes(target, module, barHeight) || !UsableRatio(target, settings.ratio)) return 0;
  const float ratio = EffectiveRatio(target, module, settings.ratio);
  const float wide = (ratio - 1.0f + 1.0f) * module;

  // The check character, when present, is already among the characters.
  const int k = static_cast<int>(symbol->characters.size()) + 2;
  auto widthAt = [&](float r) -> std::optional<int32_t> {
    std::optional<int32_t> v =
        Truncated((3.0f * r * module + 7.0f * module) * static_cast<float>(k));
    if (!v) return std::nullopt;
    return Truncated(module * r + static_cast<float>(*v));
  };
  std::optional<int32_t> width = widthAt(ratio);
  std::optional<int32_t> height = Truncated(barHeight);
  if (!UsableExtent(target, width, height, ratio, height && widthAt(3.0f))) return 0;

  BarPen pen(target, static_cast<float>(target.originX), static_cast<float>(target.originY));
  auto draw = [&](int value) {
    const char* pattern = kPatterns[value];
    for (int e = 0; e < 9; ++e) {
      const float w = pattern[e] == 'W' ? wide : module;
      if (e % 2 == 0) pen.Fill(w, barHeight);
      pen.Advance(w);
    }
    pen.Advance(module);  // the gap between characters
  };
  draw(kStartStop);
  for (char c : symbol->characters) draw(ValueOf(c));
  draw(kStartStop);

  symbolWidth = *width;
  symbolHeight = *height;
  text = std::move(symbol->text);
  return 1;
}

}  // namespace qm
