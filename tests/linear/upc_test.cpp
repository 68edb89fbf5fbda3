// SPDX-License-Identifier: Apache-2.0
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "linear/ean_tables.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm {
namespace {

void Select(int16_t codeType, const std::string& data) {
  SetDefaultSettings();
  linearSettings.codeType = codeType;
  StoreLinearText(linearSettings, FromAnsi(data), u"");
}

std::string DrawnDigits(const RecordingSurface& surface) {
  std::string out;
  for (const auto& t : surface.texts) out += ToAnsi(t.text);
  return out;
}

// Every element's width in modules, bars and the spaces between them.
std::vector<int> ElementWidths(const RecordingSurface& surface, float module) {
  std::vector<int> widths;
  const auto& fills = surface.fills;
  for (size_t i = 0; i < fills.size(); ++i) {
    widths.push_back(static_cast<int>(std::lround(fills[i].width / module)));
    if (i + 1 < fills.size()) {
      widths.push_back(
          static_cast<int>(std::lround((fills[i + 1].x - fills[i].x - fills[i].width) / module)));
    }
  }
  return widths;
}

// The parity of the six UPC-E digits as drawn: a digit whose two bars cover
// an odd number of modules is set A, an even number set B.
std::string DrawnParity(const RecordingSurface& surface, float module) {
  std::vector<int> w = ElementWidths(surface, module);
  std::string parity;
  for (int d = 0; d < 6; ++d) {
    size_t first = 3 + 4 * static_cast<size_t>(d);  // after the start guard, space first
    parity.push_back((w[first + 1] + w[first + 3]) % 2 == 1 ? 'A' : 'B');
  }
  return parity;
}

TEST(Upc, ExpandsUpcE) {
  struct Case {
    const char* upcE;
    const char* upcA;
  };
  const Case cases[] = {
      {"0425261", "04210000526"}, {"0123450", "01200000345"}, {"1123452", "11220000345"},
      {"0123453", "01230000045"}, {"0123454", "01234000005"}, {"1123455", "11234500005"},
      {"0123459", "01234500009"},
  };
  for (const Case& c : cases) {
    char upcA[12] = {};
    ExpandUpcE(c.upcE, upcA);
    EXPECT_EQ(std::string(upcA, 11), c.upcA) << c.upcE;
  }
}

// The check digit is computed (a typed one is replaced), drawn and printed
// right of the bars; UPC-E takes its parity from system and check digit.
TEST(Upc, DrawsTheKnownSymbols) {
  struct Case {
    int16_t type;
    std::string data;
    std::string digits;  // printed, number system and check digit included
    const char* parity;  // UPC-E only
  };
  const Case cases[] = {
      {kUpcA, "03600029145", "036000291452", nullptr},
      {kUpcA, "036000291453", "036000291452", nullptr},
      {kUpcA, "036000291452", "036000291452", nullptr},
      {kUpcE, "0425261", "04252614", "BABBAA"},
      {kUpcE, "04252619", "04252614", "BABBAA"},
      {kUpcE, "0123450", "01234505", "BAABBA"},
      {kUpcE, "1123450", "11234502", "AABBAB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Select(c.type, c.data);
    RecordingSurface surface(300);
    ASSERT_EQ(test::RecordActive(surface, 300), 1);
    EXPECT_EQ(DrawnDigits(surface), c.digits);
    if (c.parity) {
      EXPECT_EQ(DrawnParity(surface, MmToPixels(50, renderDpi)), c.parity);
    }

    // The same bars as for the data without its check digit.
    Select(c.type, c.data.substr(0, c.type == kUpcE ? 7 : 11));
    RecordingSurface reference(300);
    ASSERT_EQ(test::RecordActive(reference, 300), 1);
    ASSERT_EQ(surface.fills.size(), reference.fills.size());
    for (size_t i = 0; i < surface.fills.size(); ++i) {
      EXPECT_EQ(surface.fills[i].x, reference.fills[i].x);
      EXPECT_EQ(surface.fills[i].width, reference.fills[i].width);
    }
  }
}

// 300 dpi, 0.33 mm modules, 24.00 mm bars: the extent before text, the
// room for the outer digits with text, and which bars are shortened.
TEST(Upc, Geometry) {
  struct Case {
    int16_t type;
    const char* data;
    int width;         // before text
    size_t bars;       // all bars
    size_t longBars;   // guards, and UPC-A's first and last digit
    int drawnModules;  // from the first bar's left edge to the last bar's right edge
  };
  const Case cases[] = {
      {kUpcA, "03600029145", 381, 30, 10, 95},
      {kUpcE, "0425261", 218, 17, 5, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Select(c.type, c.data);
    linearSettings.moduleWidth = 33;
    const float module = 3.8976378f;
    const float barHeight = 283.46457f;

    // Without text: no digits, no shortening, the bars start at the origin.
    linearSettings.showText = 0;
    RecordingSurface plain(300);
    ASSERT_EQ(test::RecordActive(plain, 300), 1);
    EXPECT_EQ(renderTarget.width, c.width);
    EXPECT_EQ(renderTarget.height, 291);
    EXPECT_TRUE(plain.texts.empty());
    EXPECT_TRUE(plain.measured.empty());
    ASSERT_EQ(plain.fills.size(), c.bars);
    EXPECT_EQ(plain.fills.front().x, 0.0f);
    EXPECT_NEAR(plain.fills.back().x + plain.fills.back().width, c.drawnModules * module, 1e-3);
    for (const auto& f : plain.fills) EXPECT_FLOAT_EQ(f.height, barHeight);

    // With text: the digit "0" is measured, the bars move right by its
    // width, the extent grows by two digits and half a digit's height.
    linearSettings.showText = 1;
    RecordingSurface surface(300);
    ASSERT_EQ(test::RecordActive(surface, 300), 1);
    ASSERT_FALSE(surface.measured.empty());
    const FontSpec font = surface.measured.front();
    EXPECT_FLOAT_EQ(font.emPoints, 33.333336f);
    const float digitWidth = surface.CharWidth(font);
    const float digitHeight = surface.LineHeight(font);
    const int shift = static_cast<int>(digitWidth);
    EXPECT_EQ(renderTarget.width, c.width + static_cast<int>(2.0f * digitWidth));
    EXPECT_EQ(renderTarget.height, 291 + static_cast<int>(0.5f * digitHeight));
    EXPECT_EQ(surface.fills.front().x, static_cast<float>(shift));
    size_t longBars = 0;
    for (const auto& f : surface.fills) {
      if (f.height == barHeight) {
        ++longBars;
      } else {
        EXPECT_FLOAT_EQ(f.height, barHeight - 15.0f);
      }
    }
    EXPECT_EQ(longBars, c.longBars);

    // The number-system digit left of the start guard, the check digit right
    // of the end guard, every digit level with the others.
    ASSERT_EQ(surface.texts.size(), c.type == kUpcA ? 12u : 8u);
    const float textY = barHeight - 5.0f * module;
    for (const auto& t : surface.texts) {
      EXPECT_TRUE(t.atPoint);
      EXPECT_FLOAT_EQ(t.layout.y, textY);
    }
    EXPECT_FLOAT_EQ(surface.texts.front().layout.x,
                    static_cast<float>(shift) - digitWidth - module);
    EXPECT_NEAR(surface.texts.back().layout.x, shift + (c.drawnModules - 1) * module, 1e-3);
    // Under the bars: one module left of a left-half digit, two of a right-half one.
    // UPC-A's first digit has no text under its bars.
    if (c.type == kUpcA) {
      EXPECT_NEAR(surface.texts[1].layout.x, shift + (3 + 7 - 1) * module, 1e-3);
      EXPECT_NEAR(surface.texts[6].layout.x, shift + (3 + 42 + 5 - 2) * module, 1e-3);
    } else {
      EXPECT_NEAR(surface.texts[1].layout.x, shift + (3 - 1) * module, 1e-3);
      EXPECT_NEAR(surface.texts[6].layout.x, shift + (3 + 35 - 1) * module, 1e-3);
    }
  }
}

// Letters where digits belong, wrong lengths and UPC-E number systems
// other than 0 and 1 draw nothing and leave the previous extent.
TEST(Upc, RejectsData) {
  struct Case {
    int16_t type;
    std::string data;
  };
  const Case cases[] = {
      {kUpcE, "2123456"},     {kUpcE, "9123456"},         {kUpcE, "0123a56"},
      {kUpcE, "012345"},      {kUpcE, "012345678"},       {kUpcE, "0123456\xC8"},
      {kUpcA, "0360002914"},  {kUpcA, "0360002914523"},   {kUpcA, "0360002914a"},
      {kUpcA, " 3600029145"}, {kUpcA, "03600029145\xB2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Select(c.type, c.data);
    renderTarget.width = 7;
    renderTarget.height = 9;
    RecordingSurface surface(300);
    EXPECT_EQ(test::RecordActive(surface, 300), 0);
    EXPECT_TRUE(surface.fills.empty());
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(renderTarget.width, 7);
    EXPECT_EQ(renderTarget.height, 9);
  }
}

std::string RandomDigits(std::mt19937& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + random() % 10));
  return out;
}

struct Geometry {
  int moduleWidth;
  int dpi;
};

// Module widths 0.25 to 0.66 mm at 96, 300 and 600 dpi, only where a
// module is at least two pixels wide.
std::vector<Geometry> Geometries() {
  std::vector<Geometry> out;
  for (int dpi : {96, 300, 600}) {
    for (int w : {25, 33, 42, 50, 66}) {
      if (static_cast<double>(w) * dpi / 2540.0 >= 2.0) out.push_back({w, dpi});
    }
  }
  return out;
}

TEST(Upc, RoundTripsThroughReaders) {
  struct Case {
    int16_t type;
    std::string data;
  };
  std::vector<Case> cases = {
      {kUpcA, "03600029145"}, {kUpcA, "036000291453"}, {kUpcE, "0425261"},
      {kUpcE, "0123450"},     {kUpcE, "1123453"},      {kUpcE, "01234549"},
  };
  std::mt19937 random(4);
  for (int i = 0; i < 12; ++i) cases.push_back({kUpcA, RandomDigits(random, 11)});
  for (int i = 0; i < 12; ++i) {
    cases.push_back(
        {kUpcE, std::string(1, static_cast<char>('0' + i % 2)) + RandomDigits(random, 6)});
  }
  const std::vector<Geometry> geometries = Geometries();
  size_t g = 0;
  for (const Case& c : cases) {
    for (int showText = 0; showText < 2; ++showText, ++g) {
      const Geometry& geo = geometries[g % geometries.size()];
      SCOPED_TRACE(c.data + " at " + std::to_string(geo.moduleWidth) + "/" +
                   std::to_string(geo.dpi) + (showText ? " with text" : ""));
      Select(c.type, c.data);
      linearSettings.moduleWidth = static_cast<int16_t>(geo.moduleWidth);
      linearSettings.moduleHeight = 1000;
      linearSettings.showText = showText;
      QImage image = test::RenderActive(geo.dpi);
      ASSERT_FALSE(image.isNull());

      // What the symbol holds: the UPC-A digits, or the UPC-E system and six
      // digits, with the check digit of the number they stand for.
      std::string expected;
      if (c.type == kUpcA) {
        expected = c.data.substr(0, 11);
        expected.push_back(static_cast<char>('0' + EanCheckDigit(expected.data(), 11)));
      } else {
        expected = c.data.substr(0, 7);
        char upcA[11];
        ExpandUpcE(expected.data(), upcA);
        expected.push_back(static_cast<char>('0' + EanCheckDigit(upcA, 11)));
      }
      auto zxing = test::DecodeZxing(
          image, c.type == kUpcA ? ZXing::BarcodeFormat::UPCA : ZXing::BarcodeFormat::UPCE);
      ASSERT_TRUE(zxing.has_value());
      EXPECT_EQ(zxing->text, expected);
      auto zbar = test::DecodeZbar(image);
      if (c.type == kUpcE && c.data[0] == '1') continue;  // ZBar reads number system 0 only
      ASSERT_TRUE(zbar.has_value());
      EXPECT_EQ(zbar->symbologyIdentifier, c.type == kUpcA ? "UPC-A" : "UPC-E");
      EXPECT_EQ(zbar->text, expected);
    }
  }
}

}  // namespace
}  // namespace qm
