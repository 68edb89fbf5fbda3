// SPDX-License-Identifier: Apache-2.0
// The drawing operations on a QPainter: bars as non-anti-aliased fills,
// text laid out with Qt's text engine.
#pragma once

#include <QFont>
#include <QPainter>

#include "core/surface.h"

namespace qm {

class QtSurface : public Surface {
 public:
  // Text sized in points is scaled by the device's own logical resolution,
  // or by `textDpi` when it is given (printing keeps the 96-dpi look of the
  // bitmaps).
  explicit QtSurface(QPainter& painter, double textDpi = 0);

  void FillRectangle(float x, float y, float width, float height) override;
  SizeF MeasureString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                      StringAlignment align) override;
  void DrawString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                  StringAlignment align) override;
  void DrawStringAt(std::u16string_view text, const FontSpec& font, float x, float y) override;

  // The QFont a FontSpec stands for on this surface; false when its size
  // cannot be drawn (zero, negative or absurdly large).
  bool MakeFont(const FontSpec& fontSpec, QFont& font) const;

 private:
  QPainter& painter_;
  double deviceDpi_;
  double textDpi_;
};

}  // namespace qm
