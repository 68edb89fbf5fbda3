// SPDX-License-Identifier: Apache-2.0
// A symbol without text drawn straight into 8-bit grey pixels, without the
// 2-D graphics library: bars and modules are black fills on white, and
// their edges land on the pixels Qt's non-anti-aliased fill gives them, so
// the image is the one QPainter paints. Used by every bitmap output for
// symbols without text; text, when asked for, comes from the text engine
// laid out as Qt lays it out. Nothing here is shared between threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/output_geometry.h"
#include "core/render_target.h"
#include "core/surface.h"
#include "formats/raster.h"

namespace qm {

// Fills rectangles into a GrayRaster. Text is measured and drawn by the
// text engine (text/text.h, gray_raster_text.cpp) with the figures Qt gives
// the bitmaps when `drawText` is set; otherwise a call for text is noted in
// `sawText` and draws nothing.
//
// A fill is drawn at once, unless GatherFills() was called: then the fills
// are only noted, and DrawGatheredFills() draws them all into a raster whose
// pixels need not be white yet. The rows between two fill edges are the
// same, so each such band is drawn in one row and copied to the others,
// and the raster's rowSource tells the writers which rows are shared (one
// memset a bar a band, not one a bar a row, and no comparing of rows
// later). Drawing other than fills (text) calls BeforeOtherDrawing() before
// it touches the pixels.
class GrayRasterSurface : public Surface {
 public:
  explicit GrayRasterSurface(GrayRaster* raster) : raster_(raster) {}

  void GatherFills() { gather_ = true; }
  // Draws what was gathered (nothing when nothing was); later fills are
  // drawn at once.
  void DrawGatheredFills();
  // The gathered fills drawn, and the rows no longer known to be shared.
  void BeforeOtherDrawing() {
    DrawGatheredFills();
    if (raster_ != nullptr) raster_->rowSource.clear();
  }

  void FillRectangle(float x, float y, float width, float height) override;
  SizeF MeasureString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                      StringAlignment align) override;
  void DrawString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                  StringAlignment align) override;
  void DrawStringAt(std::u16string_view text, const FontSpec& font, float x, float y) override;

  bool drawText = false;
  bool sawText = false;

 private:
  // A fill in pixels: columns [x1, x2), rows [y1, y2), inside the raster.
  struct PixelRect {
    int32_t x1, x2, y1, y2;
  };
  GrayRaster* raster_;  // null: measuring only
  bool gather_ = false;
  std::vector<PixelRect> gathered_;
};

enum class RasterOutcome { kDrawn, kHasText, kRefused, kTooLarge };
// Whether RenderSymbolRaster draws a symbol's text or leaves such a symbol
// to the bitmap (kHasText).
enum class RasterText { kLeaveToBitmap, kDraw };

// The symbol `paint` draws (as RenderSymbolBitmap calls it) on a white
// raster of MeasureBitmap's extent: the margin in pixels on every side,
// widened to the quiet zone the render asked for. kHasText when
// the symbol has text and `text` leaves it to the bitmap.
// kRefused leaves the renderer's reason in `refusal`; kTooLarge the size
// in `error`.
RasterOutcome RenderSymbolRaster(int32_t resolution, int32_t margin,
                                 const std::function<int(RenderTarget&)>& paint, GrayRaster& raster,
                                 RefusalReason& refusal, std::string& error,
                                 RasterText text = RasterText::kLeaveToBitmap,
                                 OutputSettings* drawnWith = nullptr);

}  // namespace qm
