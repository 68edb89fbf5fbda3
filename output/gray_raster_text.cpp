// SPDX-License-Identifier: Apache-2.0
// Text on the grey raster through the text engine, in the bitmap setting:
// a point size becomes pixels at the bitmaps' own 96 dpi, as QtSurface
// scales it on a 96-dpi image, so the blocks measure what Qt measured.
#include <cmath>

#include "output/gray_raster.h"
#include "text/text.h"

namespace qm {

namespace {

constexpr double kBitmapTextDpi = 96.0;
// As QtSurface: larger text is nothing a person asks for.
constexpr double kMaxPixelEm = 20000.0;

bool PixelEm(const FontSpec& font, double& em) {
  em = static_cast<double>(font.emPoints) * kBitmapTextDpi / 72.0;
  return em > 0 && em <= kMaxPixelEm;
}

void Draw(GrayRaster* raster, const text::TextBlock& block, float x, float y) {
  if (raster == nullptr || raster->pixels.empty()) return;
  text::DrawText(block, x, y,
                 text::GrayPixels{raster->pixels.data(), raster->width, raster->height,
                                  static_cast<ptrdiff_t>(raster->width)});
}

}  // namespace

SizeF GrayRasterSurface::MeasureString(std::u16string_view text, const FontSpec& font,
                                       const RectF& layout, StringAlignment align) {
  sawText = true;
  double em = 0;
  if (!drawText || !PixelEm(font, em)) return {};
  const text::TextBlock block =
      text::LayOutText(text, font.family, em, layout.width, align, text::Hinting::kBitmap);
  return {static_cast<float>(block.width), static_cast<float>(block.height)};
}

void GrayRasterSurface::DrawString(std::u16string_view text, const FontSpec& font,
                                   const RectF& layout, StringAlignment align) {
  sawText = true;
  double em = 0;
  if (!drawText || raster_ == nullptr || !PixelEm(font, em)) return;
  BeforeOtherDrawing();
  Draw(raster_,
       text::LayOutText(text, font.family, em, layout.width, align, text::Hinting::kBitmap),
       layout.x, layout.y);
}

void GrayRasterSurface::DrawStringAt(std::u16string_view text, const FontSpec& font, float x,
                                     float y) {
  sawText = true;
  double em = 0;
  if (!drawText || raster_ == nullptr || !PixelEm(font, em)) return;
  BeforeOtherDrawing();
  Draw(raster_,
       text::LayOutText(text, font.family, em, 0, StringAlignment::kNear, text::Hinting::kBitmap),
       x, y);
}

}  // namespace qm
