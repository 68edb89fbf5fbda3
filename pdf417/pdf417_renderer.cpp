// SPDX-License-Identifier: Apache-2.0
#include "pdf417/pdf417_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/output_geometry.h"
#include "core/text_below.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "pdf417/compaction.h"
#include "pdf417/layout.h"

namespace qm {

namespace {

constexpr double kMaxExtent = std::numeric_limits<int32_t>::max();

// -1 asks for the automatic value.
int32_t Resolve(int32_t value, int32_t automatic) { return value == -1 ? automatic : value; }

void DrawRows(RenderTarget& target, const Pdf417Symbol& symbol, int32_t rowRatio, float mw) {
  const float rowHeight = static_cast<float>(rowRatio) * mw;
  for (int32_t r = 0; r < symbol.rows; ++r) {
    const float top = static_cast<float>(target.originY + static_cast<double>(rowRatio) * mw * r);
    const std::string& pattern = symbol.rowPatterns[r];
    float offset = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
      const float width = static_cast<float>(pattern[i] - '0') * mw;
      if (i % 2 == 0) {
        target.graphics->FillRectangle(static_cast<float>(target.originX) + offset, top, width,
                                       rowHeight);
      }
      offset += width;
    }
  }
}

}  // namespace

int RenderPdf417(RenderTarget& target, const Pdf417Settings& settings) {
  target.refusal = {};
  target.report = {};
  if (StoredData(settings.data, settings.dataLength).empty()) {
    return Refuse(target, Refusal::kNoData);
  }
  if (RefusedForNoSurface(target)) return 0;

  Pdf417Compaction compaction =
      settings.smallest != 0 ? CompactPdf417Smallest(settings) : CompactPdf417(settings);
  const auto slots =
      static_cast<int32_t>(std::min(compaction.codewords.size(), kMaxPdf417Slots + 1));
  // The automatic values serve this drawing only; the record keeps its -1s.
  // The automatic level is the one recommended for the codewords the data
  // took (the typed length misjudged it), lowered by the layout to what
  // fits.
  const Pdf417Defaults automatic = ChoosePdf417Defaults(settings.dataLength);
  // A level below -1 means nothing else, so it is taken as automatic too.
  const int32_t eccLevel =
      Resolve(settings.eccLevel < -1 ? -1 : settings.eccLevel, RecommendedPdf417Level(slots));
  const int32_t rows = Resolve(settings.rows, automatic.rows);
  const int32_t rowRatio = Resolve(settings.rowRatio, automatic.rowRatio);
  const int32_t moduleWidth = Resolve(settings.moduleWidth, automatic.moduleWidth);
  if (moduleWidth <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the module width must be above 0 mm, or -1");
  }
  if (rowRatio <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the row ratio must be at least 1, or -1");
  }

  const bool overCapacity = compaction.codewords.size() > kMaxPdf417Slots;
  const std::string overMessage =
      "the data needs more than the 923 codewords a PDF417 symbol holds";
  Pdf417Symbol symbol;
  if (settings.columns != 0 || settings.aspect != 0) {
    if (settings.columns < 0 || settings.columns > 30) {
      return Refuse(target, Refusal::kInvalidData,
                    "PDF417 has 1 to 30 data columns, or 0 for automatic");
    }
    if (!(settings.aspect >= 0) || settings.aspect > 1000) {
      return Refuse(target, Refusal::kInvalidData, "the aspect must be 0 (automatic) or above");
    }
    if (overCapacity) return Refuse(target, Refusal::kTooMuchData, overMessage);
    Pdf417Grid grid;
    const int32_t level = settings.eccLevel < 0 ? -1 : settings.eccLevel;
    if (std::string refusal = ChoosePdf417Grid(slots, level, settings.rows, settings.columns,
                                               settings.aspect, rowRatio, grid);
        !refusal.empty()) {
      return Refuse(target, Refusal::kTooMuchData, std::move(refusal));
    }
    if (!LayOutPdf417Grid(std::move(compaction.codewords), grid, symbol)) {
      return Refuse(target, Refusal::kTooMuchData, symbol.refusal);
    }
  } else if (!LayOutPdf417(std::move(compaction.codewords), eccLevel, rows, symbol,
                           settings.rows == -1)) {
    return Refuse(target, Refusal::kTooMuchData, overCapacity ? overMessage : symbol.refusal);
  }

  const float mw = ModulePixels(target, moduleWidth);
  if (!(mw > 0)) {
    return Refuse(target, Refusal::kModuleSize, "the resolution must be at least 1 dpi");
  }
  const double rowHeight = rowRatio * static_cast<double>(mw);
  // One row more than the bars and about two modules more than their width.
  const double height = std::trunc(std::trunc(symbol.rows * rowHeight) + rowHeight);
  const double width =
      std::trunc(std::trunc((symbol.cols + 4) * static_cast<double>(mw) * 17) + mw * 3.0);
  // Settings no extent can express are refused before anything is drawn.
  if (!(width <= kMaxExtent && height <= kMaxExtent)) {
    // The width grows with the resolution and module width alone; a height
    // beyond them is the row ratio's doing.
    return Refuse(target, Refusal::kExtentTooLarge,
                  width <= kMaxExtent ? "the row ratio of " + std::to_string(rowRatio) +
                                            " makes the symbol larger than 32-bit extents"
                                      : std::string());
  }
  const int32_t w = static_cast<int32_t>(width);
  int32_t h = static_cast<int32_t>(height);
  if (w <= 0 || h <= 0) return Refuse(target, Refusal::kExtentTooSmall);

  // The text is measured before anything is drawn.
  std::optional<TextBelow> line;
  if (settings.showText != 0) {
    line = MeasureTextBelow(target,
                            settings.eci != 0 ? DisplayTextFromUtf8(compaction.displayText)
                                              : DisplayText(compaction.displayText),
                            settings.fontFace, settings.fontSize, settings.textAlignment, w, h);
    if (!line) return 0;
  }

  // The rows move right when the text below is the wider.
  const int32_t originX = target.originX;
  if (line) target.originX += line->shift;
  DrawRows(target, symbol, rowRatio, mw);
  target.originX = originX;

  if (line) h = DrawTextBelow(target, *line);
  target.width = line ? line->width : w;
  target.height = h;
  ReportQuietZone(target, kPdf417, mw);
  target.report = {symbol.rows, symbol.cols, symbol.level, slots,
                   symbol.rows * symbol.cols - symbol.eccCount};
  return 1;
}

}  // namespace qm
