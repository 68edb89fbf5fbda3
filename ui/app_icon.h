// SPDX-License-Identifier: Apache-2.0
// The application icon: a white label with a grey edge and a few black
// bars. One picture at every size: drawn by the window, written as PNG and
// SVG files for the desktop's icon theme.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <vector>

namespace qm::ui {

struct IconShape {
  QRect rect;  // in the picture's own grid
  QColor color;
};

// The picture drawn on a grid of `grid` x `grid` units: 16 for the
// smallest size, 32 for every other (scaled to the size asked for).
struct IconPicture {
  int grid = 32;
  std::vector<IconShape> shapes;  // painted in order
};

IconPicture AppIconPicture(int size);
QImage AppIconImage(int size);  // needs no application object
QPixmap AppIconPixmap(int size);
QIcon AppIcon();

// The 32-unit picture as a scalable SVG document.
QString AppIconSvg();

}  // namespace qm::ui
