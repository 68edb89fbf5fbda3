// SPDX-License-Identifier: Apache-2.0
// The dark modules of a matrix symbol drawn as the renderers draw them:
// one rectangle for every run of dark modules in a row, so a bitmap has no
// seams between neighbours and a vector file holds few rectangles.
#pragma once

#include "core/surface.h"

namespace qm {

// `dark(row, column)` tells a module; (x0, y0) is the top left module's
// corner, each module `module` device units square.
template <typename IsDark>
void FillModuleRuns(Surface& surface, float x0, float y0, float module, int rows, int columns,
                    IsDark&& dark) {
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns;) {
      if (!dark(row, col)) {
        ++col;
        continue;
      }
      int end = col;
      while (end < columns && dark(row, end)) ++end;
      surface.FillRectangle(x0 + static_cast<float>(col) * module,
                            y0 + static_cast<float>(row) * module,
                            static_cast<float>(end - col) * module, module);
      col = end;
    }
  }
}

}  // namespace qm
