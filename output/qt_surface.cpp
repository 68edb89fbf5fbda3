// SPDX-License-Identifier: Apache-2.0
#include "output/qt_surface.h"

#include <QPaintDevice>
#include <QString>
#include <QTextLayout>
#include <cmath>

#include "output/text_layout.h"

namespace qm {

namespace {

// Text larger than this many device pixels per em is not laid out: nothing
// a person types would ask for it, and it would only cost time and memory.
constexpr double kMaxPixelEm = 20000.0;

// Lays the text out in lines no wider than `width` (no limit when width is
// 0 or less) and returns the size of the block.
SizeF Layout(QTextLayout& layout, float width, StringAlignment align) {
  const QSizeF size = LayOutLines(layout, width, align);
  return {static_cast<float>(size.width()), static_cast<float>(size.height())};
}

}  // namespace

QtSurface::QtSurface(QPainter& painter, double textDpi)
    : painter_(painter),
      deviceDpi_(painter.device() ? painter.device()->logicalDpiY() : 96),
      textDpi_(textDpi > 0 ? textDpi : deviceDpi_) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setPen(Qt::black);
}

bool QtSurface::MakeFont(const FontSpec& fontSpec, QFont& font) const {
  double pixelEm = static_cast<double>(fontSpec.emPoints) * textDpi_ / 72.0;
  if (!(pixelEm > 0) || pixelEm > kMaxPixelEm || deviceDpi_ <= 0) return false;
  font = QFont(ToQString(fontSpec.family));
  // A family that is not installed falls back to the sans-serif family.
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(pixelEm * 72.0 / deviceDpi_);
  return true;
}

void QtSurface::FillRectangle(float x, float y, float width, float height) {
  if (!(width > 0) || !(height > 0)) return;
  painter_.fillRect(QRectF(x, y, width, height), Qt::black);
}

SizeF QtSurface::MeasureString(std::u16string_view text, const FontSpec& fontSpec,
                               const RectF& layout, StringAlignment align) {
  QFont font;
  if (!MakeFont(fontSpec, font)) return {};
  QTextLayout textLayout(LaidOutText(text), font, painter_.device());
  return Layout(textLayout, layout.width, align);
}

void QtSurface::DrawString(std::u16string_view text, const FontSpec& fontSpec, const RectF& layout,
                           StringAlignment align) {
  QFont font;
  if (!MakeFont(fontSpec, font)) return;
  QTextLayout textLayout(LaidOutText(text), font, painter_.device());
  Layout(textLayout, layout.width, align);
  painter_.setPen(Qt::black);
  textLayout.draw(&painter_, QPointF(layout.x, layout.y));
}

void QtSurface::DrawStringAt(std::u16string_view text, const FontSpec& fontSpec, float x, float y) {
  QFont font;
  if (!MakeFont(fontSpec, font)) return;
  QTextLayout textLayout(LaidOutText(text), font, painter_.device());
  Layout(textLayout, 0, StringAlignment::kNear);
  painter_.setPen(Qt::black);
  textLayout.draw(&painter_, QPointF(x, y));
}

}  // namespace qm
