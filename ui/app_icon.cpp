// SPDX-License-Identifier: Apache-2.0
#include "ui/app_icon.h"

#include <QPainter>
#include <QTransform>

namespace qm::ui {

// Builds the icon as a list of coloured rectangles on a small grid, then turns that list into
// pixels or SVG. AppIconPicture picks the grid and is the one source of the shapes, so a change
// there reaches the image, pixmap, icon and SVG alike. Shapes are painted in list order, edge,
// label, then bars, so each covers what lies below it.
IconPicture AppIconPicture(int size) {
  IconPicture picture;
  picture.grid = size < 32 ? 16 : 32;
  const int grid = picture.grid;
  // A white label with a thin grey edge, and bars of one, two and three
  // units in a fixed, barcode-like rhythm.
  picture.shapes.push_back({QRect(0, 0, grid, grid), QColor(0x70, 0x70, 0x70)});
  picture.shapes.push_back({QRect(1, 1, grid - 2, grid - 2), QColor(Qt::white)});
  static const int kWidths[] = {1, 1, 2, 1, 3, 1, 1, 2, 2, 1, 1, 3, 1, 1};
  const int unit = grid >= 32 ? 2 : 1;
  const int top = grid / 8;
  const int bottom = grid - grid / 8;
  int x = grid >= 32 ? 3 : 1;
  bool bar = true;
  for (int w : kWidths) {
    const int units = w * unit;
    // Keeps the bars off the right edge. On both grids the ninth entry is the first that does not
    // fit (13 + 2 > 14 and 27 + 4 > 30), so both show the same four bars.
    if (x + units > grid - 2) break;
    if (bar) picture.shapes.push_back({QRect(x, top, units, bottom - top), QColor(Qt::black)});
    x += units;
    bar = !bar;
  }
  return picture;
}

QImage AppIconImage(int size) {
  const IconPicture picture = AppIconPicture(size);
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Edges scale to whole pixels, so sizes that are not a multiple of the
  // grid keep crisp bars.
  const double scale = static_cast<double>(size) / picture.grid;
  auto edge = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
  for (const IconShape& s : picture.shapes) {
    // Both edges are rounded rather than the width, so shapes that touch on the grid still touch
    // in pixels. At size 48 the bar from 3 to 5 runs from 5 to 8.
    const int left = edge(s.rect.left());
    const int top = edge(s.rect.top());
    p.fillRect(left, top, edge(s.rect.left() + s.rect.width()) - left,
               edge(s.rect.top() + s.rect.height()) - top, s.color);
  }
  p.end();
  return image;
}

QPixmap AppIconPixmap(int size) { return QPixmap::fromImage(AppIconImage(size)); }

QIcon AppIcon() {
  QIcon icon;
  icon.addPixmap(AppIconPixmap(16));
  icon.addPixmap(AppIconPixmap(32));
  return icon;
}

QString AppIconSvg() {
  const IconPicture picture = AppIconPicture(32);
  QString svg = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                    "viewBox=\"0 0 %1 %1\" shape-rendering=\"crispEdges\">\n")
                    .arg(picture.grid);
  for (const IconShape& s : picture.shapes) {
    // Each arg call fills the lowest marker left, so the calls must keep this order.
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
               .arg(s.rect.x())
               .arg(s.rect.y())
               .arg(s.rect.width())
               .arg(s.rect.height())
               .arg(s.color.name());
  }
  svg += QStringLiteral("</svg>\n");
  return svg;
}

}  // namespace qm::ui
