#include "datamatrix/datamatrix_renderer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text_codec.h"
#include "core/units.h"
#include "datamatrix/encodation.h"
#include "datamatrix/placement.h"
#include "datamatrix/reed_solomon.h"
#include "datamatrix/size_table.h"
#include "gs1/gs1.h"

namespace qm {

namespace {

// The extent must stay an int32 even after the origin is added.
bool FitsExtent(int64_t origin, float extent) {
  constexpr float kLimit = 2147483648.0f;
  return std::isfinite(extent) && extent >= 0 && extent < kLimit &&
         origin + static_cast<int64_t>(extent) <= std::numeric_limits<int32_t>::max();
}

}  // namespace

int RenderDataMatrix(RenderTarget& target, const DataMatrixSettings& settings) {
  if (settings.dataLength <= 0 || settings.data == nullptr || target.graphics == nullptr) return 0;
  if (settings.moduleSize <= 0) return 0;

  std::optional<DataMatrixEncoding> encoding;
  if (settings.gs1 != 0) {
    gs1::ElementString element;
    const std::string_view data(reinterpret_cast<const char*>(settings.data),
                                static_cast<size_t>(settings.dataLength));
    if (std::string refusal = gs1::ParseBracketed(data, element); !refusal.empty()) {
      return Refuse(target, Refusal::kInvalidData, std::move(refusal));
    }
    encoding = EncodeGs1DataMatrix(element.data, std::move(element.text));
  } else {
    encoding = EncodeDataMatrix(settings.data, settings.dataLength);
  }
  if (!encoding) return 0;
  BuildGaloisTables();
  const DataMatrixSymbolSize* size = SmallestSymbolFor(encoding->codewordCount);
  if (size == nullptr) return 0;
  PadCodewords(*encoding, size->dataCapacity);
  AddErrorCorrection(*encoding, *size);
  std::vector<uint8_t> modules = BuildSymbolModules(*size, encoding->codewords);
  if (modules.empty()) return 0;

  const float o = MmToPixels(settings.moduleSize);
  if (!(o > 0)) return 0;
  // Two module widths more than the symbol itself, lying right of it and
  // below it.
  const float widthF = static_cast<float>(size->symbolColumns + 2) * o;
  const float heightF = static_cast<float>(size->symbolRows + 2) * o;
  if (!FitsExtent(target.originX, widthF) || !FitsExtent(target.originY, heightF)) return 0;
  const auto width = static_cast<int32_t>(widthF);
  int32_t height = static_cast<int32_t>(heightF);

  // The text is measured before anything is drawn, so a text too tall for
  // the extent leaves the surface untouched.
  std::u16string text;
  FontSpec font;
  StringAlignment align = AlignmentFromSetting(settings.textAlignment);
  int32_t textHeight = 0;
  if (settings.showText == 1) {
    font = FontSpec{FontFaceName(settings.fontFace), PointsToEm(settings.fontSize)};
    text = DisplayText(encoding->text);
    RectF layout{0, 0, static_cast<float>(width), 1000.0f};
    SizeF box = target.graphics->MeasureString(text, font, layout, align);
    if (!FitsExtent(static_cast<int64_t>(target.originY) + height, box.height)) return 0;
    textHeight = static_cast<int32_t>(box.height);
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

  if (settings.showText == 1) {
    RectF placed{x0, static_cast<float>(target.originY + height), static_cast<float>(width),
                 1000.0f};
    target.graphics->DrawString(text, font, placed, align);
    height += textHeight;
  }
  target.width = width;
  target.height = height;
  return 1;
}

}  // namespace qm
