// SPDX-License-Identifier: Apache-2.0
// The drawing operations the renderers use. Outputs implement them on a
// real device; tests use RecordingSurface.
#pragma once

#include <string>
#include <string_view>

namespace qm {

struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

struct SizeF {
  float width = 0;
  float height = 0;
};

// Horizontal alignment of text in its layout rectangle (0 near, 1 centre,
// 2 far); the records store it as a plain integer.
enum class StringAlignment { kNear = 0, kCenter = 1, kFar = 2 };

StringAlignment AlignmentFromSetting(int value);

// A regular font of a family at an em size in points. The surface turns the
// points into device units with its own resolution (em x dpi / 72) and falls
// back to the sans-serif family when the named one is not installed.
struct FontSpec {
  std::u16string family;
  float emPoints = 0;
};

class Surface {
 public:
  virtual ~Surface() = default;

  // Fills [x, x + width) x [y, y + height) in opaque black, without
  // anti-aliasing.
  virtual void FillRectangle(float x, float y, float width, float height) = 0;

  // Bounding box of the text laid out in `layout`: it wraps at word
  // boundaries, or inside a word wider than the rectangle, so a narrow
  // rectangle gives a taller box.
  virtual SizeF MeasureString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                              StringAlignment align) = 0;

  // Draws the text in opaque black in the layout rectangle, wrapped as
  // MeasureString lays it out.
  virtual void DrawString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                          StringAlignment align) = 0;

  // Draws the text starting at (x, y), top left, neither wrapped nor clipped.
  virtual void DrawStringAt(std::u16string_view text, const FontSpec& font, float x, float y) = 0;
};

}  // namespace qm
