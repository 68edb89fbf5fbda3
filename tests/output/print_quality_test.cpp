// SPDX-License-Identifier: Apache-2.0
// Quiet zones, whole printer dots, bar width reduction and bearer bars, as
// the images of the clipboard and the files come out: measured from the
// pixels and read back by the decoders.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/symbology.h"
#include "output/symbol_bitmap.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"
#include "tests/support/select.h"

namespace qm {
namespace {

using ZXing::BarcodeFormat;

struct Symbol {
  int codeType;
  std::u16string data;
  std::u16string addOn = u"";
};

void Select(const Symbol& s) {
  test::SelectSymbol(s.codeType, s.data, s.addOn);
  linearSettings.moduleWidth = 33;
  linearSettings.showText = 0;
}

// The image inside a black frame `thickness` pixels wide, as artwork
// printed right up to the label's edge would surround it.
QImage Framed(const QImage& image, int thickness) {
  QImage framed(image.width() + 2 * thickness, image.height() + 2 * thickness,
                QImage::Format_RGB888);
  framed.fill(Qt::black);
  QPainter painter(&framed);
  painter.drawImage(thickness, thickness, image);
  return framed;
}

// Runs of equal colour along row `y` between the first and the last dark
// pixel: bars and spaces alternately, starting with a bar.
std::vector<int> Runs(const QImage& image, int y) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (test::IsDark(image, x, y)) {
      if (first < 0) first = x;
      last = x;
    }
  }
  std::vector<int> runs;
  if (first < 0) return runs;
  bool dark = true;
  int length = 0;
  for (int x = first; x <= last; ++x) {
    if (test::IsDark(image, x, y) == dark) {
      ++length;
    } else {
      runs.push_back(length);
      dark = !dark;
      length = 1;
    }
  }
  runs.push_back(length);
  return runs;
}

int FirstDarkColumn(const QImage& image) {
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (test::IsDark(image, x, y)) return x;
    }
  }
  return -1;
}

int LastDarkColumn(const QImage& image) {
  for (int x = image.width() - 1; x >= 0; --x) {
    for (int y = 0; y < image.height(); ++y) {
      if (test::IsDark(image, x, y)) return x;
    }
  }
  return -1;
}

// Framed by black at the image edge, a symbol with its quiet zones still
// reads; the white around it is at least the standard's modules.
TEST(PrintQuality, QuietZonesLetFramedSymbolsRead) {
  struct Case {
    Symbol symbol;
    BarcodeFormat format;
    bool zbar;  // ZBar reads it too
    test::ZxingOptions options = {};
  };
  const Case cases[] = {
      {{kEan8, u"1234567"}, BarcodeFormat::EAN8, true},
      {{kEan13, u"590123412345"}, BarcodeFormat::EAN13, true},
      {{kEanAddOn5, u"590123412345", u"52495"}, BarcodeFormat::EAN13, false, {false, true, false}},
      {{kUpcA, u"03600029145"}, BarcodeFormat::UPCA, true},
      {{kUpcE, u"0425261"}, BarcodeFormat::UPCE, true},
      {{kCode39, u"QUIET-39"}, BarcodeFormat::Code39, true},
      {{kCode128, u"Quiet 128"}, BarcodeFormat::Code128, true},
      {{kCode128EanUcc, u"(01)09501101530003(10)AB1"}, BarcodeFormat::Code128, true},
      {{kInterleaved25, u"12345678"}, BarcodeFormat::ITF, true},
      {{kCodabar, u"123456"}, BarcodeFormat::Codabar, true},
      {{kPdf417, u"Quiet zones for PDF417"}, BarcodeFormat::PDF417, false},
      {{kDataMatrix, u"Quiet Data Matrix"}, BarcodeFormat::DataMatrix, false},
      {{kQrCode, u"https://example.com/quiet"}, BarcodeFormat::QRCode, true},
  };
  for (const Case& c : cases) {
    const Symbology& row = *FindSymbology(c.symbol.codeType);
    SCOPED_TRACE(std::string(row.label));
    Select(c.symbol);
    // zxing-cpp refuses Codabar's wide bars at ratio 3 with pixel rounding.
    linearSettings.ratio = 2.5f;
    outputSettings.quietZones = 1;
    const test::QtBitmap bitmap = test::RenderBitmap(300);
    ASSERT_FALSE(bitmap.image.isNull()) << bitmap.error;

    // The white before the first and after the last module, measured.
    const float module = c.symbol.codeType == kPdf417       ? 0.0f
                         : c.symbol.codeType == kDataMatrix ? 50 * 300 / 2540.0f
                         : c.symbol.codeType == kQrCode     ? 50 * 300 / 2540.0f
                                                            : 33 * 300 / 2540.0f;
    if (module > 0) {
      EXPECT_GE(FirstDarkColumn(bitmap.image), static_cast<int>(row.quietZone.left * module));
      EXPECT_GE(bitmap.image.width() - 1 - LastDarkColumn(bitmap.image),
                static_cast<int>(row.quietZone.right * module));
    }

    const QImage framed = Framed(bitmap.image, 12);
    const auto read = test::DecodeZxing(framed, c.format, c.options, 0);
    ASSERT_TRUE(read.has_value()) << "zxing-cpp";
    if (c.zbar) {
      EXPECT_TRUE(test::DecodeZbar(framed, 0).has_value()) << "ZBar";
    }
  }
}

