// SPDX-License-Identifier: Apache-2.0
// Writes the application icon into the files of the desktop's icon theme:
// quellmark-icon-files FOLDER writes FOLDER/SIZExSIZE/apps/quellmark.png for
// every size the theme gets, and FOLDER/scalable/apps/quellmark.svg. The
// pictures come from the same code the window draws its icon with.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

#include "ui/app_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quellmark-icon-files FOLDER\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    const QString path = folder + QStringLiteral("/quellmark.png");
    if (!QDir().mkpath(folder) || !qm::ui::AppIconImage(size).save(path, "PNG")) {
      std::fprintf(stderr, "quellmark-icon-files: cannot write %s\n", qPrintable(path));
      return 3;
    }
  }
  const QString folder = root + QStringLiteral("/scalable/apps");
  QFile svg(folder + QStringLiteral("/quellmark.svg"));
  if (!QDir().mkpath(folder) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      svg.write(qm::ui::AppIconSvg().toUtf8()) < 0 || !svg.flush()) {
    std::fprintf(stderr, "quellmark-icon-files: cannot write %s\n", qPrintable(svg.fileName()));
    return 3;
  }
  return 0;
}
