// SPDX-License-Identifier: Apache-2.0
// Code 128 and Code 128 EAN/UCC. The data's tilde escapes give codes; runs
// of digits, printable characters and control characters choose code sets
// C, B and A; the modulo-103 check character is optional.
#include "linear/code128.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "core/escapes.h"
#include "core/output_geometry.h"
#include "core/units.h"
#include "gs1/gs1.h"
#include "linear/bar_pen.h"
#include "linear/code128_tables.h"
#include "linear/encoders.h"

namespace qm {

namespace {

bool IsDigitCode(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsPrintableCode(unsigned char c) { return (c >= 32 && c <= 47) || (c >= 58 && c <= 126); }
bool IsControlCode(unsigned char c) { return c <= 31; }
// The function codes an escape may give: FNC3 (~196), FNC2 (~197) and
// FNC1 (~202, ~999). They read the same in code sets A and B (FNC1 in C
// too). The other codes of that range (~195 and ~198 to ~205: a set's
// character 95, Shift, the code-set switches, FNC4 and the start codes)
// would change what the encoder's own code-set choice means, so a reader
// would see other data than typed; they are refused.
constexpr unsigned char kFnc3 = 196;
constexpr unsigned char kFnc2 = 197;
bool IsSpecialCode(unsigned char c) { return c == kFnc3 || c == kFnc2 || c == kCode128Fnc1; }

// Why an escape's code has no place in the data, for the refusal.
std::string UnusableCode(unsigned char c) {
  const std::string code = "~" + std::to_string(c);
  if (c >= 199 && c <= 201) {
    return code +
           " switches code sets, which the program chooses itself; Code 128 takes the "
           "escapes ~202 (FNC1), ~197 (FNC2) and ~196 (FNC3)";
  }
  if (c >= 203 && c <= 205) return code + " is a start code, which only begins a symbol";
  if (c == 198) return code + " (Shift) changes the next character's meaning; type it instead";
  if (c == 195) return code + " reads differently in each code set; type the character instead";
  // Anything else is outside what the symbology takes, as its facts say.
  return {};
}

// The escape step: a code is not shown (999 is FNC1, anything else its
// low eight bits); every other byte is itself and shown.
void Unescape(const char* data, int length, std::vector<unsigned char>& codes, std::string& text) {
  const std::string_view input(data, static_cast<size_t>(length));
  for (size_t i = 0; i < input.size();) {
    const EscapeToken t = NextEscapeToken(input, i);
    i += t.length;
    if (t.kind == EscapeToken::Kind::kCode) {
      codes.push_back(t.number == 999 ? kCode128Fnc1 : static_cast<unsigned char>(t.number & 0xFF));
    } else {
      codes.push_back(static_cast<unsigned char>(t.byte));
      text.push_back(t.byte);
    }
  }
}

enum class CodeSet { kA, kB, kC };

size_t RunLength(const std::vector<unsigned char>& codes, size_t at,
                 bool (*member)(unsigned char)) {
  size_t n = 0;
  while (at + n < codes.size() && member(codes[at + n])) ++n;
  return n;
}

}  // namespace

namespace {

// The symbol values of the codes; symbol.text is left as it is.
void BuildFromCodes(const std::vector<unsigned char>& codes, bool eanUcc, Code128Symbol& symbol) {
  std::vector<unsigned char>& out = symbol.values;
  // Two values per code at most (a switch and the character), plus start and FNC1.
  out.reserve(2 * codes.size() + 2);
  CodeSet set;
  if (RunLength(codes, 0, IsDigitCode) >= 5) {
    out.push_back(kCode128StartC);
    set = CodeSet::kC;
  } else {
    out.push_back(kCode128StartB);
    set = CodeSet::kB;
  }
  if (eanUcc) out.push_back(kCode128Fnc1);

  size_t at = 0;
  while (at < codes.size()) {
    size_t n = RunLength(codes, at, IsDigitCode);
    if (n >= 4) {
      n &= ~static_cast<size_t>(1);
      if (set != CodeSet::kC) {
        out.push_back(kCode128CodeC);
        set = CodeSet::kC;
      }
      for (size_t i = 0; i < n; i += 2) {
        out.push_back(Code128Held((codes[at + i] - '0') * 10 + (codes[at + i + 1] - '0')));
      }
      at += n;
      continue;
    }
    if (n > 0) {
      // Digits have the same values in sets A and B, so set A stays.
      if (set == CodeSet::kC) {
        out.push_back(kCode128CodeB);
        set = CodeSet::kB;
      }
      for (size_t i = 0; i < n; ++i) out.push_back(codes[at + i] - 32);
      at += n;
      continue;
    }
    n = RunLength(codes, at, IsPrintableCode);
    if (n > 0) {
      if (set != CodeSet::kB) {
        out.push_back(kCode128CodeB);
        set = CodeSet::kB;
      }
      for (size_t i = 0; i < n; ++i) out.push_back(codes[at + i] - 32);
      at += n;
      continue;
    }
    n = RunLength(codes, at, IsControlCode);
    if (n > 0) {
      if (set != CodeSet::kA) {
        out.push_back(kCode128CodeA);
        set = CodeSet::kA;
      }
      // Unit separator (31) has value 95, which is held as 195 like every
      // value above 94.
      for (size_t i = 0; i < n; ++i) out.push_back(Code128Held(codes[at + i] + 64));
      at += n;
      continue;
    }
    // A function code from an escape; FNC2 and FNC3 have no place in code
    // set C.
    if (set == CodeSet::kC && codes[at] != kCode128Fnc1) {
      out.push_back(kCode128CodeB);
      set = CodeSet::kB;
    }
    out.push_back(codes[at]);
    ++at;
  }

  int64_t sum = Code128Value(out[0]);
  for (size_t i = 1; i < out.size(); ++i) sum += static_cast<int64_t>(i) * Code128Value(out[i]);
  symbol.check = Code128Held(static_cast<int>(sum % 103));
}

}  // namespace

bool BuildCode128(const char* data, int length, bool eanUcc, Code128Symbol& symbol,
                  std::string* why) {
  symbol.values.clear();
  symbol.text.clear();
  for (int i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(data[i]) > 127) return false;
  }

