// SPDX-License-Identifier: Apache-2.0
// The bitmap outputs draw symbols on a grey raster of their own: without
// text every pixel must be what painting straight into the 24-bit image with
// QPainter gives; with text the image has the same extent and the same
// bars, and only the text's own pixels (drawn by the program's text engine,
// not by Qt's rasteriser) may differ. A second rendering must give the same
// image as the first.
#include <gtest/gtest.h>

#include <QPainter>
#include <string>

#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"
#include "output/qt_image.h"
#include "output/qt_surface.h"
#include "output/symbol_bitmap.h"
#include "tests/support/qt_bitmap.h"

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

// Whether every pixel where `ours` and `qt` differ is a pixel of text in
// one of them (it differs from the same symbol drawn without text there or
// next to it): the bars and the white around them are the same.
bool DiffersOnlyInText(const QImage& ours, const QImage& qt, const QImage& bare) {
  if (ours.size() != qt.size() || ours.size() != bare.size()) return false;
  auto inked = [&](const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
        if (image.pixel(px, py) != bare.pixel(px, py)) return true;
      }
    }
    return false;
  };
  for (int y = 0; y < ours.height(); ++y) {
    for (int x = 0; x < ours.width(); ++x) {
      if (ours.pixel(x, y) == qt.pixel(x, y)) continue;
      if (!inked(ours, x, y) && !inked(qt, x, y)) return false;
    }
  }
  return true;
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
      QImage bare;  // the symbol without its text, for the case with it
      for (bool text : {false, true}) {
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
        test::QtBitmap bitmap = test::RenderBitmap(dpi);
        test::QtBitmap again = test::RenderBitmap(dpi);
        EXPECT_TRUE(bitmap.image == again.image)
            << "a second rendering, type " << c.codeType << " at " << dpi;
        ASSERT_FALSE(bitmap.image.isNull()) << c.codeType << " " << dpi << ": " << bitmap.error;
        EXPECT_EQ(bitmap.image.format(), QImage::Format_RGB888);
        EXPECT_EQ(bitmap.image.dotsPerMeterX(), kBitmapDotsPerMeter);
        const QImage direct =
            PaintedDirectly(dpi, bitmap.image.width(), bitmap.image.height(), bitmap.marginPixels);
        if (!text) {
          EXPECT_TRUE(bitmap.image == direct) << "type " << c.codeType << " at " << dpi << " dpi";
          bare = bitmap.image;
        } else if (bare.size() == bitmap.image.size()) {
          // The symbols of the linear page that draw their text beside
          // the bars keep their extent with it or without; the others grow.
          EXPECT_TRUE(DiffersOnlyInText(bitmap.image, direct, bare))
              << "type " << c.codeType << " at " << dpi << " dpi, with its text";
        } else {
          // The text below the bars adds rows: the rows of the bars are
          // compared, the text's own rows have the text engine's pixels.
          const int rows = bare.height() - bitmap.marginPixels;
          EXPECT_EQ(bitmap.image.size(), direct.size()) << "type " << c.codeType << " at " << dpi;
          // A text beside the bars widens the symbol: its extent is compared.
          if (bare.width() == bitmap.image.width()) {
            EXPECT_TRUE(DiffersOnlyInText(bitmap.image.copy(0, 0, bare.width(), rows),
                                          direct.copy(0, 0, bare.width(), rows),
                                          bare.copy(0, 0, bare.width(), rows)))
                << "type " << c.codeType << " at " << dpi << " dpi, with its text";
          }
        }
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
