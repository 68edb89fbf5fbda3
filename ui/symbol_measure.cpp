#include "ui/symbol_measure.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "core/output_geometry.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/qt_surface.h"

namespace qm::ui {

SymbolExtent MeasureActiveSymbol(int32_t dpi, int deviceDpi) {
  SymbolExtent extent;
  extent.dpi = dpi;
  QImage scratch(1, 1, QImage::Format_RGB888);
  const int dotsPerMeter = static_cast<int>(std::lround(deviceDpi / 0.0254));
  scratch.setDotsPerMeterX(dotsPerMeter);
  scratch.setDotsPerMeterY(dotsPerMeter);
  QPainter painter(&scratch);
  QtSurface surface(painter);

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
