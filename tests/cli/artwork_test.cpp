// SPDX-License-Identifier: Apache-2.0
// The artwork options through the one engine: rotation, colours, margins
// and sizes in printer dots, set by name as the command line, the batch and
// the library set them, and checked in each format's own terms.
#include "output/artwork.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QRegularExpression>
#include <QTransform>
#include <string>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "engine/records.h"
#include "output/export.h"
#include "output/qt_image.h"
#include "output/symbol_bitmap.h"
#include "tests/support/decoders.h"

namespace qm {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// The records of a symbol set by option names, or the reason they are not.
std::string Prepare(const Options& options, SymbolRecords& records, int dpi = 300) {
  CliRequest request;
  for (const auto& [name, value] : options) {
    std::string error = SetSymbolOption(request, name, value);
    if (!error.empty()) return error;
  }
  request.resolution = dpi;
  CliResult applied = ApplyRequestToRecords(request, records);
  return applied.message;
}

std::string File(const Options& options, FileFormat format, int dpi, std::string& bytes) {
  SymbolRecords records;
  std::string error = Prepare(options, records, dpi);
  if (!error.empty()) return error;
  ExportOptions file;
  file.format = format;
  file.dpi = dpi;
  RefusalReason refusal;
  error = RenderSymbolFile(
      file, 10, [&records](RenderTarget& t) { return RenderSymbol(t, records.Settings()); }, bytes,
      &refusal);
  if (refusal.kind != Refusal::kNone) return RefusalMessage(refusal, records.linear.codeType, dpi);
  return error;
}

SymbolBitmap Bitmap(const Options& options, int dpi = 300) {
  SymbolRecords records;
  EXPECT_EQ(Prepare(options, records, dpi), "");
  return RenderSymbolBitmap(
      dpi, 10, [&records](RenderTarget& t) { return RenderSymbol(t, records.Settings()); });
}

QImage Png(const std::string& bytes) {
  QImage image;
  image.loadFromData(QByteArray(bytes.data(), static_cast<int>(bytes.size())), "PNG");
  return image;
}

const Options kEan{{"type", "ean13"}, {"data", "400638133393"}};
const Options kQr{{"type", "qrcode"}, {"data", "ARTWORK 42"}};

Options With(Options base, const Options& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Turned rasters are the upright one turned by Qt, pixel for pixel, and
// still read (after turning back, as zxing reads upright).
TEST(Artwork, RotatedRastersAreTheUprightOneTurned) {
  for (const Options& symbol : {kEan, kQr}) {
    const QImage upright =
        RasterImage(Bitmap(symbol).raster).convertToFormat(QImage::Format_Grayscale8);
    for (int degrees : {90, 180, 270}) {
      SCOPED_TRACE(degrees);
      const SymbolBitmap turned = Bitmap(With(symbol, {{"rotate", std::to_string(degrees)}}));
      ASSERT_TRUE(turned.ok()) << turned.error;
      const QImage ours = RasterImage(turned.raster).convertToFormat(QImage::Format_Grayscale8);
      const QImage qt = upright.transformed(QTransform().rotate(degrees));
      EXPECT_EQ(ours.size(), qt.size());
      EXPECT_TRUE(ours == qt);
      const QImage back = ours.transformed(QTransform().rotate(-degrees));
      const auto format =
          symbol == kEan ? ZXing::BarcodeFormat::EAN13 : ZXing::BarcodeFormat::QRCode;
      auto read = test::DecodeZxing(back, format);
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(read->text, symbol == kEan ? "4006381333931" : "ARTWORK 42");
    }
  }
}

struct Rect {
  std::string x, y, w, h;
  bool operator==(const Rect&) const = default;
};

std::vector<Rect> Rects(const std::string& svg) {
  std::vector<Rect> rects;
  QRegularExpression re(R"re(<rect x="([^"]+)" y="([^"]+)" width="([^"]+)" height="([^"]+)"/>)re");
  auto it = re.globalMatch(QString::fromStdString(svg));
  while (it.hasNext()) {
    auto m = it.next();
    rects.push_back({m.captured(1).toStdString(), m.captured(2).toStdString(),
                     m.captured(3).toStdString(), m.captured(4).toStdString()});
  }
  return rects;
}

// The turned SVG holds the upright rectangles, figure for figure, under a
// transform that maps the upright page onto the swapped one.
TEST(Artwork, RotatedSvgIsTheUprightOneUnderATransform) {
  std::string upright, turned;
  ASSERT_EQ(File(kEan, FileFormat::kSvg, 300, upright), "");
  ASSERT_EQ(File(With(kEan, {{"rotate", "90"}}), FileFormat::kSvg, 300, turned), "");
  EXPECT_FALSE(Rects(upright).empty());
  EXPECT_EQ(Rects(upright), Rects(turned));
  QRegularExpression box(R"re(viewBox="0 0 (\d+) (\d+)")re");
  auto a = box.match(QString::fromStdString(upright));
  auto b = box.match(QString::fromStdString(turned));
  ASSERT_TRUE(a.hasMatch() && b.hasMatch());
  EXPECT_EQ(a.captured(1), b.captured(2));
  EXPECT_EQ(a.captured(2), b.captured(1));
  EXPECT_NE(turned.find("<g transform=\"matrix(0 1 -1 0 " + b.captured(1).toStdString() + " 0)\">"),
            std::string::npos);
  std::string pdf, eps;
  ASSERT_EQ(File(With(kEan, {{"rotate", "270"}}), FileFormat::kPdf, 300, pdf), "");
  ASSERT_EQ(File(With(kEan, {{"rotate", "270"}}), FileFormat::kEps, 300, eps), "");
  EXPECT_NE(eps.find(" rotate\n"), std::string::npos);
  EXPECT_NE(eps.find("0 " + a.captured(1).toStdString() + " translate 270 rotate"),
            std::string::npos);
}

// Colours: the PNG is the grey symbol in two colours, read after its
// conversion to grey; a transparent PNG has alpha 0 in its margin and full
// alpha on its bars; the vector files have no background.
TEST(Artwork, ColoursAndTransparentBackgrounds) {
  std::string bytes;
  ASSERT_EQ(File(With(kQr, {{"fg", "1a3c7f"}, {"bg", "fff4d0"}}), FileFormat::kPng, 300, bytes),
            "");
  QImage coloured = Png(bytes);
  ASSERT_FALSE(coloured.isNull());
  EXPECT_EQ(coloured.pixel(0, 0), qRgb(0xff, 0xf4, 0xd0));
  EXPECT_TRUE(coloured.allGray() == false);
  auto read = test::DecodeZxing(coloured.convertToFormat(QImage::Format_Grayscale8),
                                ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, "ARTWORK 42");

  ASSERT_EQ(File(With(kQr, {{"fg", "1a3c7f"}, {"bg", "none"}}), FileFormat::kPng, 300, bytes), "");
  QImage clear = Png(bytes);
  ASSERT_TRUE(clear.hasAlphaChannel());
  EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0);
  const SymbolBitmap grey = Bitmap(kQr);
  const int m = grey.raster.margins.left;
  EXPECT_EQ(clear.pixel(m, m), qRgba(0x1a, 0x3c, 0x7f, 255));  // the finder's corner

  std::string svg, pdf, eps;
  const Options none = With(kEan, {{"bg", "none"}, {"fg", "003300"}});
  ASSERT_EQ(File(none, FileFormat::kSvg, 300, svg), "");
  EXPECT_EQ(svg.find("<rect width="), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#003300\""), std::string::npos);
  ASSERT_EQ(File(none, FileFormat::kEps, 300, eps), "");
  EXPECT_EQ(eps.find("setgray 0 0"), std::string::npos);
  EXPECT_NE(eps.find("0 0.2 0 setrgbcolor"), std::string::npos);
  // CMYK for the print files.
  ASSERT_EQ(File(With(kEan, {{"cmyk", "100,60,0,20"}}), FileFormat::kEps, 300, eps), "");
  EXPECT_NE(eps.find("1 0.6 0 0.2 setcmykcolor"), std::string::npos);
  // TIFF is opaque: a transparent one is refused with the reason.
  EXPECT_NE(File(With(kEan, {{"bg", "none"}}), FileFormat::kTiff, 300, bytes).find("alpha channel"),
            std::string::npos);
}

// Pairs of colours a scanner cannot read are refused with the reason;
// inverted symbols only for the matrix types.
TEST(Artwork, ContrastRefusals) {
  struct Case {
    Options options;
    const char* refusal;  // a part of the reason, or "" when drawn
  };
  const Case cases[] = {
      {With(kEan, {{"fg", "000000"}, {"bg", "ffffff"}}), ""},
      {With(kEan, {{"fg", "1a3c7f"}, {"bg", "fff4d0"}}), ""},
      {With(kEan, {{"fg", "808080"}, {"bg", "ffffff"}}), ""},                // Y 0.22: 78 %
      {With(kEan, {{"fg", "d0d0d0"}, {"bg", "ffffff"}}), "below the 40 %"},  // Y 0.63
      {With(kEan, {{"fg", "ff0000"}, {"bg", "ffffff"}}), ""},                // Y 0.21
      {With(kEan, {{"fg", "00ff00"}, {"bg", "ffffff"}}), "below the 40 %"},  // Y 0.72
      {With(kEan, {{"fg", "000080"}, {"bg", "000000"}}), "lighter than the background"},
      {With(kEan, {{"fg", "ffffff"}, {"bg", "000000"}}), "lighter than the background"},
      {With(kEan, {{"fg", "202020"}, {"bg", "404040"}}), "below the 40 %"},
      {With(kEan, {{"invert", "yes"}}), "read only as QR Code"},
      {With(kQr, {{"invert", "yes"}}), ""},
      {With(kQr, {{"invert", "yes"}, {"fg", "000000"}, {"bg", "808080"}}), "darker than"},
      {With(kQr, {{"invert", "yes"}, {"bg", "none"}}), "needs its dark background"},
      {With(kQr, {{"fg", "000000"}, {"bg", "none"}}), ""},
  };
  for (const Case& c : cases) {
    SymbolRecords records;
    const std::string error = Prepare(c.options, records);
    SCOPED_TRACE(c.options.back().first + "=" + c.options.back().second + ": " + error);
    if (*c.refusal == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.refusal), std::string::npos);
    }
  }
  // The inverted QR Code is light on dark and reads once inverted back.
  const SymbolBitmap inverted = Bitmap(With(kQr, {{"invert", "yes"}}));
  std::string bytes;
  ASSERT_EQ(File(With(kQr, {{"invert", "yes"}}), FileFormat::kPng, 300, bytes), "");
  QImage light = Png(bytes).convertToFormat(QImage::Format_Grayscale8);
  EXPECT_EQ(qGray(light.pixel(0, 0)), 0);
  light.invertPixels();
  auto read = test::DecodeZxing(light, ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, "ARTWORK 42");
}

