// The sizes every bitmap output keeps to, and the margin's conversion to
// pixels: shared by the Qt bitmaps and the grey raster, without Qt.
#pragma once

#include <cstdint>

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

}  // namespace qm
