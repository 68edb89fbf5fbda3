// SPDX-License-Identifier: Apache-2.0
#include "output/bitmap_limits.h"

#include <cstdlib>

namespace qm {

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  // Half the divisor is added to the magnitude and the sign put back afterwards, so halves round
  // away from zero. A margin of 10 at 300 dpi gives (3000 + 127) / 254 = 12.
  int64_t half = std::llabs(denominator) / 2;
  bool negative = (product < 0) != (denominator < 0);
  int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

BitmapExtent MeasureBitmap(const RenderTarget& measured, int32_t margin, int32_t resolution) {
  BitmapExtent extent;
  // The target must have been rendered already, as its width, height and settings are read here.
  extent.margins = OutputMargins(measured, SideMarginPixels(measured.output, margin, resolution));
  extent.width = int64_t{measured.width} + extent.margins.left + extent.margins.right;
  extent.height = int64_t{measured.height} + extent.margins.top + extent.margins.bottom;
  return extent;
}

std::string BitmapSizeError(const BitmapExtent& extent, int32_t resolution) {
  const int64_t w = extent.width;
  const int64_t h = extent.height;
  // The sides are tested before the product, which keeps w * h * 3 within 64 bits. Both limits
  // count: 20000 x 20000 passes the sides but needs 1.2 billion bytes.
  if (w > 0 && h > 0 && w <= kMaxBitmapSide && h <= kMaxBitmapSide &&
      w * h * 3 <= kMaxBitmapBytes) {
    return {};
  }
  return "the symbol is too large for an image at " + std::to_string(resolution) + " dpi (" +
         std::to_string(w) + " x " + std::to_string(h) +
         " pixels); choose a lower resolution or smaller modules";
}

std::string BitmapSizeMessage(const BitmapExtent& extent, int32_t resolution) {
  std::string message = BitmapSizeError(extent, resolution);
  if (!message.empty()) {
    // This relies on BitmapSizeError starting with "the".
    message[0] = 'T';
    message += '.';
  }
  return message;
}

}  // namespace qm
