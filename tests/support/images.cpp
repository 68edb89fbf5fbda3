// SPDX-License-Identifier: Apache-2.0
#include "tests/support/images.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "core/render_target.h"
#include "core/scoped_render.h"
#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/symbol_bitmap.h"
#include "tests/support/qt_bitmap.h"

namespace qm::test {

// Makes, measures and stores test images: a white border for readers that need a quiet zone, a
// darkness test with the bounds built on it, two ways to render the active symbol, and file paths.
QImage Padded(const QImage& image, int pixels) {
  QImage out(image.width() + 2 * pixels, image.height() + 2 * pixels, QImage::Format_RGB888);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(pixels, pixels, image);
  return out;
}

bool IsDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

QRect DarkBounds(const QImage& image) {
  // A null rectangle united with another gives the other, so the first dark pixel sets the bounds
  // and an all-light image leaves them null.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (IsDark(image, x, y)) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

QImage RenderActive(int dpi) { return RenderBitmap(dpi).image; }

int RecordActive(RecordingSurface& surface, int dpi) {
  ScopedRender render(surface, dpi, 0, 0, ScopedRender::Resolution::kKeep);
  return RenderActiveSymbol(render.Target());
}

std::string TempPath(const std::string& name) {
  // Created on the first call and removed at exit; the same name gives the same path again.
  static std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
  return QDir(dir->path()).filePath(QString::fromStdString(name)).toStdString();
}

}  // namespace qm::test
