// SPDX-License-Identifier: Apache-2.0
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/output_geometry.h"
#include "core/symbology.h"
#include "core/text_below.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "databar/databar.h"
#include "databar/databar_linear.h"
#include "databar/expanded.h"
#include "databar/expanded_bits.h"
#include "gs1/gs1.h"

namespace qm {

namespace {

// Turns a DataBar settings record into filled rectangles on a render target, with an optional line
// of text below. RenderDataBar checks the settings, then BuildSymbol encodes the data and hands
// back the module rows and the text together in Built. Expanded types go through the bracket
// parser and the bit encoder, the others through a 14-digit GTIN. Sizes are checked and the text
// measured before the first rectangle, so a refusal leaves nothing half drawn. The target's width
// and height are written only at the end and keep their earlier values on a refusal.
struct Built {
  databar::ModuleSymbol symbol;
  std::string text;
};

// The rows and the human-readable text of the data, or the refusal.
int BuildSymbol(RenderTarget& target, const DataBarSettings& settings, std::string_view typed,
                std::string_view label, Built& out) {
  const int type = settings.codeType;
  if (type == kDataBarExpanded || type == kDataBarExpandedStacked) {
    // Only Expanded Stacked reads segmentsPerRow; plain Expanded passes 0 on to the encoder and
    // the row builder, whatever the record holds.
    const int segments = type == kDataBarExpandedStacked ? settings.segmentsPerRow : 0;
    if (type == kDataBarExpandedStacked && (segments < 2 || segments > 20 || segments % 2 != 0)) {
      return Refuse(target, Refusal::kInvalidData,
                    "DataBar Expanded Stacked takes 2 to 20 segments a row, an even number");
    }
    gs1::ElementString element;
    if (std::string refusal = gs1::ParseBracketed(typed, element); !refusal.empty()) {
      return Refuse(target, Refusal::kInvalidData, std::move(refusal));
    }
    databar::ExpandedBits bits;
    if (std::string refusal = databar::EncodeExpandedBits(element, segments, bits);
        !refusal.empty()) {
      return Refuse(target, Refusal::kTooMuchData, std::move(refusal));
    }
    databar::ExpandedSymbol symbol;
    if (!databar::BuildExpanded(bits.characters, symbol)) {
      return Refuse(target, Refusal::kTooMuchData, "the data does not fit DataBar Expanded");
    }
    out.symbol = databar::ExpandedRows(symbol, segments);
    // The encoder has finished with element by now, so its text can be moved out instead of
    // copied.
    out.text = std::move(element.text);
    return 1;
  }
  std::string refusal;
  const std::string gtin = databar::GtinOf(typed, label, refusal);
  if (gtin.empty()) return Refuse(target, Refusal::kInvalidData, std::move(refusal));
  out.text = "(01)" + gtin;
  // GtinOf returns 14 digits or nothing, so this drops the check digit, which the symbol does not
  // encode. The view points into gtin, which must outlive the encoding.
  const std::string_view digits13 = std::string_view(gtin).substr(0, 13);
  if (type == kDataBarLimited) {
    // Limited holds values below 2 * 10^12: indicator digits 0 and 1.
    if (gtin[0] > '1') {
      // EncodeLimited turns such data down too, but without a reason; testing here lets the
      // refusal name the digit.
      return Refuse(target, Refusal::kInvalidData,
                    "DataBar Limited takes a GTIN-14 whose first digit is 0 or 1, not " +
                        std::string(1, gtin[0]));
    }
    const auto e = databar::EncodeLimited(digits13);
    if (!e) return Refuse(target, Refusal::kInvalidData);
    out.symbol = databar::LimitedRows(*e);
    return 1;
  }
  const auto e = databar::EncodeOmni(digits13);
  if (!e) return Refuse(target, Refusal::kInvalidData);
  out.symbol = databar::OmniRows(*e, type);
  return 1;
}

}  // namespace

int RenderDataBar(RenderTarget& target, const DataBarSettings& settings) {
  // Clears what an earlier call left, so that a refusal found afterwards belongs to this call.
  target.refusal = {};
  if (settings.codeType < kDataBarOmni || settings.codeType > kDataBarExpandedStacked) {
    return Refuse(target, Refusal::kInvalidData, "the DataBar types are codes 24 to 30");
  }
  const Symbology* row = FindSymbology(settings.codeType);
  const std::string_view label = row != nullptr ? row->label : std::string_view("DataBar");
  const std::string_view typed = StoredData(settings.data, settings.dataLength);
  if (typed.empty()) return Refuse(target, Refusal::kNoData);
  // The length is bounded before the data is parsed.
  if (typed.size() > gs1::kMaxInputBytes) {
    return Refuse(target, Refusal::kInputLimit, "GS1 data is at most 4096 bytes");
  }
  if (RefusedForNoSurface(target)) return 0;
  if (settings.moduleWidth <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the module width must be above 0 mm");
  }
  Built built;
  if (BuildSymbol(target, settings, typed, label, built) == 0) return 0;
  const databar::ModuleSymbol& s = built.symbol;

  const float o = ModulePixels(target, settings.moduleWidth);
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(o > 0))
    return Refuse(target, Refusal::kModuleSize, "the resolution must be at least 1 dpi");
  int32_t heightX = 0;
  for (const databar::ModuleRow& r : s.rows) heightX += r.heightX;
  const float widthF = static_cast<float>(s.widthX) * o;
  const float heightF = static_cast<float>(heightX) * o;
  // This must come before the casts below, since converting a float beyond int32 is undefined. The
  // height is tested with one module more because the text starts there, and that sum is cast as
  // well.
  if (!FitsExtent(target.originX, widthF) || !FitsExtent(target.originY, heightF + o)) {
    return Refuse(target, Refusal::kExtentTooLarge);
  }
  const auto width = static_cast<int32_t>(widthF);
  int32_t height = static_cast<int32_t>(heightF);
  // Extents truncate toward zero: at 0.01 pixels a module, a 74-module row is 0.74 pixels wide and
  // becomes 0.
  if (width == 0 || height == 0) return Refuse(target, Refusal::kExtentTooSmall);

