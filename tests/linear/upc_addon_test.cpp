// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/recording_surface.h"
#include "core/text_codec.h"
#include "linear/check_digit.h"
#include "linear/linear_frame.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm::test {
namespace {

struct Drawn {
  int result = 0;
  RecordingSurface surface{96};
  RenderTarget target;
};

Drawn Draw(int16_t type, const char16_t* data, const char16_t* addOn, int showText = 0) {
  SetDefaultSettings();
  linearSettings.codeType = type;
  linearSettings.moduleWidth = 33;
  linearSettings.showText = showText;
  StoreLinearText(linearSettings, data, addOn);
  Drawn d;
  d.target.graphics = &d.surface;
  d.target.dpi = 300;
  d.target.width = d.target.height = -1;
  d.result = RenderLinear(d.target, linearSettings);
  return d;
}

// Modules from the first bar, '1' bar and '0' space.
std::string Modules(const std::vector<RecordingSurface::Fill>& fills, float module) {
  std::string out;
  for (const auto& f : fills) {
    const auto from = static_cast<size_t>(std::lround((f.x - fills.front().x) / module));
    if (out.size() < from) out.append(from - out.size(), '0');
    out.append(static_cast<size_t>(std::lround(f.width / module)), '1');
  }
  return out;
}

// The add-on number set A and B patterns the expected add-ons use.
const char* const kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                            "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kG[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                            "0111001", "0000101", "0010001", "0001001", "0010111"};

// After the main symbol (UPC-A 95 modules, UPC-E 51) seven modules of gap,
// then the add-on start 1011 and the digits with 01 between them: 12 is
// 12 mod 4 = 0, AA; 52495 is 3 x (5 + 4 + 5) + 9 x (2 + 9) = 141, 1, BABAA.
TEST(UpcAddOn, AddOnAfterTheGap) {
  struct Case {
    int16_t type;
    const char16_t* data;
    const char16_t* addOn;
    size_t mainModules;
    std::string addOnModules;
    int32_t width;
  };
  const float m = 33.0f * 300.0f / 2540.0f;
  const std::string two = std::string("1011") + kL[1] + "01" + kL[2];
  const std::string five =
      std::string("1011") + kG[5] + "01" + kL[2] + "01" + kG[4] + "01" + kL[9] + "01" + kL[5];
  const Case cases[] = {
      {kUpcAAddOn2, u"03600029145", u"12", 95, two, static_cast<int32_t>(m * 7 * 18)},
      {kUpcAAddOn5, u"036000291452", u"52495", 95, five,
       static_cast<int32_t>(4 * m + static_cast<float>(static_cast<int32_t>(m * 7 * 21)))},
      {kUpcEAddOn2, u"0123456", u"12", 51, two, static_cast<int32_t>(m * 7 * 12)},
      {kUpcEAddOn5, u"01234565", u"52495", 51, five,
       static_cast<int32_t>(4 * m + static_cast<float>(static_cast<int32_t>(m * 7 * 15)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Drawn d = Draw(c.type, c.data, c.addOn);
    ASSERT_EQ(d.result, 1);
    const std::string all = Modules(d.surface.fills, m);
    EXPECT_EQ(all.substr(c.mainModules), std::string(7, '0') + c.addOnModules);
    EXPECT_EQ(d.target.width, c.width);
    for (const auto& f : d.surface.fills) EXPECT_LE(f.x + f.width, static_cast<float>(c.width));
    // The main symbol is the plain type's, bar for bar.
    Drawn plain = Draw(c.type <= kUpcAAddOn5 ? kUpcA : kUpcE, c.data, u"");
    EXPECT_EQ(all.substr(0, c.mainModules), Modules(plain.surface.fills, m));
  }
}

// With text the add-on digits stand above its bars, which are shortened
// by the digit height, as EAN-13's add-on.
TEST(UpcAddOn, DigitsAboveTheAddOn) {
  Drawn d = Draw(kUpcAAddOn5, u"03600029145", u"52495", 1);
  ASSERT_EQ(d.result, 1);
  ASSERT_EQ(d.surface.texts.size(), 12u + 5u);
  std::u16string addOn;
  for (size_t i = 12; i < 17; ++i) {
    addOn += d.surface.texts[i].text;
    EXPECT_EQ(d.surface.texts[i].layout.y, 0.0f);
  }
  EXPECT_EQ(addOn, u"52495");
  const auto& last = d.surface.fills.back();
  EXPECT_GT(last.y, 0.0f);
  EXPECT_FLOAT_EQ(last.y + last.height, 2400.0f * 300.0f / 2540.0f);
}

TEST(UpcAddOn, RefusesWithTheRule) {
  struct Case {
    int16_t type;
    const char16_t* data;
    const char16_t* addOn;
    std::string message;
  };
  const Case cases[] = {
      {kUpcAAddOn2, u"03600029145", u"",
       "UPC-A with 2-digit add-on takes an add-on of 2 digits, not 0"},
      {kUpcAAddOn2, u"03600029145", u"12345",
       "UPC-A with 2-digit add-on takes an add-on of 2 digits, not 5"},
      {kUpcAAddOn5, u"03600029145", u"1234",
       "UPC-A with 5-digit add-on takes an add-on of 5 digits, not 4"},
      {kUpcEAddOn2, u"0123456", u"1a", "UPC-E with 2-digit add-on takes an add-on of digits only"},
      {kUpcEAddOn5, u"2123456", u"12345",
       "UPC-E takes a first digit (the number system) of 0 or 1"},
      {kUpcAAddOn5, u"0360002914", u"12345", "UPC-A takes 11 or 12 digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Drawn d = Draw(c.type, c.data, c.addOn, 1);
    EXPECT_EQ(d.result, 0);
    EXPECT_TRUE(d.surface.fills.empty());
    EXPECT_TRUE(d.surface.texts.empty());
    EXPECT_EQ(d.target.refusal.detail, c.message);
  }
}

// A typed wrong check digit is replaced and reported, as for plain UPC.
TEST(UpcAddOn, ReplacedCheckDigitIsReported) {
  Draw(kUpcAAddOn2, u"036000291459", u"12");
  auto a = ReplacedCheckDigit(linearSettings);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->typed, '9');
  EXPECT_EQ(a->drawn, '2');
  Draw(kUpcEAddOn5, u"01234567", u"12345");
  auto e = ReplacedCheckDigit(linearSettings);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->drawn, '5');
  Draw(kUpcEAddOn5, u"01234565", u"12345");
  EXPECT_FALSE(ReplacedCheckDigit(linearSettings));
}

// zxing-cpp (reading add-ons) and ZBar (which gives main symbol and add-on
// as one composite) at every module size, resolution and with text or not.
// ZBar reads no UPC-E of number system 1 (zxing-cpp does): there it finds
// the add-on alone.
TEST(UpcAddOn, RoundTripThroughZxingAndZbar) {
  struct Case {
    int16_t type;
    const char16_t* data;
    const char16_t* addOn;
    std::string zxing, zbarType, zbar;
  };
  const Case cases[] = {
      {kUpcAAddOn2, u"03600029145", u"12", "036000291452 12", "COMPOSITE", "03600029145212"},
      {kUpcAAddOn5, u"72527273070", u"52495", "725272730706 52495", "COMPOSITE",
       "72527273070652495"},
      {kUpcEAddOn2, u"0123456", u"07", "01234565 07", "COMPOSITE", "0123456507"},
      {kUpcEAddOn5, u"0654321", u"90000", "06543217 90000", "COMPOSITE", "0654321790000"},
      {kUpcEAddOn5, u"1654321", u"90000", "16543214 90000", "EAN-5", "90000"},
  };
  for (const Case& c : cases) {
    for (int w : {26, 33, 45, 66}) {
      for (int dpi : {96, 300, 600}) {
        if (w * dpi / 2540.0 < 2.0) continue;  // readers need two pixels a module
        for (int text : {0, 1}) {
          SCOPED_TRACE(testing::Message()
                       << c.zxing << " w=" << w << " dpi=" << dpi << " text=" << text);
          SetDefaultSettings();
          linearSettings.codeType = c.type;
          linearSettings.moduleWidth = static_cast<int16_t>(w);
          linearSettings.moduleHeight = 1500;
          linearSettings.showText = text;
          StoreLinearText(linearSettings, c.data, c.addOn);
          QImage image = RenderActive(dpi);
          ASSERT_FALSE(image.isNull());
          const auto format =
              c.type <= kUpcAAddOn5 ? ZXing::BarcodeFormat::UPCA : ZXing::BarcodeFormat::UPCE;
          auto zxing = DecodeZxing(image, format, {.readAddOn = true}, 40);
          ASSERT_TRUE(zxing);
          EXPECT_EQ(zxing->text, c.zxing);
          auto zbar = DecodeZbar(image, 40);
          ASSERT_TRUE(zbar);
          EXPECT_EQ(zbar->symbologyIdentifier, c.zbarType);
          EXPECT_EQ(zbar->text, c.zbar);
        }
      }
    }
  }
}

}  // namespace
}  // namespace qm::test
