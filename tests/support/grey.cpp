// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <vector>

#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm::test {

// Flattens an image to one grey byte per pixel, row by row without QImage's line padding, so pixel
// (x, y) sits at y * width + x.
std::vector<uint8_t> GreyPixels(const QImage& image) {
  QImage g = image.convertToFormat(QImage::Format_Grayscale8);
  std::vector<uint8_t> out(static_cast<size_t>(g.width()) * g.height());
  for (int y = 0; y < g.height(); ++y) {
    const uchar* line = g.constScanLine(y);
    std::copy(line, line + g.width(), out.begin() + static_cast<ptrdiff_t>(y) * g.width());
  }
  return out;
}

}  // namespace qm::test
