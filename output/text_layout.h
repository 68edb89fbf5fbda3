// SPDX-License-Identifier: Apache-2.0
// Qt's text layout as every surface that lays out text with it uses it:
// the painter's surface and the vector drawing.
#pragma once

#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <string_view>

#include "core/surface.h"

namespace qm {

QString ToQString(std::u16string_view text);

// The text as Qt's layout breaks it: a line feed, or a carriage return
// with a line feed, ends a line. QTextLayout breaks only at the Unicode
// line separator.
QString LaidOutText(std::u16string_view text);

// Lays the text out in lines no wider than `width` (no limit when width is
// 0 or less), aligned as asked, one under the other from y = 0, and returns
// the block's size, both in the layout's own units.
QSizeF LayOutLines(QTextLayout& layout, double width, StringAlignment align);

}  // namespace qm
