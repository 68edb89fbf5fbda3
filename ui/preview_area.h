// SPDX-License-Identifier: Apache-2.0
// The preview area of the main dialog: white, with the active symbol drawn
// at true size for the screen, its top left corner at (5, 5). A symbol
// larger than the area is scrolled, never shrunk, unless the person asks
// for it to be fitted into the area.
#pragma once

#include <QScrollArea>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace qm::ui {

struct SymbolExtent;

// The canvas the symbol is drawn on; as large as the area, or as the
// symbol and its origin on every side when that is larger.
class PreviewArea : public QWidget {
 public:
  explicit PreviewArea(QWidget* parent);

  // Measures the symbol, sizes the canvas for it and asks for the area to
  // be drawn anew; drawing happens in the paint event.
  void DrawPreview();

  // Fit: the symbol is drawn at the resolution at which it fills the
  // visible area (larger or smaller than true size) instead of at the
  // screen's.
  void SetFit(bool fit);
  bool Fit() const { return fit_; }

  // Runs after every redraw request, whoever made it (a settings change,
  // the frame's new size when fitted).
  void SetRedrawnHandler(std::function<void()> handler) { redrawn_ = std::move(handler); }

  // The resolution the symbol is drawn at, and the screen's: its physical
  // resolution in window pixels, times the person's calibration.
  int32_t ShownDpi() const { return shownDpi_ > 0 ? shownDpi_ : ScreenDpi(); }
  int32_t ScreenDpi() const;

  // The calibration factor (1 for none); the preview is drawn anew.
  void SetSizeFactor(double factor);
  double SizeFactor() const { return sizeFactor_; }

  // The resolution the outputs render at: with whole printer dots on, the
  // preview shows the modules those dots make, the size the printed symbol
  // will have, rather than whole screen pixels.
  void SetOutputDpi(int32_t dpi);

  // Where the symbol's top left corner lies in the area.
  static constexpr int kOrigin = 5;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QSize VisibleSize() const;
  int32_t FitDpi(int32_t width, int32_t height) const;
  // Whether the symbol is drawn at the output's dots (whole printer dots on
  // and an output resolution to snap to).
  bool AtOutputDots() const;
  // The symbol's extent shown at `dpi`, in window pixels.
  struct SymbolExtent MeasureShown(int32_t dpi) const;
  void PaintAtOutputDots();

  double sizeFactor_ = 1.0;
  int32_t outputDpi_ = 0;

  bool fit_ = false;
  int32_t shownDpi_ = 0;
  std::function<void()> redrawn_;
};

// The preview's frame: scrolls the canvas when the symbol is larger than
// the frame, and measures again when the frame changes size.
class PreviewScroll : public QScrollArea {
 public:
  explicit PreviewScroll(QWidget* parent);

  PreviewArea& Canvas() { return *canvas_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  PreviewArea* canvas_;
};

}  // namespace qm::ui
