#include "ui/preview_area.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/qt_image.h"
#include "output/symbol_bitmap.h"
#include "ui/symbol_measure.h"

namespace qm::ui {

namespace {

// Fitting never magnifies beyond this: a tiny symbol at sixteen times its
// size shows every module already.
constexpr int kMaxFitScale = 16;

}  // namespace

PreviewArea::PreviewArea(QWidget* parent) : QWidget(parent) {
  // Every paint covers the whole area.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PreviewArea::VisibleSize() const {
  auto* scroll =
      parentWidget() ? qobject_cast<QScrollArea*>(parentWidget()->parentWidget()) : nullptr;
  return scroll ? scroll->viewport()->size() : size();
}

int32_t PreviewArea::FitDpi(int32_t width, int32_t height) const {
  const int32_t screen = ScreenDpi();
  const QSize room = VisibleSize() - QSize(2 * kOrigin, 2 * kOrigin);
  if (width <= 0 || height <= 0 || room.width() <= 0 || room.height() <= 0) return screen;
  const double scale = std::min(static_cast<double>(room.width()) / width,
                                static_cast<double>(room.height()) / height);
  int32_t dpi = std::clamp(static_cast<int32_t>(screen * scale), 1, screen * kMaxFitScale);
  // Truncated extents and text do not scale exactly; step down until the
  // symbol lies inside the room.
  for (int tries = 0; tries < 20 && dpi > 1; ++tries) {
    const SymbolExtent at = MeasureActiveSymbol(dpi, screen);
    if (!at.drawn || (at.width <= room.width() && at.height <= room.height())) break;
    dpi = std::max(1, dpi * 97 / 100);
  }
  return dpi;
}

void PreviewArea::DrawPreview() {
  const int32_t screen = ScreenDpi();
  const SymbolExtent atScreen = MeasureActiveSymbol(screen, screen);
  shownDpi_ = screen;
  if (fit_ && atScreen.drawn) shownDpi_ = FitDpi(atScreen.width, atScreen.height);
  if (fit_ || !atScreen.drawn) {
    setMinimumSize(0, 0);
  } else {
    // True size: the canvas holds the symbol with its origin on every
    // side, and the frame scrolls what it cannot show.
    const int64_t w = int64_t{atScreen.width} + atScreen.quietLeft + atScreen.quietRight;
    const int64_t h = int64_t{atScreen.height} + atScreen.quietTop + atScreen.quietBottom;
    setMinimumSize(static_cast<int>(std::min<int64_t>(w + 2 * kOrigin, QWIDGETSIZE_MAX)),
                   static_cast<int>(std::min<int64_t>(h + 2 * kOrigin, QWIDGETSIZE_MAX)));
  }
  // Qt draws widgets only while they paint; the request is served at once
  // by the next paint, which renders the settings as they are then.
  update();
  if (redrawn_) redrawn_();
}

void PreviewArea::SetFit(bool fit) {
  if (fit_ == fit) return;
  fit_ = fit;
  DrawPreview();
}

void PreviewArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // The preview shows the engine's own raster of the symbol, the pixels a
  // file or the clipboard gets; with quiet zones on, the raster's white
  // margin is the quiet zone, so the symbol sits as far in as it.
  const SymbolBitmap bitmap = RenderActiveBitmap(ShownDpi(), 0);
  if (bitmap.ok()) painter.drawImage(QPoint(kOrigin, kOrigin), RasterImage(bitmap.raster));
}

PreviewScroll::PreviewScroll(QWidget* parent) : QScrollArea(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setWidgetResizable(true);
  setFocusPolicy(Qt::NoFocus);
  canvas_ = new PreviewArea(this);
  setWidget(canvas_);
}

void PreviewScroll::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  if (canvas_->Fit()) canvas_->DrawPreview();
}

}  // namespace qm::ui
