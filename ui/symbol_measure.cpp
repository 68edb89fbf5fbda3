// SPDX-License-Identifier: Apache-2.0
#include "ui/symbol_measure.h"

#include <cmath>

#include "core/output_geometry.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/gray_raster.h"

namespace qm::ui {

SymbolExtent MeasureActiveSymbol(int32_t dpi) {
  SymbolExtent extent;
  extent.dpi = dpi;
  // Measured as the engine draws the preview and every bitmap: text at the
  // bitmaps' own resolution, by the program's text engine.
  GrayRasterSurface surface(nullptr);
  surface.drawText = true;

  // Nothing of this pass may show in the next output: it draws on a target
  // of its own, from the process-wide records.
  RenderTarget target;
  target.graphics = &surface;
  target.dpi = dpi;
  extent.drawn = RenderActiveSymbol(target) != 0;
  if (extent.drawn) {
    extent.width = target.width;
    extent.height = target.height;
    const PixelMargins quiet = OutputMargins(target, 0);
    extent.quietLeft = quiet.left;
    extent.quietTop = quiet.top;
    extent.quietRight = quiet.right;
    extent.quietBottom = quiet.bottom;
    extent.quiet = target.quiet;
  } else {
    extent.refusal = target.refusal;
  }
  return extent;
}

std::string NothingToOutput(const SymbolExtent& extent, const char* what) {
  RenderTarget refused;
  refused.refusal = extent.refusal;
  return std::string("There is no ") + ActiveSymbologyName() + " symbol to " + what + ": " +
         ActiveRefusalMessage(refused, extent.dpi) + ".";
}

}  // namespace qm::ui
