#include "output/symbol_bitmap.h"

#include <QPainter>
#include <cstdlib>

#include "core/render_target.h"
#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/qt_surface.h"

namespace qm {

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t half = std::llabs(denominator) / 2;
  bool negative = (product < 0) != (denominator < 0);
  int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

QImage NewBitmap(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(kBitmapDotsPerMeter);
  image.setDotsPerMeterY(kBitmapDotsPerMeter);
  image.fill(Qt::white);
  return image;
}

namespace {

// The measuring pass needs the extent only, so bars are not filled. Text
// is still drawn: Qt's first drawing of a glyph can differ by a grey level
// from later ones, and the real pass must not depend on what this thread
// drew before. It also learns whether the symbol has text.
class MeasuringSurface : public QtSurface {
 public:
  using QtSurface::QtSurface;
  void FillRectangle(float, float, float, float) override {}
  SizeF MeasureString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                      StringAlignment align) override {
    hasText = true;
    return QtSurface::MeasureString(text, font, layout, align);
  }
  void DrawString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                  StringAlignment align) override {
    hasText = true;
    QtSurface::DrawString(text, font, layout, align);
  }
  void DrawStringAt(std::u16string_view text, const FontSpec& font, float x, float y) override {
    hasText = true;
    QtSurface::DrawStringAt(text, font, x, y);
  }

  bool hasText = false;
};

// Qt fills 32-bit pixels directly and converts every 24-bit span on the
// way. Bars come out the same either way; anti-aliased text can differ by
// a grey level or two, so a symbol with text is still painted in 24 bits.
QImage NewCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(kBitmapDotsPerMeter);
  image.setDotsPerMeterY(kBitmapDotsPerMeter);
  image.fill(Qt::white);
  return image;
}

}  // namespace

SymbolBitmap RenderSymbolBitmap(int32_t resolution) {
  SymbolBitmap result =
      RenderSymbolBitmap(resolution, renderTarget.margin, [](RenderTarget& target) {
        // The outputs share the one target: its extent stays behind for the
        // next output, as the window expects.
        renderTarget.graphics = target.graphics;
        renderTarget.originX = target.originX;
        renderTarget.originY = target.originY;
        int drawn = RenderActiveSymbol(renderTarget);
        renderTarget.graphics = nullptr;
        target.width = renderTarget.width;
        target.height = renderTarget.height;
        target.refusal = renderTarget.refusal;
        return drawn;
      });
  if (result.image.isNull() && result.error.empty()) {
    result.error = std::string("There is no symbol to output: the data cannot be encoded as ") +
                   ActiveSymbologyName() + ".";
  }
  return result;
}

SymbolBitmap RenderSymbolBitmap(int32_t resolution, int32_t margin, const SymbolPainter& paint,
                                RefusalReason* refusal) {
  SymbolBitmap result;
  if (resolution <= 0) {
    result.error = "The resolution must be at least 1 dpi.";
    return result;
  }
  RenderTarget target;
  target.margin = margin;

  // Measuring pass: only the extent is kept.
  bool hasText = false;
  {
    QImage scratch = NewBitmap(1, 1);
    QPainter painter(&scratch);
    MeasuringSurface surface(painter);
    target.graphics = &surface;
    target.originX = 0;
    target.originY = 0;
    renderDpi = resolution;
    int drawn = paint(target);
    target.graphics = nullptr;
    hasText = surface.hasText;
    if (drawn == 0) {
      if (refusal != nullptr) *refusal = target.refusal;
      return result;  // the caller names the symbology
    }
  }

  const int32_t m = MulDiv(margin, resolution, 254);
  const int64_t w = int64_t{target.width} + 2 * int64_t{m};
  const int64_t h = int64_t{target.height} + 2 * int64_t{m};
  if (w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide || w * h * 3 > kMaxBitmapBytes) {
    result.error = "The symbol is too large for an image at " + std::to_string(resolution) +
                   " dpi (" + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels); choose a lower resolution or smaller modules.";
    return result;
  }

  QImage image = hasText ? NewBitmap(static_cast<int>(w), static_cast<int>(h))
                         : NewCanvas(static_cast<int>(w), static_cast<int>(h));
  if (image.isNull()) {
    result.error = "There is not enough memory for the image.";
    return result;
  }
  {
    QPainter painter(&image);
    QtSurface surface(painter);
    target.graphics = &surface;
    target.originX = m;
    target.originY = m;
    renderDpi = resolution;
    paint(target);
    target.graphics = nullptr;
  }
  result.image = hasText ? std::move(image) : image.convertToFormat(QImage::Format_RGB888);
  if (result.image.isNull()) {
    result.error = "There is not enough memory for the image.";
    return result;
  }
  result.marginPixels = m;
  result.symbolWidth = target.width;
  result.symbolHeight = target.height;
  return result;
}

}  // namespace qm
