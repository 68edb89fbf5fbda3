// SPDX-License-Identifier: Apache-2.0
// The program's bitmaps as Qt images, for the tests that look at pixels
// with Qt: the engine's own (RenderSymbolBitmap's grey raster) and, for
// comparisons, the same symbol painted by Qt itself on a QImage, text laid
// out by Qt, as the program drew it before the engine had text of its own.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "output/symbol_bitmap.h"

namespace qm::test {

struct QtBitmap {
  QImage image;  // null when nothing was drawn
  std::string error;
  int32_t marginPixels = 0;
  int32_t symbolWidth = 0;
  int32_t symbolHeight = 0;
};

// RenderSymbolBitmap, as an image.
QtBitmap RenderBitmap(int32_t resolution);
QtBitmap RenderBitmap(int32_t resolution, int32_t margin, const SymbolPainter& paint,
                      RefusalReason* refusal = nullptr);

// The same extent painted with QPainter through QtSurface.
QtBitmap PaintWithQt(int32_t resolution, int32_t margin, const SymbolPainter& paint);

}  // namespace qm::test
