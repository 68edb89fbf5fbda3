// SPDX-License-Identifier: Apache-2.0
#include "core/text_below.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/units.h"

namespace qm {

namespace {

// Wide enough that no text is wrapped in it: the engine measures a layout
// width of 0 as 0 x 0, so the natural width needs a real rectangle.
constexpr float kUnwrapped = 4.0e9f;

float NaturalWidth(Surface& surface, std::u16string_view text, const FontSpec& font) {
  return surface.MeasureString(text, font, RectF{0, 0, kUnwrapped, 1000.0f}, StringAlignment::kNear)
      .width;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Whether an application identifier in brackets, "(" two to four digits
// ")", starts at `at`.
bool IdentifierAt(std::u16string_view text, size_t at) {
  if (at >= text.size() || text[at] != u'(') return false;
  size_t end = at + 1;
  while (end < text.size() && IsDigit(text[end])) ++end;
  const size_t digits = end - at - 1;
  return digits >= 2 && digits <= 4 && end < text.size() && text[end] == u')';
}

// The element strings of one line of GS1 text, each from its identifier to
// the next; text before the first identifier goes with the first.
std::vector<std::u16string_view> ElementStrings(std::u16string_view line) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    if (!IdentifierAt(line, i)) continue;
    parts.push_back(line.substr(start, i - start));
    start = i;
  }
  parts.push_back(line.substr(start));
  return parts;
}

}  // namespace

std::u16string BreakTextBelow(Surface& surface, std::u16string_view text, const FontSpec& font,
                              float width, bool gs1) {
  if (!gs1) return std::u16string(text);
  std::u16string out;
  for (std::u16string_view rest = text;;) {
    const size_t end = rest.find(u'\n');
    std::u16string_view typed = rest.substr(0, end);
    // The typed break stays as it was typed.
    const std::u16string_view lineEnd = end == std::u16string_view::npos ? u"" : u"\n";
    const std::vector<std::u16string_view> parts = ElementStrings(typed);
    std::u16string line(parts.front());
    for (size_t i = 1; i < parts.size(); ++i) {
      std::u16string longer = line + std::u16string(parts[i]);
      if (NaturalWidth(surface, longer, font) <= width) {
        line = std::move(longer);
      } else {
        out += line;
        out += u'\n';
        line = std::u16string(parts[i]);
      }
    }
    out += line;
    out += lineEnd;
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

std::optional<TextBelow> MeasureTextBelow(RenderTarget& target, std::u16string text,
                                          const char16_t (&fontFace)[kFontFaceUnits],
                                          int32_t fontSize, int32_t textAlignment, int32_t width,
                                          int32_t top, bool gs1) {
  TextBelow line;
  line.font = FontSpec{FontFaceName(fontFace), PointsToEm(fontSize, target.dpi)};
  line.align = AlignmentFromSetting(textAlignment);
  line.top = top;
  line.text = BreakTextBelow(*target.graphics, text, line.font, static_cast<float>(width), gs1);
  // A line wider than the symbol widens the block rather than being cut.
  const float natural = std::ceil(NaturalWidth(*target.graphics, line.text, line.font));
  const float blockWidth = std::max(static_cast<float>(width), natural);
  if (!FitsExtent(target.originX, blockWidth)) {
    Refuse(target, Refusal::kExtentTooLarge,
           "the text is wider than 32-bit extents hold; choose a smaller font");
    return std::nullopt;
  }
  line.width = static_cast<int32_t>(blockWidth);
  line.shift = (line.width - width) / 2;
  const RectF layout{0, 0, static_cast<float>(line.width), 1000.0f};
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
