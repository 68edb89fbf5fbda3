// The preview area of the main dialog: white, with the active symbol drawn
// at true size for the screen, its top left corner at (5, 5).
#pragma once

#include <QWidget>

namespace qm::ui {

class PreviewArea : public QWidget {
 public:
  explicit PreviewArea(QWidget* parent);

  // Asks for the area to be drawn anew; drawing happens in the paint event.
  void DrawPreview();

  // Where the symbol's top left corner lies in the area.
  static constexpr int kOrigin = 5;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qm::ui