// Whole dots: every narrow element of a linear symbol is the same number
// of pixels, the one nearest to the module asked for, at label printers'
// resolutions.
TEST(PrintQuality, WholeDotsGiveEqualNarrowElements) {
  const Symbol symbols[] = {
      {kEan8, u"1234567"},
      {kEan13, u"590123412345"},
      {kUpcA, u"03600029145"},
      {kUpcE, u"0425261"},
      {kCode39, u"DOTS39"},
      {kCode128, u"Dots 128"},
      {kCode128EanUcc, u"0101234567890128"},
      {kInterleaved25, u"123456"},
      {kIndustrial25, u"123456"},
      {kCodabar, u"a1234b"},
      {kPostnet, u"12345"},
  };
  for (int dpi : {203, 300, 600}) {
    const int dots = std::max(1, static_cast<int>(33 * dpi / 2540.0 + 0.5));
    for (const Symbol& s : symbols) {
      SCOPED_TRACE(std::string(FindSymbology(s.codeType)->label) + " at " + std::to_string(dpi));
      Select(s);
      linearSettings.ratio = 2.5f;
      outputSettings.snapToDots = 1;
      const test::QtBitmap bitmap = test::RenderBitmap(dpi);
      ASSERT_FALSE(bitmap.image.isNull()) << bitmap.error;
      // The row through the most bars (Postnet's half bars stand on the
      // bottom, EAN's guards reach below the others).
      std::vector<int> runs;
      for (int y = 0; y < bitmap.image.height(); ++y) {
        std::vector<int> row = Runs(bitmap.image, y);
        if (row.size() > runs.size()) runs = std::move(row);
      }
      ASSERT_GT(runs.size(), 10u);
      std::set<int> widths(runs.begin(), runs.end());
      EXPECT_EQ(*widths.begin(), dots);
      // Every element is a whole number of narrow ones, or the one wide
      // width (ratio x module, rounded).
      const int wide = static_cast<int>(2.5 * dots + 0.5);
      for (int w : widths) EXPECT_TRUE(w % dots == 0 || w == wide) << "element of " << w;
    }
  }
  // Without whole dots, 0.33 mm at 300 dpi (3.9 pixels) gives narrow
  // elements of 3 and 4 pixels: the option is what makes them equal.
  Select({kCode128, u"Dots 128"});
  const test::QtBitmap plain = test::RenderBitmap(300);
  const std::vector<int> runs = Runs(plain.image, plain.marginPixels + 5);
  const std::set<int> widths(runs.begin(), runs.end());
  EXPECT_EQ(widths.count(3) + widths.count(4), 2u);
}

