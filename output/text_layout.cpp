// SPDX-License-Identifier: Apache-2.0
#include "output/text_layout.h"

#include <QTextOption>
#include <algorithm>

namespace qm {

namespace {

// Prepares UTF-16 text for Qt and lays it out in lines. LaidOutText turns line ends into the
// separator QTextLayout breaks at, and LayOutLines then places the lines of a layout built by the
// caller.
Qt::Alignment ToQt(StringAlignment align) {
  switch (align) {
    case StringAlignment::kCenter:
      return Qt::AlignHCenter;
    case StringAlignment::kFar:
      return Qt::AlignRight;
    case StringAlignment::kNear:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString LaidOutText(std::u16string_view text) {
  QString s = ToQString(text);
  // Pairs go first: replacing the line feeds before them would leave a stray carriage return at
  // the end of each such line.
  s.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
  s.replace(QChar(u'\n'), QChar::LineSeparator);
  return s;
}

QSizeF LayOutLines(QTextLayout& layout, double width, StringAlignment align) {
  QTextOption option(ToQt(align));
  option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  double y = 0;
  double widest = 0;
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // Without a width, no wrapping applies and lines end only at separators.
    if (width > 0) line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return {widest, y};
}

}  // namespace qm