  // The text starts one module below the symbol and is measured before
  // anything is drawn.
  std::optional<TextBelow> line;
  // Only the value 1 shows the text; other nonzero values leave it out.
  if (settings.showText == 1) {
    line = MeasureTextBelow(target, DisplayText(built.text), settings.fontFace, settings.fontSize,
                            settings.textAlignment, width, static_cast<int32_t>(heightF + o), true);
    if (!line) return 0;
  }

  // One rectangle for every run of bar modules in a row; the bars lose the
  // output's reduction and the spaces gain it.
  const float reduction = BarReductionPixels(target);
  // Shifted right when the text below is the wider.
  const auto x0 =
      static_cast<float>(static_cast<int64_t>(target.originX) + (line ? line->shift : 0));
  const auto y0 = static_cast<float>(target.originY);
  // Counted in modules and scaled at each use, so rounding does not build up from row to row.
  int32_t rowTop = 0;
  for (const databar::ModuleRow& r : s.rows) {
    const auto n = static_cast<int32_t>(r.dark.size());
    for (int32_t col = 0; col < n;) {
      if (r.dark[col] == 0) {
        ++col;
        continue;
      }
      int32_t end = col;
      while (end < n && r.dark[end] != 0) ++end;
      // The reduction comes off the right edge alone. With 4 pixels a module and a reduction of 1,
      // a run over columns 1 and 2 starts 4 pixels in and is 2 * 4 - 1 = 7 wide.
      const float w = static_cast<float>(end - col) * o - reduction;
      // A reduction as wide as the run leaves no bar to draw.
      if (w > 0) {
        target.graphics->FillRectangle(x0 + static_cast<float>(col) * o,
                                       y0 + static_cast<float>(rowTop) * o, w,
                                       static_cast<float>(r.heightX) * o);
      }
      col = end;
    }
    rowTop += r.heightX;
  }

  // The height now comes from the text drawing; without text it stays that of the bars.
  if (line) height = DrawTextBelow(target, *line);
  target.width = line ? line->width : width;
  target.height = height;
  ReportQuietZone(target, settings.codeType, o);
  return 1;
}

}  // namespace qm