// The narrowest dark run of a row through the middle of the raster.
int NarrowestBar(const GrayRaster& raster) {
  const uint8_t* row = raster.Row(raster.margins.top + 5);
  int best = raster.width, run = 0;
  for (int32_t x = 0; x <= raster.width; ++x) {
    if (x < raster.width && row[x] < 128) {
      ++run;
    } else if (run > 0) {
      best = std::min(best, run);
      run = 0;
    }
  }
  return best;
}

TEST(Artwork, ModuleDotsAndFitWidthInWholeDots) {
  const Options code128{{"type", "code128"}, {"data", "LABEL 2026"}, {"no-text", "yes"}};
  for (int dpi : {203, 300, 600}) {
    for (int dots : {1, 2, 3, 5}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(dots) + " dots");
      const SymbolBitmap b = Bitmap(With(code128, {{"module-dots", std::to_string(dots)}}), dpi);
      ASSERT_TRUE(b.ok()) << b.error;
      EXPECT_EQ(NarrowestBar(b.raster), dots);
      // Code 128 is 11 modules a character: the symbol's width is whole X.
      EXPECT_EQ(b.symbolWidth % dots, 0);
    }
    for (const char* width : {"25", "40", "61.5"}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi in " + width + " mm");
      const SymbolBitmap fit = Bitmap(With(code128, {{"fit-width", width}}), dpi);
      ASSERT_TRUE(fit.ok()) << fit.error;
      const int box = static_cast<int>(std::stod(width) / 25.4 * dpi);
      EXPECT_LE(fit.raster.width, box);
      const int x = NarrowestBar(fit.raster);
      const SymbolBitmap larger =
          Bitmap(With(code128, {{"module-dots", std::to_string(x + 1)}}), dpi);
      EXPECT_GT(larger.raster.width, box);
      // Turned a quarter, the fitted width is the upright height.
      const SymbolBitmap turned =
          Bitmap(With(code128, {{"fit-width", width}, {"rotate", "90"}}), dpi);
      EXPECT_LE(turned.raster.width, box);
    }
  }
  SymbolRecords records;
  EXPECT_EQ(Prepare(With(kEan, {{"fit-width", "20"}}), records), "");
  std::string bytes;
  const std::string why = File(With(kEan, {{"fit-width", "20"}}), FileFormat::kPng, 300, bytes);
  EXPECT_NE(why.find("does not fit 20.000 mm"), std::string::npos) << why;
  EXPECT_NE(why.find("0.339 mm"), std::string::npos) << why;  // EAN's least, 0.27 mm: 4 dots
}

