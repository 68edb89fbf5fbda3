// SPDX-License-Identifier: Apache-2.0
#include "aztec/aztec_renderer.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "aztec/encodation.h"
#include "core/escapes.h"
#include "core/module_runs.h"
#include "core/output_geometry.h"
#include "core/text_below.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "gs1/gs1.h"

namespace qm {

namespace {

// Turns typed settings into a drawn Aztec symbol in two stages. A preparation step checks the text
// and encodes it, giving a Prepared that holds either a symbol or the reason for refusing. Draw
// then scales the symbol for the target, checks that it fits and paints it, with the text below
// when asked. AztecSizeOf runs the same preparation without a target, so the size it reports is
// the one a drawing of the same settings would use.
constexpr int32_t kUtf8Eci = 26;

// Callers test `symbol`: when it is empty, `refusal` and `detail` say why; when it is set, those
// two keep their defaults.
struct Prepared {
  std::optional<AztecSymbol> symbol;
  std::string text;  // the human-readable bytes
  // Picks how `text` is decoded for display; set only for escape-expanded data under ECI 26.
  bool utf8 = false;
  Refusal refusal = Refusal::kNone;
  std::string detail;
};

Prepared Refused(Refusal kind, std::string detail = {}) {
  Prepared p;
  p.refusal = kind;
  p.detail = std::move(detail);
  return p;
}

// Failures without a case of their own, such as a bad layer count or percentage, come out as
// invalid data.
Refusal RefusalOf(AztecFailure failure) {
  switch (failure) {
    case AztecFailure::kNoData:
      return Refusal::kNoData;
    case AztecFailure::kTooMuchData:
    case AztecFailure::kSizeTooSmall:
      return Refusal::kTooMuchData;
    default:
      return Refusal::kInvalidData;
  }
}

Prepared PrepareRune(std::string_view typed) {
  if (typed.empty()) return Refused(Refusal::kNoData);
  int value = 0;
  // The length limit keeps `value` at 999 or less, so it cannot overflow. Leading zeros pass:
  // "007" encodes 7 while the text stays "007".
  bool digits = typed.size() <= 3;
  for (char ch : typed) {
    digits = digits && ch >= '0' && ch <= '9';
    if (digits) value = value * 10 + (ch - '0');
  }
  if (!digits || value > 255) {
    return Refused(Refusal::kInvalidData, "an Aztec rune takes a number from 0 to 255");
  }
  Prepared p;
  p.symbol = EncodeAztecRune(value);
  p.text = std::string(typed);
  return p;
}

Prepared PrepareCode(const AztecSettings& settings) {
  const std::string_view typed = settings.data;
  if (typed.empty()) return Refused(Refusal::kNoData);
  if (settings.eci < kAztecNoEci || settings.eci > kAztecMaxEci) {
    return Refused(Refusal::kInvalidData, "the ECI is a number from 0 to 999999");
  }
  Prepared p;
  std::vector<int32_t> symbols;
  // Goes first so that it applies to the data after it. The base lifts it clear of the byte values
  // and FNC1: ECI 26 becomes 65536 + 26 = 65562.
  if (settings.eci != kAztecNoEci) symbols.push_back(kAztecEciBase + settings.eci);
  if (settings.gs1 != 0) {
    // The element string after FNC1, each separator an FNC1 of its own.
    if (settings.eci != kAztecNoEci) {
      return Refused(Refusal::kInvalidData, "GS1 data in Aztec Code takes no ECI");
    }
    gs1::ElementString element;
    if (std::string refusal = gs1::ParseBracketed(typed, element); !refusal.empty()) {
      return Refused(Refusal::kInvalidData, std::move(refusal));
    }
    symbols.push_back(kAztecFnc1);
    for (char ch : element.data) {
      // The cast matters where char is signed: byte 0xE9 would otherwise become -23, which the
      // encoder does not take for a byte.
      symbols.push_back(ch == gs1::kSeparator ? kAztecFnc1 : static_cast<uint8_t>(ch));
    }
    p.text = std::move(element.text);
  } else {
    // Past the most any symbol holds the expansion stops, so the refusal
    // costs no more memory than the largest symbol's data.
    std::optional<ExpandedEscapes> expanded = ExpandByteEscapes(typed, kAztecMaxSymbols + 1);
    // One symbol over the limit makes EncodeAztec refuse by count before it encodes anything,
    // unless it refuses an option first.
    if (!expanded) expanded = ExpandedEscapes{std::string(kAztecMaxSymbols + 1, 'A'), {}};
    const std::vector<int32_t> bytes = AztecSymbolsOf(expanded->bytes);
    symbols.insert(symbols.end(), bytes.begin(), bytes.end());
    p.text = std::move(expanded->text);
    p.utf8 = settings.eci == kUtf8Eci;
  }
  AztecOptions options;
  options.eccPercent = settings.eccPercent;
  options.layers = settings.layers;
  options.compact = settings.compact != 0;
  AztecEncodeResult encoded = EncodeAztec(symbols, options);
  if (!encoded.symbol) return Refused(RefusalOf(encoded.failure), std::move(encoded.detail));
  p.symbol = std::move(encoded.symbol);
  return p;
}

// The target's width and height are assigned here only after drawing, so the early returns do not
// touch them. `rune` picks the preparation; `code` serves just the quiet zone report.
int Draw(RenderTarget& target, const AztecSettings& settings, int code, bool rune) {
  target.refusal = {};
  if (settings.data.empty()) return Refuse(target, Refusal::kNoData);
  if (RefusedForNoSurface(target)) return 0;
  if (settings.moduleSize <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the module size must be above 0 mm");
  }
  Prepared p = rune ? PrepareRune(settings.data) : PrepareCode(settings);
  if (!p.symbol) return Refuse(target, p.refusal, std::move(p.detail));
  const AztecMatrix& m = p.symbol->matrix;

  const float o = ModulePixels(target, settings.moduleSize);
  // Written as a negation so that a NaN is refused too.
  if (!(o > 0)) {
    return Refuse(target, Refusal::kModuleSize, "the resolution must be at least 1 dpi");
  }
  const float sideF = static_cast<float>(m.size) * o;
  if (!FitsExtent(target.originX, sideF) || !FitsExtent(target.originY, sideF + o)) {
    return Refuse(target, Refusal::kExtentTooLarge);
  }
  const auto width = static_cast<int32_t>(sideF);
  int32_t height = static_cast<int32_t>(sideF);
  // The side is cut to a whole number, so 15 modules of 0.05 pixels give 0.75 and then 0.
  if (width == 0) return Refuse(target, Refusal::kExtentTooSmall);

  // The text starts one module below the symbol; measured before anything
  // is drawn, so a text that does not fit leaves the surface untouched.
  std::optional<TextBelow> line;
  if (settings.showText == 1) {
    line = MeasureTextBelow(target, p.utf8 ? DisplayTextFromUtf8(p.text) : DisplayText(p.text),
                            settings.fontFace, settings.fontSize, settings.textAlignment, width,
                            static_cast<int32_t>(sideF + o), settings.gs1 != 0);
    if (!line) return 0;
  }

  // One rectangle for every run of dark modules in a row.
  // Shifted right when the text below is the wider.
  const auto x0 =
      static_cast<float>(static_cast<int64_t>(target.originX) + (line ? line->shift : 0));
  const auto y0 = static_cast<float>(target.originY);
  FillModuleRuns(*target.graphics, x0, y0, o, m.size, m.size,
                 [&m](int row, int col) { return m.Dark(row, col); });

  if (line) height = DrawTextBelow(target, *line);
  target.width = line ? line->width : width;
  target.height = height;
  ReportQuietZone(target, code, o);
  return 1;
}

}  // namespace

int RenderAztec(RenderTarget& target, const AztecSettings& settings) {
  return Draw(target, settings, kAztecCode, false);
}

int RenderAztecRunes(RenderTarget& target, const AztecSettings& settings) {
  return Draw(target, settings, kAztecRunes, true);
}

std::optional<AztecChosenSize> AztecSizeOf(const AztecSettings& settings, bool rune) {
  const Prepared p = rune ? PrepareRune(settings.data) : PrepareCode(settings);
  if (!p.symbol) return std::nullopt;
  const AztecSymbol& s = *p.symbol;
  AztecChosenSize size;
  size.compact = s.compact;
  size.layers = s.layers;
  size.modules = s.matrix.size;
  size.dataCodewords = s.dataCodewords;
  size.checkCodewords = s.checkCodewords;
  // A rune has no layers, so there is no layer row to build its text from.
  size.text = rune ? "rune, 11 x 11 modules" : AztecSizeText(s.compact, s.layers);
  return size;
}

}  // namespace qm
