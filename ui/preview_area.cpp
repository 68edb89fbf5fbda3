#include "ui/preview_area.h"

#include <QPainter>

#include "core/scoped_render.h"
#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/qt_surface.h"

namespace qm::ui {

PreviewArea::PreviewArea(QWidget* parent) : QWidget(parent) {
  // Every paint covers the whole area.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewArea::DrawPreview() {
  // Qt draws widgets only while they paint; the request is served at once
  // by the next paint, which renders the settings as they are then.
  update();
}

void PreviewArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(rect(), Qt::white);
  QtSurface surface(painter);
  // The surface ends with this call; the scope leaves no target pointing at
  // it, and the screen's resolution stays as the window's.
  ScopedRender render(surface, logicalDpiX(), kOrigin, kOrigin, ScopedRender::Resolution::kKeep);
  RenderActiveSymbol(render.Target());
}

}  // namespace qm::ui
