// SPDX-License-Identifier: Apache-2.0
// Code 93: 47 symbol characters of nine modules in three bars and three
// spaces, two modulo-47 check characters C and K always, the start/stop
// character at both ends and a termination bar after the stop. The Full
// ASCII form writes every code 0 to 127 as one data character or a shift
// character and a letter.
#include "linear/code93.h"

#include <optional>

#include "core/escapes.h"
#include "core/output_geometry.h"
#include "core/units.h"
#include "linear/bar_pen.h"
#include "linear/encoders.h"

namespace qm {

namespace {

// Data characters in value order, 0 to 42; 43 to 46 are the shift
// characters ($) (%) (/) (+), 47 the start/stop character.
constexpr char kCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr int kDataCharacters = 43;
constexpr int kStartStop = 47;

// Bar, space, bar, space, bar, space in modules, by value.
constexpr const char* kPatterns[48] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114",  // 0-7
    "131211", "141111", "211113", "211212", "211311", "221112", "221211", "231111",  // 8-F
    "112113", "112212", "112311", "122112", "132111", "111123", "111222", "111321",  // G-N
    "121122", "131121", "212112", "212211", "211122", "211221", "221121", "222111",  // O-V
    "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",  // W-$
    "112131", "113121", "211131", "121221", "312111", "311121", "122211", "111141",  // /-*
};

// The symbol characters of each code 0 to 127. A two-character entry
// starts with a shift: $ % / + there stand for ($) (%) (/) (+), never for
// the data characters of the same look.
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

// The value of a data character, or -1.
int DataValue(char c) {
  for (int v = 0; v < kDataCharacters; ++v) {
    if (kCharacters[v] == c) return v;
  }
  return -1;
}

int ShiftValue(char c) {
  switch (c) {
    case '$':
      return 43;
    case '%':
      return 44;
    case '/':
      return 45;
    default:
      return 46;  // '+'
  }
}

// A check character over `values`: weights 1, 2, ... from the rightmost,
// starting again at 1 after `cycle`.
uint8_t CheckValue(const std::vector<uint8_t>& values, int cycle) {
  int sum = 0;
  int weight = 1;
  for (auto v = values.rbegin(); v != values.rend(); ++v) {
    sum += *v * weight;
    weight = weight == cycle ? 1 : weight + 1;
  }
  return static_cast<uint8_t>(sum % 47);
}

}  // namespace

std::optional<Code93Symbol> BuildCode93(const LinearSettings& settings, std::string& why) {
  const int length = settings.dataLength;
  if (length < 0 || length >= static_cast<int>(sizeof settings.data)) return std::nullopt;
  const std::string_view input(settings.data, static_cast<size_t>(length));
  Code93Symbol symbol;
  if (settings.codeType == kCode93) {
    for (char c : input) {
      const int v = DataValue(c);
      if (v < 0) {
        why = std::string("Code 93 takes digits, capital letters A-Z, space and - . $ / + %; ") +
              "use Code 93 Full ASCII for other characters";
        return std::nullopt;
      }
      symbol.values.push_back(static_cast<uint8_t>(v));
    }
    symbol.text.assign(input);
  } else {
    for (size_t i = 0; i < input.size();) {
      const EscapeToken t = NextEscapeToken(input, i);
      i += t.length;
      int code = static_cast<unsigned char>(t.byte);
      if (t.kind == EscapeToken::Kind::kCode) {
        // An escape is its low eight bits and is not shown.
        code = t.number & 0xFF;
      } else {
        symbol.text += t.byte;
      }
      if (code > 127) {
        why = "Code 93 Full ASCII takes codes 0 to 127, not " + std::to_string(code);
        return std::nullopt;
      }
      const char* c = kFullAscii[code];
      if (c[1] != '\0') {
        symbol.values.push_back(static_cast<uint8_t>(ShiftValue(c[0])));
        ++c;
      }
      symbol.values.push_back(static_cast<uint8_t>(DataValue(*c)));
    }
  }
  symbol.values.push_back(CheckValue(symbol.values, 20));  // C
  symbol.values.push_back(CheckValue(symbol.values, 15));  // K, counting C
  return symbol;
}

int EncodeCode93(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                 int32_t& symbolHeight, std::string& text) {
  if (!UsableLength(target, settings)) return 0;
  std::string why;
  std::optional<Code93Symbol> symbol = BuildCode93(settings, why);
  if (!symbol) return Refuse(target, Refusal::kInvalidData, why);

  const float module = ModulePixels(target, settings.moduleWidth);
  const float barHeight = MmToPixels(settings.moduleHeight, target.dpi);
  if (!UsableSizes(target, module, barHeight)) return 0;
  // Start, characters and stop of nine modules each, then the termination bar.
  const int modules = 9 * (static_cast<int>(symbol->values.size()) + 2) + 1;
  std::optional<int32_t> width = Truncated(static_cast<float>(modules) * module);
  std::optional<int32_t> height = Truncated(barHeight);
  if (!UsableExtent(target, width, height)) return 0;

  BarPen pen(target, static_cast<float>(target.originX), static_cast<float>(target.originY));
  auto draw = [&](int value) {
    unsigned char widths[6];
    for (int e = 0; e < 6; ++e) widths[e] = static_cast<unsigned char>(kPatterns[value][e] - '0');
    pen.Run(widths, 6, true, module, barHeight);
  };
  draw(kStartStop);
  for (uint8_t v : symbol->values) draw(v);
  draw(kStartStop);
  pen.Bar(module, barHeight);  // the termination bar

  symbolWidth = *width;
  symbolHeight = *height;
  text = std::move(symbol->text);
  return 1;
}

}  // namespace qm
