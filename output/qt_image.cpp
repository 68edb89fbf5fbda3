// SPDX-License-Identifier: Apache-2.0
#include "output/qt_image.h"

#include "output/bitmap_limits.h"

namespace qm {

QImage NewBitmap(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  // Qt gives a null image when a dimension is not positive or the memory cannot be had; it is
  // handed back as it is.
  if (image.isNull()) return image;
  image.setDotsPerMeterX(kBitmapDotsPerMeter);
  image.setDotsPerMeterY(kBitmapDotsPerMeter);
  // A new QImage holds undefined pixels until it is filled.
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
      // Pixel 2 takes bytes 6 to 8, all the same grey.
      out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
    }
  }
  return image;
}

}  // namespace qm