TEST(Artwork, MarginsPerSideAndBarHeightInX) {
  const SymbolBitmap none = Bitmap(With(kQr, {{"margin", "0"}}));
  EXPECT_EQ(none.raster.width, none.symbolWidth);
  const SymbolBitmap sides =
      Bitmap(With(kQr, {{"margin", "0"}, {"margin-left", "3"}, {"margin-bottom", "0.5"}}));
  EXPECT_EQ(sides.raster.margins.left, 35);  // 3 mm at 300 dpi
  EXPECT_EQ(sides.raster.margins.right, 0);
  EXPECT_EQ(sides.raster.margins.top, 0);
  EXPECT_EQ(sides.raster.margins.bottom, 6);
  // Quiet zones stay on top of a zero margin.
  const SymbolBitmap quiet = Bitmap(With(kQr, {{"margin", "0"}, {"quiet-zones", "yes"}}));
  EXPECT_GT(quiet.raster.margins.left, 0);
  std::string svg;
  ASSERT_EQ(File(With(kQr, {{"margin", "0"}}), FileFormat::kSvg, 300, svg), "");
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\""), std::string::npos);
  // 40 X at 3 dots: 120 dots of bar.
  const Options code128{{"type", "code128"}, {"data", "HX"}, {"no-text", "yes"}, {"margin", "0"}};
  const SymbolBitmap tall = Bitmap(With(code128, {{"module-dots", "3"}, {"height-x", "40"}}), 300);
  EXPECT_NEAR(tall.raster.height, 120, 1);
}

TEST(Artwork, OptionValuesRefused) {
  SymbolRecords records;
  for (const Options& bad :
       {With(kEan, {{"rotate", "45"}}), With(kEan, {{"fg", "12345"}}),
        With(kEan, {{"bg", "nonee"}}), With(kEan, {{"cmyk", "1,2,3"}}),
        With(kEan, {{"cmyk", "1,2,3,101"}}), With(kEan, {{"margin", "-1"}}),
        With(kEan, {{"module-dots", "0"}}), With(kEan, {{"fit-width", "0"}}),
        With(kQr, {{"height-x", "20"}}), With(kEan, {{"module-dots", "3"}, {"fit-width", "30"}})}) {
    SCOPED_TRACE(bad.back().first + "=" + bad.back().second);
    EXPECT_NE(Prepare(bad, records), "");
  }
}

}  // namespace
}  // namespace qm
