// SPDX-License-Identifier: Apache-2.0
#include "ui/preview_area.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/qt_image.h"
#include "output/symbol_bitmap.h"
#include "ui/screen_calibration.h"
#include "ui/symbol_measure.h"

namespace qm::ui {

namespace {

// Fitting never magnifies beyond this: a tiny symbol at sixteen times its
// size shows every module already.
constexpr int kMaxFitScale = 16;

}  // namespace

int32_t PreviewArea::ScreenDpi() const {
  return TrueSizeDpi(PhysicalScreenDpi(*this), sizeFactor_);
}

void PreviewArea::SetSizeFactor(double factor) {
  if (!(factor > 0) || factor == sizeFactor_) return;
  sizeFactor_ = factor;
  DrawPreview();
}

void PreviewArea::SetOutputDpi(int32_t dpi) {
  if (dpi == outputDpi_) return;
  outputDpi_ = dpi;
  if (outputSettings.snapToDots != 0) DrawPreview();
}

bool PreviewArea::AtOutputDots() const { return outputSettings.snapToDots != 0 && outputDpi_ > 0; }

SymbolExtent PreviewArea::MeasureShown(int32_t dpi) const {
  // As the engine draws the preview: its raster at `dpi`.
  if (!AtOutputDots()) return MeasureActiveSymbol(dpi);
  // Measured in the output's dots and scaled to the window as it is
  // painted.
  SymbolExtent at = MeasureActiveSymbol(outputDpi_);
  const double scale = static_cast<double>(dpi) / outputDpi_;
  auto shown = [scale](int32_t v) {
    return static_cast<int32_t>(std::min(std::ceil(v * scale), 1e9));
  };
  for (int32_t* v :
       {&at.width, &at.height, &at.quietLeft, &at.quietTop, &at.quietRight, &at.quietBottom}) {
    *v = shown(*v);
  }
  at.dpi = dpi;
  return at;
}

bool PreviewArea::event(QEvent* event) {
  if (event->type() == QEvent::Paint && AtOutputDots()) {
    PaintAtOutputDots();
    return true;
  }
  return QWidget::event(event);
}

void PreviewArea::PaintAtOutputDots() {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // The modules are whole dots of the output: the engine's raster at the
  // output's resolution (the image a file gets), scaled to the screen, so
  // the symbol comes out as large as on paper. The raster's white margin
  // is the quiet zone when quiet zones are on.
  const SymbolBitmap bitmap = RenderActiveBitmap(outputDpi_, 0);
  if (!bitmap.ok()) return;
  const QImage image = RasterImage(bitmap.raster);
  const double scale = static_cast<double>(ShownDpi()) / outputDpi_;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRectF(kOrigin, kOrigin, image.width() * scale, image.height() * scale), image);
}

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
    const SymbolExtent at = MeasureShown(dpi);
    if (!at.drawn || (at.width <= room.width() && at.height <= room.height())) break;
    dpi = std::max(1, dpi * 97 / 100);
  }
  return dpi;
}

void PreviewArea::DrawPreview() {
  const int32_t screen = ScreenDpi();
  const SymbolExtent atScreen = MeasureShown(screen);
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
