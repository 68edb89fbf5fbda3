// SPDX-License-Identifier: Apache-2.0
// Aztec symbols straight from their module matrix into pixels, one symbol
// or several side by side for one call of the npm reader.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "aztec/symbol.h"

namespace qm::test {

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 0 black, 255 white
};

// The matrices in a row, `pixels` a module, `gap` white pixels between
// them (the reader pads the outside itself).
inline GreyImage AztecRow(const std::vector<const AztecMatrix*>& matrices, int pixels,
                          int gap = 40) {
  GreyImage out;
  for (const AztecMatrix* m : matrices) {
    out.width += m->size * pixels + (out.width > 0 ? gap : 0);
    out.height = std::max(out.height, m->size * pixels);
  }
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 255);
  int left = 0;
  for (const AztecMatrix* m : matrices) {
    for (int y = 0; y < m->size * pixels; ++y) {
      for (int x = 0; x < m->size * pixels; ++x) {
        if (m->Dark(y / pixels, x / pixels)) {
          out.pixels[static_cast<size_t>(y) * out.width + left + x] = 0;
        }
      }
    }
    left += m->size * pixels + gap;
  }
  return out;
}

inline QImage AztecImage(const AztecMatrix& m, int pixels) {
  const GreyImage g = AztecRow({&m}, pixels);
  QImage image(g.width, g.height, QImage::Format_Grayscale8);
  for (int y = 0; y < g.height; ++y) {
    std::copy_n(g.pixels.data() + static_cast<size_t>(y) * g.width, g.width, image.scanLine(y));
  }
  return image;
}

}  // namespace qm::test
