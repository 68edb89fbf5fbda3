#include "core/recording_surface.h"

#include <algorithm>
#include <cmath>

namespace qm {

StringAlignment AlignmentFromSetting(int value) {
  if (value == 1) return StringAlignment::kCenter;
  if (value == 2) return StringAlignment::kFar;
  return StringAlignment::kNear;
}

float RecordingSurface::CharWidth(const FontSpec& font) const {
  return 0.5f * font.emPoints * dpi_ / 72.0f;
}

float RecordingSurface::LineHeight(const FontSpec& font) const {
  return 1.2f * font.emPoints * dpi_ / 72.0f;
}

void RecordingSurface::FillRectangle(float x, float y, float width, float height) {
  fills.push_back({x, y, width, height});
}

SizeF RecordingSurface::MeasureString(std::u16string_view text, const FontSpec& font,
                                      const RectF& layout, StringAlignment) {
  measured.push_back(font);
  float charWidth = CharWidth(font);
  float natural = charWidth * static_cast<float>(text.size());
  if (text.empty()) return {0, LineHeight(font)};
  if (layout.width <= 0 || natural <= layout.width) return {natural, LineHeight(font)};
  // Wraps anywhere: as many whole characters per line as fit, at least one.
  size_t perLine = std::max<size_t>(1, static_cast<size_t>(layout.width / charWidth));
  size_t lines = (text.size() + perLine - 1) / perLine;
  return {charWidth * static_cast<float>(std::min(perLine, text.size())),
          LineHeight(font) * static_cast<float>(lines)};
}

void RecordingSurface::DrawString(std::u16string_view text, const FontSpec& font,
                                  const RectF& layout, StringAlignment align) {
  texts.push_back({std::u16string(text), font, layout, align, false});
}

void RecordingSurface::DrawStringAt(std::u16string_view text, const FontSpec& font, float x,
                                    float y) {
  texts.push_back({std::u16string(text), font, {x, y, 0, 0}, StringAlignment::kNear, true});
}

}  // namespace qm