// One dot of bar width reduction at 600 dpi: every bar a pixel narrower,
// every space a pixel wider, the symbol as wide as before and still read.
TEST(PrintQuality, BarWidthReductionOfOneDot) {
  const struct {
    Symbol symbol;
    BarcodeFormat format;
  } cases[] = {
      {{kCode128, u"Reduced 128"}, BarcodeFormat::Code128},
      {{kEan13, u"590123412345"}, BarcodeFormat::EAN13},
      {{kInterleaved25, u"12345678"}, BarcodeFormat::ITF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(FindSymbology(c.symbol.codeType)->label));
    Select(c.symbol);
    outputSettings.snapToDots = 1;
    const test::QtBitmap full = test::RenderBitmap(600);
    outputSettings.barWidthReduction = 25400.0f / 600.0f;  // one dot in micrometres
    const test::QtBitmap reduced = test::RenderBitmap(600);
    ASSERT_FALSE(full.image.isNull());
    ASSERT_FALSE(reduced.image.isNull()) << reduced.error;
    EXPECT_EQ(reduced.image.size(), full.image.size());
    const int y = full.marginPixels + 10;
    const std::vector<int> before = Runs(full.image, y);
    const std::vector<int> after = Runs(reduced.image, y);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i], before[i] + (i % 2 == 0 ? -1 : 1)) << "element " << i;
    }
    EXPECT_TRUE(test::DecodeZxing(reduced.image, c.format).has_value());
  }
  // A reduction that leaves nothing of the narrowest bar is refused.
  Select({kCode128, u"Reduced 128"});
  outputSettings.barWidthReduction = 330;
  const test::QtBitmap none = test::RenderBitmap(600);
  EXPECT_TRUE(none.image.isNull());
  EXPECT_NE(none.error.find("bar width reduction"), std::string::npos) << none.error;
}

// Bearer bars frame a 2 of 5 Interleaved symbol above and below, and it
// still reads; the EAN light-margin indicators appear only with quiet zones.
TEST(PrintQuality, BearerBarsAndLightMarginIndicators) {
  Select({kInterleaved25, u"1234567890123"});
  const test::QtBitmap plain = test::RenderBitmap(300);
  linearSettings.bearerBars = 1;
  const test::QtBitmap framed = test::RenderBitmap(300);
  ASSERT_FALSE(framed.image.isNull()) << framed.error;
  const int bearer = static_cast<int>(framed.symbolHeight - plain.symbolHeight) / 2;
  EXPECT_NEAR(bearer, 33 * 300 / 2540.0 * 4.8 / 1.016, 1.0);
  // The top rows are black from the first bar to the last.
  const std::vector<int> top = Runs(framed.image, framed.marginPixels + 1);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_GE(top[0], plain.symbolWidth - 2);
  EXPECT_TRUE(test::DecodeZxing(framed.image, BarcodeFormat::ITF).has_value());

  Select({kEan8, u"1234567"});
  linearSettings.showText = 1;
  const test::QtBitmap bare = test::RenderBitmap(300);
  outputSettings.quietZones = 1;
  const test::QtBitmap marked = test::RenderBitmap(300);
  // "<" left of the first bar and ">" right of the last, inside the
  // margins the quiet zones give; nothing there without them.
  EXPECT_EQ(FirstDarkColumn(bare.image), bare.marginPixels);
  EXPECT_LT(FirstDarkColumn(marked.image), marked.marginPixels);
  EXPECT_GT(LastDarkColumn(marked.image), marked.marginPixels + marked.symbolWidth);
  EXPECT_TRUE(test::DecodeZxing(marked.image, BarcodeFormat::EAN8).has_value());
}

}  // namespace
}  // namespace qm
