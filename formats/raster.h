// SPDX-License-Identifier: Apache-2.0
// The engine's bitmap: 8-bit grey pixels, 0 black and 255 white, which
// every bitmap output is made from. Plain data, without Qt; the drawing
// into it is output/gray_raster.h's, the writers are in this folder.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/output_geometry.h"

namespace qm {

struct GrayRaster {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // row by row, 0 black, 255 white
  PixelMargins margins;         // white around the symbol
  // For each row the first row whose pixels are the same (the row itself
  // when no earlier one is), as the drawing knew it, so that the writers
  // neither compare rows nor convert one twice. Empty when not known:
  // whoever changes pixels other than through the drawing that filled it
  // clears it.
  std::vector<int32_t> rowSource;

  const uint8_t* Row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// Where the writers stand on a raster before they read it: empty when it
// can be written, otherwise why not (no pixels, pixels not matching the
// size, a resolution below 1 dpi), as a sentence.
// (Inline, as this header's whole: the drawing's library uses them
// without linking the writers.)
inline std::string RasterWriteError(const GrayRaster& raster, int32_t dpi) {
  if (raster.width <= 0 || raster.height <= 0) return "There is no image to save.";
  if (raster.pixels.size() !=
      static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height)) {
    return "The image's pixels do not match its size.";
  }
  if (dpi <= 0) return "The resolution must be at least 1 dpi.";
  return {};
}

// The row sharing of a raster as the writers use it: `Source(y)` is the
// first row equal to row y when the raster says so, and otherwise y
// itself when row y differs from row y - 1, or Source(y - 1) when it does
// not (found by comparing the two). Rows must be asked for in order.
class RowSources {
 public:
  explicit RowSources(const GrayRaster& raster)
      : raster_(raster),
        known_(raster.height > 0 && raster.rowSource.size() == static_cast<size_t>(raster.height)) {
  }

  int32_t Source(int32_t y) {
    if (known_) {
      const int32_t source = raster_.rowSource[static_cast<size_t>(y)];
      // A table that points forward is not the drawing's: trust no more of it.
      if (source >= 0 && source <= y) return previous_ = source;
      known_ = false;
    }
    if (y > 0 && previous_ >= 0 &&
        std::memcmp(raster_.Row(y), raster_.Row(y - 1), static_cast<size_t>(raster_.width)) == 0) {
      return previous_;
    }
    return previous_ = y;
  }

 private:
  const GrayRaster& raster_;
  bool known_;
  int32_t previous_ = -1;  // the source of the row asked for last
};

}  // namespace qm
