#include "ui/symbol_measure.h"

#include <QImage>
#include <QPainter>
#include <cmath>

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

  const RenderTarget saved = renderTarget;
  const int32_t savedDpi = renderDpi;
  renderTarget.graphics = &surface;
  renderTarget.originX = 0;
  renderTarget.originY = 0;
  renderTarget.refusal = {};
  renderDpi = dpi;
  extent.drawn = RenderActiveSymbol(renderTarget) != 0;
  if (extent.drawn) {
    extent.width = renderTarget.width;
    extent.height = renderTarget.height;
  } else {
    extent.refusal = renderTarget.refusal;
  }
  // Nothing of this pass may show in the next output.
  renderTarget = saved;
  renderDpi = savedDpi;
  return extent;
}

std::string NothingToOutput(const SymbolExtent& extent) {
  return std::string("The ") + ActiveSymbologyName() + " symbol cannot be drawn: " +
         RefusalMessage(extent.refusal, linearSettings.codeType, extent.dpi) + ".";
}

}  // namespace qm::ui