  std::vector<unsigned char> codes;
  codes.reserve(static_cast<size_t>(length));
  Unescape(data, length, codes, symbol.text);
  // DEL and escapes outside the classified codes would give characters that
  // no reader accepts, other data than typed, or a stop in mid-symbol; such
  // data is refused.
  for (unsigned char c : codes) {
    if (!(c <= 126 || IsSpecialCode(c))) {
      if (why != nullptr) *why = UnusableCode(c);
      return false;
    }
  }
  BuildFromCodes(codes, eanUcc, symbol);
  return true;
}

namespace {

// GS1-128 holds at most this many data characters (identifiers, values and
// the FNC1 separators between them), by the GS1 rules for the symbol.
constexpr size_t kMaxGs1128Characters = 48;

std::string Gs1128TooLong(size_t characters) {
  return "GS1-128 holds at most " + std::to_string(kMaxGs1128Characters) +
         " data characters (identifiers, values and separators); this data has " +
         std::to_string(characters);
}

// The element string of EAN/UCC data typed without brackets: every FNC1
// (~999, ~202) a separator, the leading one the symbology's own.
std::string RawElementString(const char* data, int length) {
  std::vector<unsigned char> codes;
  std::string text;
  Unescape(data, length, codes, text);
  std::string raw;
  for (unsigned char c : codes) {
    raw.push_back(c == kCode128Fnc1 ? gs1::kSeparator : static_cast<char>(c));
  }
  return raw;
}

}  // namespace

std::string BuildGs1Code128(std::string_view bracketed, Code128Symbol& symbol) {
  symbol.values.clear();
  symbol.text.clear();
  gs1::ElementString element;
  if (std::string refusal = gs1::ParseBracketed(bracketed, element); !refusal.empty()) {
    return refusal;
  }
  if (element.data.size() > kMaxGs1128Characters) return Gs1128TooLong(element.data.size());
  // Each separator is an FNC1; the element string holds nothing but
  // printable ASCII besides.
  std::vector<unsigned char> codes(element.data.begin(), element.data.end());
  for (unsigned char& c : codes) {
    if (c == static_cast<unsigned char>(gs1::kSeparator)) c = kCode128Fnc1;
  }
  BuildFromCodes(codes, true, symbol);
  symbol.text = std::move(element.text);
  return {};
}

int EncodeCode128(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                  int32_t& symbolHeight, std::string& text, int eanUcc) {
  Code128Symbol symbol;
  if (!UsableLength(target, settings)) return 0;
  // EAN/UCC data that starts with a bracket is GS1 data with its
  // identifiers in brackets; anything else keeps the tilde escapes.
  const std::string_view data(settings.data, static_cast<size_t>(settings.dataLength));
  if (eanUcc != 0 && gs1::LooksBracketed(data)) {
    if (std::string refusal = BuildGs1Code128(data, symbol); !refusal.empty()) {
      return Refuse(target, Refusal::kInvalidData, std::move(refusal));
    }
  } else if (std::string why;
             !BuildCode128(settings.data, settings.dataLength, eanUcc != 0, symbol, &why)) {
    return Refuse(target, Refusal::kInvalidData, std::move(why));
  } else if (eanUcc != 0) {
    // EAN/UCC data typed as an element string with ~999 separators keeps
    // the same rules as the bracketed form.
    const std::string raw = RawElementString(settings.data, settings.dataLength);
    gs1::ElementString element;
    if (std::string refusal = gs1::ParseElementString(raw, element); !refusal.empty()) {
      return Refuse(target, Refusal::kInvalidData, std::move(refusal));
    }
    size_t characters = raw.size();
    while (characters > 0 && raw[raw.size() - characters] == gs1::kSeparator) --characters;
    if (characters > kMaxGs1128Characters) {
      return Refuse(target, Refusal::kInvalidData, Gs1128TooLong(characters));
    }
  }

  // The check character is mandatory in Code 128 (a reader refuses a symbol
  // without it), so the checksum switch has no say here; whether it is
  // shown in the text is still the display switch's.
  text = symbol.text;
  // GS1-128's text never shows the symbol check character, by the GS1 rules;
  // plain Code 128 shows it when asked.
  if (settings.showChecksum != 0 && eanUcc == 0) {
    // Check values 95 to 102 have no character of code set B to show.
    const int check = Code128Value(symbol.check);
    if (check <= 94) text.push_back(static_cast<char>(check + 32));
  }

  const float module = ModulePixels(target, settings.moduleWidth);
  const float barHeight = MmToPixels(settings.moduleHeight, target.dpi);
  if (!UsableSizes(target, module, barHeight)) return 0;
  const int k = static_cast<int>(symbol.values.size()) + 1;
  // An extent that has no int32 (huge modules at a huge resolution) is
  // refused before anything is drawn.
  std::optional<int32_t> bars = Truncated(static_cast<float>(11 * k + 13) * module);
  std::optional<int32_t> width;
  if (bars) width = Truncated(static_cast<float>(*bars) + 4.0f * module);
  std::optional<int32_t> height = Truncated(barHeight);
  if (!UsableExtent(target, width, height)) return 0;
  symbolWidth = *width;
  symbolHeight = *height;

  BarPen pen(target, static_cast<float>(target.originX), static_cast<float>(target.originY));
  for (unsigned char held : symbol.values) {
    pen.Run(kCode128Patterns[Code128Value(held)], 6, true, module, barHeight);
  }
  pen.Run(kCode128Patterns[Code128Value(symbol.check)], 6, true, module, barHeight);
  pen.Run(kCode128Stop, 7, true, module, barHeight);
  return 1;
}

}  // namespace qm
