#include "core/text_below.h"

#include <utility>

#include "core/units.h"

namespace qm {

std::optional<TextBelow> MeasureTextBelow(RenderTarget& target, std::u16string text,
                                          const char16_t (&fontFace)[kFontFaceUnits],
                                          int32_t fontSize, int32_t textAlignment, int32_t width,
                                          int32_t top) {
  TextBelow line;
  line.text = std::move(text);
  line.font = FontSpec{FontFaceName(fontFace), PointsToEm(fontSize, target.dpi)};
  line.align = AlignmentFromSetting(textAlignment);
  line.top = top;
  line.width = width;
  const RectF layout{0, 0, static_cast<float>(width), 1000.0f};
  const SizeF box = target.graphics->MeasureString(line.text, line.font, layout, line.align);
  if (!FitsExtent(static_cast<int64_t>(target.originY) + top, box.height)) {
    Refuse(target, Refusal::kExtentTooLarge,
           "the text is taller than 32-bit extents hold; choose a smaller font");
    return std::nullopt;
  }
  line.height = static_cast<int32_t>(box.height);
  return line;
}

int32_t DrawTextBelow(RenderTarget& target, const TextBelow& line) {
  const RectF placed{static_cast<float>(target.originX),
                     static_cast<float>(target.originY + line.top), static_cast<float>(line.width),
                     1000.0f};
  target.graphics->DrawString(line.text, line.font, placed, line.align);
  return line.top + line.height;
}

}  // namespace qm
