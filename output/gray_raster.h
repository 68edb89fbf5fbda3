// A symbol without text drawn straight into 8-bit grey pixels, without the
// 2-D graphics library: bars and modules are black fills on white, and
// their edges land on the pixels Qt's non-anti-aliased fill gives them, so
// the image is the one QPainter paints. Used by every bitmap output for
// symbols without text (text still goes through Qt). Nothing here is
// shared between threads.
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

// Fills rectangles into a GrayRaster. Text cannot be drawn here: a call
// for text is noted in `sawText` and draws nothing.
class GrayRasterSurface : public Surface {
 public:
  explicit GrayRasterSurface(GrayRaster* raster) : raster_(raster) {}

  void FillRectangle(float x, float y, float width, float height) override;
  SizeF MeasureString(std::u16string_view, const FontSpec&, const RectF&,
                      StringAlignment) override {
    sawText = true;
    return {};
  }
  void DrawString(std::u16string_view, const FontSpec&, const RectF&, StringAlignment) override {
    sawText = true;
  }
  void DrawStringAt(std::u16string_view, const FontSpec&, float, float) override { sawText = true; }

  bool sawText = false;

 private:
  GrayRaster* raster_;  // null: measuring only
};

enum class RasterOutcome { kDrawn, kHasText, kRefused, kTooLarge };

// The symbol `paint` draws (as RenderSymbolBitmap calls it) on a white
// raster of MeasureBitmap's extent: the margin in pixels on every side,
// widened to the quiet zone the render asked for. kHasText when
// the symbol has text, which this raster cannot draw: use the bitmap then.
// kRefused leaves the renderer's reason in `refusal`; kTooLarge the size
// in `error`.
RasterOutcome RenderSymbolRaster(int32_t resolution, int32_t margin,
                                 const std::function<int(RenderTarget&)>& paint, GrayRaster& raster,
                                 RefusalReason& refusal, std::string& error);

}  // namespace qm
