// The bitmap outputs draw symbols without text on a grey raster of their
// own: every pixel must be what
// painting straight into the 24-bit image with QPainter gives, text or not,
// and a second rendering must give the same image as the first.
#include <gtest/gtest.h>

#include <QPainter>
#include <string>

#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"
#include "output/qt_surface.h"
#include "output/symbol_bitmap.h"

namespace qm {
namespace {

// The symbol painted straight into a white 24-bit image with QPainter.
QImage PaintedDirectly(int32_t dpi, int width, int height, int32_t margin) {
  QImage image = NewBitmap(width, height);
  QPainter painter(&image);
  QtSurface surface(painter);
  RenderTarget target = renderTarget;
  target.graphics = &surface;
  target.originX = margin;
  target.originY = margin;
  target.dpi = dpi;
  RenderActiveSymbol(target);
  return image;
}

TEST(BitmapPaths, PixelsAreThoseOfPaintingWithQt) {
  struct Case {
    int codeType;
    std::u16string data;
    const char16_t* font;
    int fontSize;
  };
  const Case cases[] = {
      {kEan13, u"590123412345", u"Arial", 10},
      {kEan8, u"1234567", u"DejaVu Sans", 14},
      {kEanAddOn5, u"978020137962", u"Arial", 8},
      {kUpcE, u"0425261", u"Arial", 30},
      {kUpcA, u"03600029145", u"Liberation Serif", 12},
      {kCode39, u"CODE 39", u"Arial", 10},
      {kCode128, u"Quellmark 128", u"No Such Font", 18},
      {kCodabar, u"a1234b", u"Arial", 6},
      {kPostnet, u"555551237", u"Arial", 10},
      {kPdf417, u"Text under a PDF417 symbol", u"Arial", 12},
      {kDataMatrix, u"Data Matrix with text", u"DejaVu Sans", 10},
  };
  int compared = 0;
  for (const Case& c : cases) {
    for (int32_t dpi : {96, 300, 600}) {
      for (bool text : {true, false}) {
        SetDefaultSettings();
        linearSettings.showText = text ? 1 : 0;
        linearSettings.codeType = static_cast<int16_t>(c.codeType);
        if (c.codeType <= kPostnet) {
          StoreLinearText(linearSettings, c.data, u"12345");
          SetFontFace(linearSettings.fontFace, c.font);
          linearSettings.fontSize = c.fontSize;
        } else if (c.codeType == kPdf417) {
          StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, c.data);
          pdf417Settings.showText = text ? 1 : 0;
          SetFontFace(pdf417Settings.fontFace, c.font);
        } else {
          StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, c.data);
          dataMatrixSettings.showText = text ? 1 : 0;
          SetFontFace(dataMatrixSettings.fontFace, c.font);
        }
        SymbolBitmap bitmap = RenderSymbolBitmap(dpi);
        SymbolBitmap again = RenderSymbolBitmap(dpi);
        EXPECT_TRUE(bitmap.image == again.image)
            << "a second rendering, type " << c.codeType << " at " << dpi;
        ASSERT_FALSE(bitmap.image.isNull()) << c.codeType << " " << dpi << ": " << bitmap.error;
        EXPECT_EQ(bitmap.image.format(), QImage::Format_RGB888);
        EXPECT_EQ(bitmap.image.dotsPerMeterX(), kBitmapDotsPerMeter);
        const QImage direct =
            PaintedDirectly(dpi, bitmap.image.width(), bitmap.image.height(), bitmap.marginPixels);
        EXPECT_TRUE(bitmap.image == direct)
            << "type " << c.codeType << " at " << dpi << " dpi, text " << text;
        ++compared;
      }
    }
  }
  ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
  ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
  EXPECT_EQ(compared, 66);
}

}  // namespace
}  // namespace qm
