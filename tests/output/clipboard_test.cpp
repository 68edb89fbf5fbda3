// SPDX-License-Identifier: Apache-2.0
// The clipboard copy: the TIFF export's bitmap on the clipboard, and nothing
// else there.
#include "output/clipboard.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QRect>
#include <cmath>
#include <memory>
#include <string>

#include "core/settings.h"
#include "core/text_codec.h"
#include "output/export.h"
#include "output/symbol_bitmap.h"
#include "output/tiff_export.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"

namespace qm {
namespace {

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// The pixels of a 24-bit RGB TIFF as the export writes it.
QImage ReadTiff(const std::string& path) {
  std::unique_ptr<TIFF, TiffCloser> tiff(TIFFOpen(path.c_str(), "r"));
  if (!tiff) return {};
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
  for (uint32_t row = 0; row < height; ++row) {
    if (TIFFReadScanline(tiff.get(), image.scanLine(static_cast<int>(row)), row, 0) < 0) return {};
  }
  return image;
}

// The smallest rectangle holding every dark pixel.
QRect DarkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (test::IsDark(image, x, y)) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultSettings(); }
  void TearDown() override {
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    SetDefaultSettings();
  }

  static void UseDataMatrix(std::u16string_view data) {
    linearSettings.codeType = kDataMatrix;
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, data);
  }

  static QClipboard& Board() { return *QGuiApplication::clipboard(); }
};

TEST_F(Clipboard, HoldsTheTiffExportsPixels) {
  UseDataMatrix(u"123456");
  ASSERT_EQ(CopySymbolToClipboard(300), "");
  QImage copied = Board().image();
  ASSERT_EQ(copied.size(), QSize(94, 94));

  std::string path = test::TempPath("clipboard-same-as.tiff");
  ASSERT_EQ(SaveSymbolTiff(path, 300), "");
  QImage saved = ReadTiff(path);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(Rgb(copied), Rgb(saved));

  // The symbol's ten modules of 5.9 pixels start right after the 12-pixel
  // margin; the two spare modules of the extent and the margin are white.
  EXPECT_EQ(DarkBounds(copied), QRect(12, 12, 59, 59));
  EXPECT_TRUE(test::IsDark(copied, 12, 12));  // the finder's corner
  EXPECT_TRUE(test::IsDark(copied, 70, 70));
}

// The picture states the resolution it was drawn at, so that a program
// that pastes it places it at true size. The off-screen clipboard holds the
// image itself; a desktop clipboard offers it as PNG, TIFF and the like by
// writing it with Qt's image writers, as done here.
TEST_F(Clipboard, OffersStateTheOutputResolution) {
  UseDataMatrix(u"123456");
  for (int dpi : {96, 300, 1200}) {
    SCOPED_TRACE(dpi);
    ASSERT_EQ(CopySymbolToClipboard(dpi), "");
    const QMimeData* offered = Board().mimeData();
    ASSERT_NE(offered, nullptr);
    ASSERT_TRUE(offered->hasImage());
    const QImage held = qvariant_cast<QImage>(offered->imageData());
    EXPECT_EQ(std::lround(held.dotsPerMeterX() * 0.0254), dpi);
    EXPECT_EQ(std::lround(held.dotsPerMeterY() * 0.0254), dpi);
    for (const char* format : {"png", "tiff"}) {
      SCOPED_TRACE(format);
      if (!QImageWriter::supportedImageFormats().contains(format)) {
        ADD_FAILURE() << "Qt has no " << format << " writer here (qt6-image-formats-plugins)";
        continue;
      }
      QByteArray bytes;
      QBuffer buffer(&bytes);
      ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
      ASSERT_TRUE(QImageWriter(&buffer, format).write(held));
      QImage pasted;
      ASSERT_TRUE(pasted.loadFromData(bytes, format));
      EXPECT_EQ(Rgb(pasted), Rgb(held));
      // PNG keeps dots per metre, TIFF dots per inch: both give the dpi.
      EXPECT_EQ(std::lround(pasted.dotsPerMeterX() * 0.0254), dpi);
      EXPECT_EQ(std::lround(pasted.dotsPerMeterY() * 0.0254), dpi);
    }
  }
}

TEST_F(Clipboard, SecondCopyReplacesTheFirstAndAnyText) {
  Board().setText(QStringLiteral("left over from another program"));
  ASSERT_TRUE(Board().mimeData()->hasText());

  linearSettings.codeType = kEan13;
  StoreLinearText(linearSettings, u"590123412345", u"");
  ASSERT_EQ(CopySymbolToClipboard(300), "");
  QImage first = Board().image();
  EXPECT_FALSE(Board().mimeData()->hasText());
  EXPECT_EQ(Rgb(first), Rgb(test::RenderBitmap(300).image));

  UseDataMatrix(u"123456");
  ASSERT_EQ(CopySymbolToClipboard(96), "");
  QImage second = Board().image();
  EXPECT_EQ(second.size(), QSize(30, 30));
  EXPECT_EQ(Rgb(second), Rgb(test::RenderBitmap(96).image));
  EXPECT_FALSE(Board().mimeData()->hasText());
}

TEST_F(Clipboard, OffersTheSymbolAsSvgBesideTheBitmap) {
  UseDataMatrix(u"123456");
  ASSERT_EQ(CopySymbolToClipboard(300), "");
  const QMimeData* offered = Board().mimeData();
  ASSERT_TRUE(offered->hasImage());
  EXPECT_EQ(Rgb(Board().image()), Rgb(test::RenderBitmap(300).image));
  ASSERT_TRUE(offered->hasFormat(QStringLiteral("image/svg+xml")));
  std::string svg;
  ASSERT_EQ(RenderSymbolFile({FileFormat::kSvg}, svg), "");
  EXPECT_EQ(offered->data(QStringLiteral("image/svg+xml")).toStdString(), svg);
}

TEST_F(Clipboard, RefusalLeavesTheClipboardAlone) {
  struct Case {
    const char* what;
    std::u16string_view data;
    int32_t resolution;
  };
  const Case cases[] = {
      {"zero resolution", u"123456", 0},
      {"negative resolution", u"123456", -5},
      {"nothing to draw", u"", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board().setText(QStringLiteral("keep me"));
    UseDataMatrix(c.data);
    EXPECT_NE(CopySymbolToClipboard(c.resolution), "");
    EXPECT_EQ(Board().text(), QStringLiteral("keep me"));
    EXPECT_FALSE(Board().mimeData()->hasImage());
  }
}

}  // namespace
}  // namespace qm
