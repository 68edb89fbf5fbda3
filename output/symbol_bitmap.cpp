#include "output/symbol_bitmap.h"

#include <QPainter>
#include <cstdlib>

#include "core/output_geometry.h"
#include "core/render_target.h"
#include "core/scoped_render.h"
#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/gray_raster.h"
#include "output/qt_surface.h"

namespace qm {

QImage NewBitmap(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(kBitmapDotsPerMeter);
  image.setDotsPerMeterY(kBitmapDotsPerMeter);
  image.fill(Qt::white);
  return image;
}

QImage RasterImage(const GrayRaster& raster) {
  QImage image(raster.width, raster.height, QImage::Format_RGB888);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(kBitmapDotsPerMeter);
  image.setDotsPerMeterY(kBitmapDotsPerMeter);
  for (int32_t y = 0; y < raster.height; ++y) {
    const uint8_t* in = raster.Row(y);
    uchar* out = image.scanLine(y);
    for (int32_t x = 0; x < raster.width; ++x) {
      out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
    }
  }
  return image;
}

SymbolBitmap RenderSymbolBitmap(int32_t resolution) {
  SymbolBitmap result =
      RenderSymbolBitmap(resolution, renderTarget.margin, [](RenderTarget& target) {
        // The outputs share the one target: its extent stays behind for the
        // next output, and the resolution as the window's, as the window
        // expects.
        ScopedRender render(*target.graphics, target.dpi, target.originX, target.originY,
                            ScopedRender::Resolution::kKeep);
        int drawn = RenderActiveSymbol(render.Target());
        target.width = renderTarget.width;
        target.height = renderTarget.height;
        target.refusal = renderTarget.refusal;
        target.quiet = renderTarget.quiet;
        return drawn;
      });
  if (result.image.isNull() && result.error.empty()) {
    result.error = std::string("There is no ") + ActiveSymbologyName() +
                   " symbol to output: " + ActiveRefusalMessage(renderTarget, resolution) + ".";
  }
  return result;
}

SymbolBitmap RenderSymbolBitmap(int32_t resolution, int32_t margin, const SymbolPainter& paint,
                                RefusalReason* refusal) {
  SymbolBitmap result;
  if (resolution <= 0) {
    result.error = "The resolution must be at least 1 dpi.";
    return result;
  }
  // A symbol without text is drawn without Qt, and comes out the same.
  {
    GrayRaster raster;
    std::string error;
    RefusalReason reason;
    switch (RenderSymbolRaster(resolution, margin, paint, raster, reason, error)) {
      case RasterOutcome::kDrawn:
        result.image = RasterImage(raster);
        if (result.image.isNull()) {
          result.error = "There is not enough memory for the image.";
          return result;
        }
        result.marginPixels = raster.margins.left;
        result.symbolWidth = raster.width - raster.margins.left - raster.margins.right;
        result.symbolHeight = raster.height - raster.margins.top - raster.margins.bottom;
        return result;
      case RasterOutcome::kRefused:
        if (refusal != nullptr) *refusal = reason;
        return result;
      case RasterOutcome::kTooLarge:
        result.error = error;
        return result;
      case RasterOutcome::kHasText:
        break;
    }
  }

  RenderTarget target;
  target.margin = margin;

  // Measuring pass: only the extent is kept.
  {
    // Drawn in full, as the real pass is: Qt's anti-aliased text can come
    // out a grey level apart depending on what the thread drew before, and
    // the real pass must come out the same every time.
    QImage scratch = NewBitmap(100, 100);
    QPainter painter(&scratch);
    QtSurface surface(painter);
    target.graphics = &surface;
    target.originX = 0;
    target.originY = 0;
    target.dpi = resolution;
    int drawn = paint(target);
    target.graphics = nullptr;
    if (drawn == 0) {
      if (refusal != nullptr) *refusal = target.refusal;
      return result;  // the caller names the symbology
    }
  }

  const BitmapExtent extent = MeasureBitmap(target, margin, resolution);
  result.error = BitmapSizeMessage(extent, resolution);
  if (!result.error.empty()) return result;
  const PixelMargins& m = extent.margins;
  const int64_t w = extent.width;
  const int64_t h = extent.height;

  QImage image = NewBitmap(static_cast<int>(w), static_cast<int>(h));
  if (image.isNull()) {
    result.error = "There is not enough memory for the image.";
    return result;
  }
  {
    QPainter painter(&image);
    QtSurface surface(painter);
    target.graphics = &surface;
    target.originX = m.left;
    target.originY = m.top;
    target.dpi = resolution;
    paint(target);
    target.graphics = nullptr;
  }
  result.image = std::move(image);
  result.marginPixels = m.left;
  result.symbolWidth = target.width;
  result.symbolHeight = target.height;
  return result;
}

}  // namespace qm
