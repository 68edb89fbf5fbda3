#include "ui/app_icon.h"

#include <QPainter>

namespace qm::ui {

QPixmap AppIconPixmap(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  // A white label with a thin grey edge, and bars of one, two and three
  // units in a fixed, barcode-like rhythm.
  p.fillRect(0, 0, size, size, QColor(0x70, 0x70, 0x70));
  p.fillRect(1, 1, size - 2, size - 2, Qt::white);
  static const int kWidths[] = {1, 1, 2, 1, 3, 1, 1, 2, 2, 1, 1, 3, 1, 1};
  const int unit = size >= 32 ? 2 : 1;
  const int top = size / 8;
  const int bottom = size - size / 8;
  int x = size >= 32 ? 3 : 1;
  bool bar = true;
  for (int w : kWidths) {
    const int pixels = w * unit;
    if (x + pixels > size - 2) break;
    if (bar) p.fillRect(x, top, pixels, bottom - top, Qt::black);
    x += pixels;
    bar = !bar;
  }
  p.end();
  return QPixmap::fromImage(image);
}

QIcon AppIcon() {
  QIcon icon;
  icon.addPixmap(AppIconPixmap(16));
  icon.addPixmap(AppIconPixmap(32));
  return icon;
}

}  // namespace qm::ui
