// SPDX-License-Identifier: Apache-2.0
#include "output/gray_raster.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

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
  if (gather_) {
    gathered_.push_back({x1, x2, y1, y2});
    return;
  }
  raster_->rowSource.clear();
  for (int row = y1; row < y2; ++row) {
    std::memset(raster_->pixels.data() + static_cast<size_t>(row) * raster_->width + x1, 0,
                static_cast<size_t>(x2 - x1));
  }
}

void GrayRasterSurface::DrawGatheredFills() {
  // Drawn already, or never gathered: the pixels are as they should be.
  if (!gather_ || raster_ == nullptr) return;
  gather_ = false;
  GrayRaster& r = *raster_;
  const size_t w = static_cast<size_t>(r.width);
  // The rows where some fill starts or ends cut the raster into bands
  // whose rows all hold the same fills.
  std::vector<int32_t> edges{0, r.height};
  edges.reserve(2 * gathered_.size() + 2);
  for (const PixelRect& f : gathered_) {
    edges.push_back(f.y1);
    edges.push_back(f.y2);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::sort(gathered_.begin(), gathered_.end(),
            [](const PixelRect& a, const PixelRect& b) { return a.y1 < b.y1; });
  r.rowSource.resize(static_cast<size_t>(r.height));
  // Bands equal to an earlier one (the margins above and below, a
  // stacked symbol's repeated rows) point at its first row.
  std::unordered_multimap<size_t, int32_t> bands;
  std::vector<PixelRect> active;
  size_t next = 0;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int32_t top = edges[e], bottom = edges[e + 1];
    std::erase_if(active, [top](const PixelRect& f) { return f.y2 <= top; });
    while (next < gathered_.size() && gathered_[next].y1 <= top)
      active.push_back(gathered_[next++]);
    uint8_t* row = r.pixels.data() + static_cast<size_t>(top) * w;
    std::memset(row, 255, w);
    for (const PixelRect& f : active) {
      std::memset(row + f.x1, 0, static_cast<size_t>(f.x2 - f.x1));
    }
    const std::string_view bytes(reinterpret_cast<const char*>(row), w);
    const size_t hash = std::hash<std::string_view>{}(bytes);
    int32_t source = top;
    for (auto [it, end] = bands.equal_range(hash); it != end; ++it) {
      if (std::memcmp(r.Row(it->second), row, w) == 0) {
        source = it->second;
        break;
      }
    }
    if (source == top) bands.emplace(hash, top);
    for (int32_t y = top; y < bottom; ++y) {
      r.rowSource[static_cast<size_t>(y)] = source;
      if (y > top) std::memcpy(row + static_cast<size_t>(y - top) * w, row, w);
    }
  }
  gathered_.clear();
}

RasterOutcome RenderSymbolRaster(int32_t resolution, int32_t margin,
                                 const std::function<int(RenderTarget&)>& paint, GrayRaster& raster,
                                 RefusalReason& refusal, std::string& error, RasterText text,
                                 OutputSettings* drawnWith) {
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
  // Every pixel is written when the gathered fills are drawn: the
  // raster a batch reuses is not whitened first.
  raster.pixels.resize(static_cast<size_t>(w * h));
  GrayRasterSurface surface(&raster);
  surface.drawText = text == RasterText::kDraw;
  surface.GatherFills();
  target.graphics = &surface;
  raster.margins = m;
  target.originX = m.left;
  target.originY = m.top;
  target.dpi = resolution;
  paint(target);
  surface.DrawGatheredFills();
  if (drawnWith != nullptr) *drawnWith = target.output;
  return RasterOutcome::kDrawn;
}

}  // namespace qm
