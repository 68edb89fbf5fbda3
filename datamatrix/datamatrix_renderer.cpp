#include "datamatrix/datamatrix_renderer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/output_geometry.h"
#include "core/text_below.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "datamatrix/encodation.h"
#include "datamatrix/placement.h"
#include "datamatrix/reed_solomon.h"
#include "datamatrix/size_table.h"
#include "gs1/gs1.h"

namespace qm {

int RenderDataMatrix(RenderTarget& target, const DataMatrixSettings& settings) {
  target.refusal = {};
  const std::string_view typed = StoredData(settings.data, settings.dataLength);
  if (typed.empty()) return Refuse(target, Refusal::kNoData);
  if (RefusedForNoSurface(target)) return 0;
  if (settings.moduleSize <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the module size must be above 0 mm");
  }

  bool inputLimit = false;
  std::optional<DataMatrixEncoding> encoding;
  if (settings.gs1 != 0) {
    gs1::ElementString element;
    if (std::string refusal = gs1::ParseBracketed(typed, element); !refusal.empty()) {
      return Refuse(target, Refusal::kInvalidData, std::move(refusal));
    }
    encoding = EncodeGs1DataMatrix(element.data, std::move(element.text));
  } else {
    encoding = EncodeDataMatrix(settings.data.data(), settings.dataLength, &inputLimit);
  }
  if (!encoding && inputLimit) {
    return Refuse(target, Refusal::kInputLimit,
                  "Data Matrix takes at most " + std::to_string(kDataMatrixBufferBytes - 1) +
                      " characters (an escape such as ~065 counts as one)");
  }
  const DataMatrixSymbolSize& largest = DataMatrixSizeTable().back();
  const std::string tooMuch =
      "the data needs more than the " + std::to_string(largest.dataCapacity) +
      " codewords of the largest Data Matrix symbol (" + std::to_string(largest.symbolRows) +
      " x " + std::to_string(largest.symbolColumns) + ")";
  if (!encoding) return Refuse(target, Refusal::kTooMuchData, tooMuch);
  const DataMatrixSymbolSize* size = SmallestSymbolFor(encoding->codewordCount);
  if (size == nullptr) return Refuse(target, Refusal::kTooMuchData, tooMuch);
  PadCodewords(*encoding, size->dataCapacity);
  AddErrorCorrection(*encoding, *size);
  std::vector<uint8_t> modules = BuildSymbolModules(*size, encoding->codewords);
  if (modules.empty()) return Refuse(target, Refusal::kTooMuchData, tooMuch);

  const float o = ModulePixels(target, settings.moduleSize);
  if (!(o > 0)) {
    return Refuse(target, Refusal::kModuleSize, "the resolution must be at least 1 dpi");
  }
  // Two module widths more than the symbol itself, lying right of it and
  // below it.
  const float widthF = static_cast<float>(size->symbolColumns + 2) * o;
  const float heightF = static_cast<float>(size->symbolRows + 2) * o;
  if (!FitsExtent(target.originX, widthF) || !FitsExtent(target.originY, heightF)) {
    return Refuse(target, Refusal::kExtentTooLarge);
  }
  const auto width = static_cast<int32_t>(widthF);
  int32_t height = static_cast<int32_t>(heightF);
  if (width <= 0 || height <= 0) return Refuse(target, Refusal::kExtentTooSmall);

  // The text is measured before anything is drawn.
  std::optional<TextBelow> line;
  if (settings.showText == 1) {
    line = MeasureTextBelow(target, DisplayText(encoding->text), settings.fontFace,
                            settings.fontSize, settings.textAlignment, width, height);
    if (!line) return 0;
  }

  const auto x0 = static_cast<float>(target.originX);
  const auto y0 = static_cast<float>(target.originY);
  for (int32_t row = 0; row < size->symbolRows; ++row) {
    for (int32_t col = 0; col < size->symbolColumns; ++col) {
      if (modules[static_cast<size_t>(row) * size->symbolColumns + col] == 0) continue;
      target.graphics->FillRectangle(x0 + static_cast<float>(col) * o,
                                     y0 + static_cast<float>(row) * o, o, o);
    }
  }

  if (line) height = DrawTextBelow(target, *line);
  target.width = width;
  target.height = height;
  ReportQuietZone(target, kDataMatrix, o);
  return 1;
}

}  // namespace qm
