#include "output/gray_raster.h"

#include <algorithm>
#include <cstring>

#include "core/settings.h"
#include "output/bitmap_limits.h"

namespace qm {

namespace {

// Qt's rounding of a coordinate to a pixel edge: halves go up.
int RoundEdge(double v) {
  return v >= 0.0 ? static_cast<int>(v + 0.5)
                  : static_cast<int>(v - static_cast<double>(static_cast<int>(v - 1)) + 0.5) +
                        static_cast<int>(v - 1);
}

}  // namespace

void GrayRasterSurface::FillRectangle(float x, float y, float width, float height) {
  if (!(width > 0) || !(height > 0) || raster_ == nullptr) return;
  // The rectangle's corners in double precision, each rounded to an edge,
  // as QPainter fills a QRectF without anti-aliasing.
  const double left = x, top = y;
  const double right = left + static_cast<double>(width);
  const double bottom = top + static_cast<double>(height);
  // Coordinates far outside the raster are only clipped.
  auto clampEdge = [](double v, int32_t limit) {
    if (!(v > -1e9)) return -1;
    if (v > 1e9) return limit + 1;
    return RoundEdge(v);
  };
  int x1 = std::max(0, clampEdge(left, raster_->width));
  int x2 = std::min(raster_->width, clampEdge(right, raster_->width));
  int y1 = std::max(0, clampEdge(top, raster_->height));
  int y2 = std::min(raster_->height, clampEdge(bottom, raster_->height));
  if (x2 <= x1 || y2 <= y1) return;
  for (int row = y1; row < y2; ++row) {
    std::memset(raster_->pixels.data() + static_cast<size_t>(row) * raster_->width + x1, 0,
                static_cast<size_t>(x2 - x1));
  }
}

RasterOutcome RenderSymbolRaster(int32_t resolution, int32_t margin,
                                 const std::function<int(RenderTarget&)>& paint, GrayRaster& raster,
                                 RefusalReason& refusal, std::string& error, RasterText text) {
  RenderTarget target;
  target.margin = margin;
  {
    GrayRasterSurface probe(nullptr);
    probe.drawText = text == RasterText::kDraw;
    target.graphics = &probe;
    target.dpi = resolution;
    int drawn = paint(target);
    target.graphics = nullptr;
    if (probe.sawText && text == RasterText::kLeaveToBitmap) return RasterOutcome::kHasText;
    if (drawn == 0) {
      refusal = target.refusal;
      return RasterOutcome::kRefused;
    }
  }
  const BitmapExtent extent = MeasureBitmap(target, margin, resolution);
  error = BitmapSizeMessage(extent, resolution);
  if (!error.empty()) return RasterOutcome::kTooLarge;
  const PixelMargins& m = extent.margins;
  const int64_t w = extent.width;
  const int64_t h = extent.height;
  raster.width = static_cast<int32_t>(w);
  raster.height = static_cast<int32_t>(h);
  raster.pixels.assign(static_cast<size_t>(w * h), 255);
  GrayRasterSurface surface(&raster);
  surface.drawText = text == RasterText::kDraw;
  target.graphics = &surface;
  raster.margins = m;
  target.originX = m.left;
  target.originY = m.top;
  target.dpi = resolution;
  paint(target);
  return RasterOutcome::kDrawn;
}

}  // namespace qm
