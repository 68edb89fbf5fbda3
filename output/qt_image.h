// SPDX-License-Identifier: Apache-2.0
// The engine's grey raster as a Qt image, for the window's clipboard,
// preview and printing (the only outputs that hand Qt an image).
#pragma once

#include <QImage>

#include "output/gray_raster.h"

namespace qm {

// The grey raster as a 24-bit image at the bitmaps' own resolution (96
// dpi); null when there is no memory for it.
QImage RasterImage(const GrayRaster& raster);

// A 24-bit RGB image at the bitmaps' own resolution, filled white.
QImage NewBitmap(int width, int height);

}  // namespace qm
