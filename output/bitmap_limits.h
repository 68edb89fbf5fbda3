// SPDX-License-Identifier: Apache-2.0
// The sizes every bitmap output keeps to, and the margin's conversion to
// pixels: shared by the Qt bitmaps, the grey raster and the command line's
// check before it writes, without Qt.
#pragma once

#include <cstdint>
#include <string>

#include "core/output_geometry.h"
#include "core/render_target.h"

namespace qm {

// Largest bitmap an output will allocate.
constexpr int32_t kMaxBitmapSide = 32767;
constexpr int64_t kMaxBitmapBytes = int64_t{1} << 30;

// The bitmaps' own resolution: 96 dpi, which decides how point-sized text
// is scaled on them.
constexpr int kBitmapDotsPerMeter = 3780;

// margin x resolution / 254, rounded to the nearest integer (halves away
// from zero), without intermediate overflow.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// The bitmap a measured symbol is drawn on: `margin` tenths of a
// millimetre of white at `resolution` dpi, widened to the quiet zone the
// render asked for, around the symbol's extent.
struct BitmapExtent {
  PixelMargins margins;
  int64_t width = 0;
  int64_t height = 0;
};
BitmapExtent MeasureBitmap(const RenderTarget& measured, int32_t margin, int32_t resolution);

// Empty when a 24-bit bitmap of that extent is within the limits above;
// otherwise why not, in the words of a refusal ("the symbol is too large
// for an image at ..."), without a final stop.
std::string BitmapSizeError(const BitmapExtent& extent, int32_t resolution);
// The same as a message of its own: capitalised, with a final stop.
std::string BitmapSizeMessage(const BitmapExtent& extent, int32_t resolution);

}  // namespace qm
