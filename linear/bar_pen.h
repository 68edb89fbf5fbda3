// SPDX-License-Identifier: Apache-2.0
// The one place where the linear symbologies turn element widths into
// filled rectangles: a pen that moves along a single-precision running
// offset from the symbol's left edge. Bar edges are never rounded one by
// one; each bar starts at left + offset, as the figures require.
#pragma once

#include "core/output_geometry.h"
#include "core/render_target.h"
#include "core/surface.h"

namespace qm {

class BarPen {
 public:
  BarPen(Surface& surface, float left, float top) : surface_(surface), left_(left), top_(top) {}
  // On the target's surface, every bar narrower by the output's bar width
  // reduction; the offset still moves by the full width, so the spaces
  // grow by what the bars lose.
  BarPen(const RenderTarget& target, float left, float top)
      : surface_(*target.graphics),
        left_(left),
        top_(top),
        reduction_(BarReductionPixels(target)) {}

  // A bar `width` wide and `height` high at the offset, its top `drop`
  // below the pen's top; the offset stays.
  void Fill(float width, float height, float drop = 0.0f) {
    surface_.FillRectangle(left_ + offset_, top_ + drop, width - reduction_, height);
  }
  // A horizontal band from `x` (relative to the pen's left edge, the offset
  // aside) `width` wide, its top `drop` below the pen's top: a bearer bar,
  // which keeps its full thickness whatever the bar width reduction.
  void Band(float x, float drop, float width, float height) {
    surface_.FillRectangle(left_ + x, top_ + drop, width, height);
  }
  // Moves the offset on by `width`.
  void Advance(float width) { offset_ += width; }
  // A bar, then the offset moved past it.
  void Bar(float width, float height) {
    Fill(width, height);
    Advance(width);
  }
  // Alternating bars and spaces of `widths[i] * module`, starting with a
  // bar when `barFirst`.
  void Run(const unsigned char* widths, int count, bool barFirst, float module, float height) {
    bool bar = barFirst;
    for (int i = 0; i < count; ++i) {
      const float w = static_cast<float>(widths[i]) * module;
      if (bar) Fill(w, height);
      Advance(w);
      bar = !bar;
    }
  }

  float Offset() const { return offset_; }

 private:
  Surface& surface_;
  float left_;
  float top_;
  float reduction_ = 0.0f;
  float offset_ = 0.0f;
};

}  // namespace qm
