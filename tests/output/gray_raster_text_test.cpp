// SPDX-License-Identifier: Apache-2.0
// Symbols with text on the grey raster, the text from the text engine.
// The engine's glyphs are FreeType's, not Qt's, so the text pixels are not
// compared with Qt's: what must stay exactly as Qt drew it is every bar
// and module (the symbol drawn with its text measured but not inked is the
// same image on both paths) and the extent of the whole image, which the
// text's measured size decides. The text itself must be there, only
// darkening, about as much ink as Qt's, and a reader must still read the
// bars beside it.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"
#include "output/gray_raster.h"
#include "output/qt_image.h"
#include "output/symbol_bitmap.h"
#include "tests/support/decoders.h"
#include "tests/support/qt_bitmap.h"

namespace qm {
namespace {

// Passes the renderer's calls on, text measured but never drawn.
class NoInk : public Surface {
 public:
  explicit NoInk(Surface* inner) : inner_(inner) {}
  void FillRectangle(float x, float y, float w, float h) override {
    inner_->FillRectangle(x, y, w, h);
  }
  SizeF MeasureString(std::u16string_view t, const FontSpec& f, const RectF& l,
                      StringAlignment a) override {
    return inner_->MeasureString(t, f, l, a);
  }
  void DrawString(std::u16string_view, const FontSpec&, const RectF&, StringAlignment) override {}
  void DrawStringAt(std::u16string_view, const FontSpec&, float, float) override {}

 private:
  Surface* inner_;
};

int PaintActive(RenderTarget& target) { return RenderActiveSymbol(target); }

int PaintWithoutInk(RenderTarget& target) {
  NoInk surface(target.graphics);
  Surface* own = target.graphics;
  target.graphics = &surface;
  const int drawn = RenderActiveSymbol(target);
  target.graphics = own;
  return drawn;
}

std::vector<uint8_t> QtGrey(const QImage& image) { return test::GreyPixels(image); }

// Pixels darker than mid-grey where the blank symbol is white.
int64_t TextInk(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& blank) {
  int64_t ink = 0;
  for (size_t i = 0; i < drawn.size() && i < blank.size(); ++i) {
    if (blank[i] == 255 && drawn[i] < 128) ++ink;
  }
  return ink;
}

void Select(int codeType, const std::u16string& data, const char16_t* font, int size) {
  SetDefaultSettings();
  linearSettings.showText = 1;
  linearSettings.codeType = static_cast<int16_t>(codeType);
  if (codeType <= kPostnet) {
    StoreLinearText(linearSettings, data, u"12345");
    SetFontFace(linearSettings.fontFace, font);
    linearSettings.fontSize = size;
  } else if (codeType == kPdf417) {
    StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, data);
    pdf417Settings.showText = 1;
    SetFontFace(pdf417Settings.fontFace, font);
  } else {
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, data);
    dataMatrixSettings.showText = 1;
    SetFontFace(dataMatrixSettings.fontFace, font);
  }
}

TEST(GrayRasterText, BarsAndExtentsAreQtsAndTheTextIsThere) {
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
      {kCode128, u"Quellmark 128 with a longer line of text", u"No Such Font", 18},
      {kCodabar, u"a1234b", u"Arial", 6},
      {kPdf417, u"Text under a PDF417 symbol, long enough to wrap once or twice", u"Arial", 12},
      {kDataMatrix, u"Data Matrix with text", u"DejaVu Sans", 10},
  };
  int compared = 0;
  for (const Case& c : cases) {
    for (int32_t dpi : {96, 300, 600}) {
      Select(c.codeType, c.data, c.font, c.fontSize);
      const std::string where =
          "type " + std::to_string(c.codeType) + " at " + std::to_string(dpi) + " dpi";
      const test::QtBitmap qt = test::PaintWithQt(dpi, 10, PaintActive);
      const test::QtBitmap qtBlank = test::PaintWithQt(dpi, 10, PaintWithoutInk);
      ASSERT_FALSE(qt.image.isNull()) << where;
      GrayRaster ours, oursBlank;
      RefusalReason refusal;
      std::string error;
      ASSERT_EQ(RenderSymbolRaster(dpi, 10, PaintActive, ours, refusal, error, RasterText::kDraw),
                RasterOutcome::kDrawn)
          << where;
      ASSERT_EQ(RenderSymbolRaster(dpi, 10, PaintWithoutInk, oursBlank, refusal, error,
                                   RasterText::kDraw),
                RasterOutcome::kDrawn)
          << where;
      // The extent the measured text gives is Qt's, to the pixel.
      EXPECT_EQ(ours.width, qt.image.width()) << where;
      EXPECT_EQ(ours.height, qt.image.height()) << where;
      EXPECT_EQ(ours.margins.left, qt.marginPixels) << where;
      EXPECT_EQ(ours.width - ours.margins.left - ours.margins.right, qt.symbolWidth) << where;
      EXPECT_EQ(ours.height - ours.margins.top - ours.margins.bottom, qt.symbolHeight) << where;
      // Every bar and module is where Qt put it.
      EXPECT_EQ(oursBlank.pixels, QtGrey(qtBlank.image)) << where;
      // The text only darkens, and is there.
      ASSERT_EQ(ours.pixels.size(), oursBlank.pixels.size());
      bool lighter = false;
      for (size_t i = 0; i < ours.pixels.size(); ++i)
        lighter |= ours.pixels[i] > oursBlank.pixels[i];
      EXPECT_FALSE(lighter) << where;
      const int64_t ink = TextInk(ours.pixels, oursBlank.pixels);
      const int64_t qtInk = TextInk(QtGrey(qt.image), QtGrey(qtBlank.image));
      EXPECT_GT(qtInk, 0) << where;
      EXPECT_GT(ink, qtInk * 6 / 10) << where;
      EXPECT_LT(ink, qtInk * 14 / 10 + 4) << where;
      ++compared;
    }
  }
  ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
  ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
  EXPECT_EQ(compared, 30);
}

TEST(GrayRasterText, AnEan13WithItsDigitsIsRead) {
  for (int32_t dpi : {150, 300}) {
    Select(kEan13, u"590123412345", u"Arial", 10);
    GrayRaster raster;
    RefusalReason refusal;
    std::string error;
    ASSERT_EQ(RenderSymbolRaster(dpi, 10, PaintActive, raster, refusal, error, RasterText::kDraw),
              RasterOutcome::kDrawn);
    const QImage image = RasterImage(raster);
    const auto read = test::DecodeZxing(image, ZXing::BarcodeFormat::EAN13);
    ASSERT_TRUE(read.has_value()) << dpi;
    EXPECT_EQ(read->text, "5901234123457");
  }
}

TEST(GrayRasterText, TextIsStillLeftToTheBitmapUnlessAsked) {
  Select(kEan13, u"590123412345", u"Arial", 10);
  GrayRaster raster;
  RefusalReason refusal;
  std::string error;
  EXPECT_EQ(RenderSymbolRaster(300, 10, PaintActive, raster, refusal, error),
            RasterOutcome::kHasText);
}

}  // namespace
}  // namespace qm
