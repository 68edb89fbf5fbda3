// SPDX-License-Identifier: Apache-2.0
#include "tests/support/qt_bitmap.h"

#include <QPainter>

#include "output/bitmap_limits.h"
#include "output/qt_image.h"
#include "output/qt_surface.h"

namespace qm::test {

namespace {

// Turns a painted symbol into a QtBitmap by two routes that can be compared. RenderBitmap converts
// the engine's raster, while PaintWithQt runs the painter twice over one RenderTarget: once to
// learn the extent, once to draw. In both, an error leaves the image null.
QtBitmap FromEngine(const SymbolBitmap& bitmap) {
  QtBitmap out;
  out.error = bitmap.error;
  if (!bitmap.ok()) return out;
  out.image = RasterImage(bitmap.raster);
  out.marginPixels = bitmap.marginPixels;
  out.symbolWidth = bitmap.symbolWidth;
  out.symbolHeight = bitmap.symbolHeight;
  return out;
}

}  // namespace

QtBitmap RenderBitmap(int32_t resolution) { return FromEngine(RenderSymbolBitmap(resolution)); }

QtBitmap RenderBitmap(int32_t resolution, int32_t margin, const SymbolPainter& paint,
                      RefusalReason* refusal) {
  return FromEngine(RenderSymbolBitmap(resolution, margin, paint, refusal));
}

QtBitmap PaintWithQt(int32_t resolution, int32_t margin, const SymbolPainter& paint) {
  QtBitmap result;
  RenderTarget target;
  target.margin = margin;
  {
    // The size of this image does not matter: its pixels are dropped, and only what paint leaves
    // in target is used.
    QImage scratch = NewBitmap(100, 100);
    QPainter painter(&scratch);
    QtSurface surface(painter);
    target.graphics = &surface;
    target.dpi = resolution;
    if (paint(target) == 0) return result;
    // The surface ends with this block, so the target must not keep pointing to it.
    target.graphics = nullptr;
  }
  const BitmapExtent extent = MeasureBitmap(target, margin, resolution);
  result.error = BitmapSizeMessage(extent, resolution);
  if (!result.error.empty()) return result;
  QImage image = NewBitmap(static_cast<int>(extent.width), static_cast<int>(extent.height));
  {
    QPainter painter(&image);
    QtSurface surface(painter);
    target.graphics = &surface;
    // Moves the symbol in by the margins, which stay as blank bitmap around it.
    target.originX = extent.margins.left;
    target.originY = extent.margins.top;
    target.dpi = resolution;
    paint(target);
    target.graphics = nullptr;
  }
  // The painter on this image has ended with the block above, so the image can be moved out.
  result.image = std::move(image);
  result.marginPixels = extent.margins.left;
  result.symbolWidth = target.width;
  result.symbolHeight = target.height;
  return result;
}

}  // namespace qm::test
