// The application icon: a small barcode, 16 and 32 pixels.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace qm::ui {

QPixmap AppIconPixmap(int size);
QIcon AppIcon();

}  // namespace qm::ui
