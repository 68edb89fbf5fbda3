// SPDX-License-Identifier: Apache-2.0
// Glyphs rendered by FreeType's anti-aliasing rasteriser and laid onto
// grey pixels as black ink: each pixel keeps what it had where the glyph
// does not cover it.
#include <algorithm>
#include <cmath>

#include "text/face.h"
// After face.h, which brings ft2build.h.
#include FT_OUTLINE_H
#include "text/text.h"

namespace qm::text {

namespace {

void Blend(const GlyphCoverage& glyph, int32_t left, int32_t top, const GrayPixels& target) {
  const int32_t rows = glyph.rows;
  const int32_t cols = glyph.width;
  const int32_t y0 = std::max(0, top), y1 = std::min(target.height, top + rows);
  const int32_t x0 = std::max(0, left), x1 = std::min(target.width, left + cols);
  for (int32_t y = y0; y < y1; ++y) {
    const uint8_t* cover = glyph.cover.data() + static_cast<ptrdiff_t>(y - top) * cols;
    uint8_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
    for (int32_t x = x0; x < x1; ++x) {
      const unsigned a = cover[x - left];
      if (a == 0) continue;
      row[x] = static_cast<uint8_t>((row[x] * (255u - a) + 127u) / 255u);
    }
  }
}

}  // namespace

void DrawText(const TextBlock& block, double x, double y, const GrayPixels& target) {
  if (!block.face || target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const int32_t em26 = static_cast<int32_t>(std::lround(block.pixelEm * 64));
  const double em = block.pixelEm;
  for (const TextLine& line : block.lines) {
    for (const PlacedGlyph& g : line.glyphs) {
      const double gx = x + g.x;
      // The baseline on a whole pixel, as Qt draws glyphs; across, the
      // pen's fraction of a pixel is kept.
      const double gy = std::floor(y + g.y + 0.5);
      // Glyphs wholly outside the pixels are not rendered.
      if (gx + 2 * em < 0 || gx - 2 * em > target.width || gy + 2 * em < 0 ||
          gy - 2 * em > target.height) {
        continue;
      }
      const double ix = std::floor(gx);
      const long fraction = std::lround((gx - ix) * 64);
      const Face& face = g.face < block.faces.size() ? *block.faces[g.face] : *block.face;
      if (const auto glyph = face.Rendered(g.id, em26, block.hinting, static_cast<int>(fraction))) {
        Blend(*glyph, static_cast<int32_t>(ix) + glyph->left, static_cast<int32_t>(gy) - glyph->top,
              target);
      }
    }
  }
}

}  // namespace qm::text
