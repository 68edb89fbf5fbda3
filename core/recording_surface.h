// SPDX-License-Identifier: Apache-2.0
// A surface that keeps every call, for tests, fuzzing and benchmarks.
// Text is measured with a fixed, font-independent model: each character is
// half an em wide and a line is 1.2 em high, the em scaled by the surface's
// resolution as a real device would.
#pragma once

#include <string>
#include <vector>

#include "core/surface.h"

namespace qm {

class RecordingSurface : public Surface {
 public:
  struct Fill {
    float x, y, width, height;
  };
  struct Text {
    std::u16string text;
    FontSpec font;
    RectF layout;  // width and height 0 for text drawn at a point
    StringAlignment align;
    bool atPoint;
  };

  explicit RecordingSurface(float dpi = 96.0f) : dpi_(dpi) {}

  void FillRectangle(float x, float y, float width, float height) override;
  SizeF MeasureString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                      StringAlignment align) override;
  void DrawString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                  StringAlignment align) override;
  void DrawStringAt(std::u16string_view text, const FontSpec& font, float x, float y) override;

  float CharWidth(const FontSpec& font) const;
  float LineHeight(const FontSpec& font) const;

  std::vector<Fill> fills;
  std::vector<Text> texts;
  std::vector<FontSpec> measured;  // the font of every MeasureString call

 private:
  float dpi_;
};

}  // namespace qm
