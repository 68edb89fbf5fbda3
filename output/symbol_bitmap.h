// The active symbol rendered into a white 24-bit bitmap with a margin, as
// the clipboard copy and the TIFF export use it.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>

#include "core/render_target.h"
#include "output/bitmap_limits.h"
#include "output/gray_raster.h"

namespace qm {

struct SymbolBitmap {
  QImage image;       // null when there is nothing to use
  std::string error;  // why, in plain words, when image is null
  int32_t marginPixels = 0;
  int32_t symbolWidth = 0;
  int32_t symbolHeight = 0;
};

// The grey raster as the 24-bit image the bitmap outputs hand out, at the
// bitmaps' own resolution; null when there is no memory for it.
QImage RasterImage(const GrayRaster& raster);

// A 24-bit RGB image at the bitmaps' own resolution, filled white.
QImage NewBitmap(int width, int height);

// Renders the active symbol at `resolution` dpi: a measuring pass, then the
// symbol on a white bitmap of MeasureBitmap's extent (the margin, widened
// to the quiet zone the render asked for, on every side). Refuses a
// resolution of 0 or below, a renderer that drew nothing and a bitmap over
// the limits above, before allocating it.
SymbolBitmap RenderSymbolBitmap(int32_t resolution);

// Draws one symbol on the target it is given (surface, origin and dpi set)
// and returns the renderer's 1 or 0.
using SymbolPainter = std::function<int(RenderTarget&)>;

// The same for any symbol, on a target of the caller's own, with `margin`
// in tenths of a millimetre: nothing process-wide is read or written, so
// workers may call it in parallel (with painters that keep to their own
// records, such as RenderSymbol's). When nothing
// is drawn, `refusal` (if given) receives the renderer's reason.
SymbolBitmap RenderSymbolBitmap(int32_t resolution, int32_t margin, const SymbolPainter& paint,
                                RefusalReason* refusal = nullptr);

}  // namespace qm
