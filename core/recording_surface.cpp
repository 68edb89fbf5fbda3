// SPDX-License-Identifier: Apache-2.0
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
  // A font of no size (zero, negative, not a number) cannot be made, so
  // its text takes no room, as on a real device.
  if (!(font.emPoints > 0)) return {};
  const float charWidth = CharWidth(font);
  // A line feed, or a carriage return with a line feed, ends a line; each
  // line wraps anywhere on its own: as many whole characters per line as
  // fit, at least one.
  float widest = 0;
  size_t lines = 0;
  for (std::u16string_view rest = text;;) {
    size_t end = rest.find(u'\n');
    std::u16string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == u'\r' && end != std::u16string_view::npos)
      line.remove_suffix(1);
    const float natural = charWidth * static_cast<float>(line.size());
    if (line.empty() || layout.width <= 0 || natural <= layout.width) {
      widest = std::max(widest, natural);
      ++lines;
    } else {
      size_t perLine = std::max<size_t>(1, static_cast<size_t>(layout.width / charWidth));
      widest = std::max(widest, charWidth * static_cast<float>(std::min(perLine, line.size())));
      lines += (line.size() + perLine - 1) / perLine;
    }
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return {widest, LineHeight(font) * static_cast<float>(lines)};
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
