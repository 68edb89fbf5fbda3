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

namespace qm {

struct GrayRaster {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // row by row, 0 black, 255 white
  PixelMargins margins;         // white around the symbol
  const uint8_t* Row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// Fills rectangles into a GrayRaster. Text is measured and drawn by the
// text engine (text/text.h, gray_raster_text.cpp) with the figures Qt gives
// the bitmaps when `drawText` is set; otherwise a call for text is noted in
// `sawText` and draws nothing.
class GrayRasterSurface : public Surface {
 public:
  explicit GrayRasterSurface(GrayRaster* raster) : raster_(raster) {}

  void FillRectangle(float x, float y, float width, float height) override;
  SizeF MeasureString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                      StringAlignment align) override;
  void DrawString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                  StringAlignment align) override;
  void DrawStringAt(std::u16string_view text, const FontSpec& font, float x, float y) override;

  bool drawText = false;
  bool sawText = false;

 private:
  GrayRaster* raster_;  // null: measuring only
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
                                 RasterText text = RasterText::kLeaveToBitmap);

}  // namespace qm
