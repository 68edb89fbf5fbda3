// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "linear/check_digit.h"
#include "tests/linear/linear_symbol_fixture.h"
#include "tests/support/decoders.h"

namespace qm::test {
namespace {

using linear_symbol::Record;
using linear_symbol::Symbol;

Symbol Itf14(const std::string& data) {
  Symbol s;
  s.codeType = kItf14;
  s.data = data;
  s.showChecksum = true;  // what the page forces
  return s;
}

// The 2 of 5 digit patterns, narrow and wide, written out here so the
// expected symbol does not come from the encoder's table.
const char* const kTwoOfFive[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                    "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

// Modules at ratio 3 ('1' bar, '0' space) of interleaved digits.
std::string Interleaved(const std::string& digits) {
  std::string out = "1010";  // start: narrow bar, space, bar, space
  for (size_t p = 0; p < digits.size(); p += 2) {
    for (int i = 0; i < 5; ++i) {
      out += kTwoOfFive[digits[p] - '0'][i] == 'w' ? "111" : "1";
      out += kTwoOfFive[digits[p + 1] - '0'][i] == 'w' ? "000" : "0";
    }
  }
  return out + "11101";  // stop: wide bar, narrow space, narrow bar
}

// The bars among the fills as modules from the first bar: the bearers
// above and below are flatter, those at the ends wider than three modules.
std::string BarModules(const std::vector<RecordingSurface::Fill>& fills, float module,
                       float barHeight) {
  std::string out;
  float start = -1;
  for (const auto& f : fills) {
    if (f.height != barHeight || f.width > 3.5f * module) continue;
    if (start < 0) start = f.x;
    const auto from = static_cast<size_t>(std::lround((f.x - start) / module));
    const auto count = static_cast<size_t>(std::lround(f.width / module));
    if (out.size() < from) out.append(from - out.size(), '0');
    out.append(count, '1');
  }
  return out;
}

// 1540014128876: weights 3, 1, 3 ... from the rightmost digit give
// 6*3 + 7 + 8*3 + 8 + 2*3 + 1 + 4*3 + 1 + 0 + 0 + 4*3 + 5 + 1*3 = 97, so the
// check digit is 3 and the pairs are 15 40 01 41 28 87 63.
TEST(Itf14, BarsOfTheHandDerivedCase) {
  for (const std::string data : {"1540014128876", "15400141288763"}) {
    SCOPED_TRACE(data);
    Symbol s = Itf14(data);
    s.showText = true;
    auto r = Record(s);
    ASSERT_EQ(r.drawn, 1);
    const float module = 50.0f * 300.0f / 2540.0f;
    const float barHeight = 2400.0f * 300.0f / 2540.0f;
    EXPECT_EQ(BarModules(r.surface.fills, module, barHeight), Interleaved("15400141288763"));
    ASSERT_EQ(r.surface.texts.size(), 1u);
    EXPECT_EQ(r.surface.texts[0].text, u"15400141288763");
  }
}

// The box: 4.8 mm bearers at X = 1.016 mm, scaled with X, above, below and
// at both ends; ten modules of quiet zone inside it on both sides, all in
// the extent. With bearerBarsOnly the ends have no bearers.
TEST(Itf14, BearerBoxAndQuietZonesInTheExtent) {
  for (int barsOnly : {0, 1}) {
    for (int16_t moduleWidth : {50, 102}) {
      SCOPED_TRACE(testing::Message() << "bars only " << barsOnly << ", X " << moduleWidth);
      Symbol s = Itf14("1540014128876");
      s.moduleWidth = moduleWidth;
      linear_symbol::Apply(s);
      linearSettings.bearerBarsOnly = barsOnly;
      RecordingSurface surface;
      ASSERT_EQ(RecordActive(surface, 600), 1);
      const float module = static_cast<float>(moduleWidth) * 600.0f / 2540.0f;
      const float barHeight = 2400.0f * 600.0f / 2540.0f;
      const float bearer = module * 4.8f / 1.016f;
      const float side = barsOnly != 0 ? 0.0f : bearer;
      // 135 modules of bars at ratio 3: start 4, seven pairs of 18, stop 5.
      const int32_t width = static_cast<int32_t>(2.0f * side + 20.0f * module + 135.0f * module);
      EXPECT_EQ(renderTarget.width, width);
      EXPECT_EQ(renderTarget.height, static_cast<int32_t>(barHeight + 2.0f * bearer));
      std::vector<RecordingSurface::Fill> bearers, bars;
      for (const auto& f : surface.fills)
        (f.height == barHeight && f.width < bearer ? bars : bearers).push_back(f);
      ASSERT_EQ(bearers.size(), barsOnly != 0 ? 2u : 4u);
      // Above and below across the whole extent.
      EXPECT_EQ(bearers[0].y, 0.0f);
      EXPECT_FLOAT_EQ(bearers[0].height, bearer);
      EXPECT_EQ(bearers[0].width, static_cast<float>(width));
      EXPECT_FLOAT_EQ(bearers[1].y, bearer + barHeight);
      EXPECT_FLOAT_EQ(bearers[1].height, bearer);
      if (barsOnly == 0) {
        EXPECT_EQ(bearers[2].x, 0.0f);
        EXPECT_FLOAT_EQ(bearers[2].width, bearer);
        EXPECT_FLOAT_EQ(bearers[3].x + bearers[3].width, static_cast<float>(width));
      }
      ASSERT_FALSE(bars.empty());
      EXPECT_NEAR(bars.front().x, side + 10.0f * module, 1e-2f);
      const float rightQuiet =
          static_cast<float>(width) - side - (bars.back().x + bars.back().width);
      EXPECT_NEAR(rightQuiet, 10.0f * module, 1.0f);
      EXPECT_FLOAT_EQ(bars.front().y, bearer);
    }
  }
}

TEST(Itf14, RefusesWithTheRule) {
  struct Case {
    std::string data, message;
  };
  const Case cases[] = {
      {"15400141288767", "the GS1 check digit of 1540014128876 is 3, not 7"},
      {"15400141288760", "the GS1 check digit of 1540014128876 is 3, not 0"},
      {"154001412887",
       "ITF-14 takes 13 digits, or 14 ending in the GS1 check digit; 12 characters were given"},
      {"154001412887630",
       "ITF-14 takes 13 digits, or 14 ending in the GS1 check digit; 15 characters were given"},
      {"154001412887A",
       "ITF-14 takes 13 digits, or 14 ending in the GS1 check digit; 13 characters were given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Symbol s = Itf14(c.data);
    s.showText = true;
    auto r = Record(s);
    EXPECT_EQ(r.drawn, 0);
    EXPECT_TRUE(r.surface.fills.empty());
    EXPECT_EQ(renderTarget.refusal.detail, c.message);
  }
  EXPECT_FALSE(WrongCheckDigit("15400141288763"));
  auto wrong = WrongCheckDigit("15400141288767");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->typed, '7');
  EXPECT_EQ(wrong->drawn, '3');
}

// zxing-cpp and ZBar read the fourteen digits inside the box, at several
// module sizes, ratios and resolutions, box or bars only.
TEST(Itf14, RoundTripThroughZxingAndZbar) {
  std::mt19937 random(14);
  for (const auto& condition : linear_symbol::RoundTripConditions()) {
    const std::string data = linear_symbol::RandomText(random, "0123456789", 13);
    SCOPED_TRACE(linear_symbol::Describe(condition) + ", data " + data);
    Symbol s = Itf14(data);
    s.moduleWidth = condition.moduleWidth;
    s.ratio = condition.ratio;
    s.moduleHeight = 1200;
    s.showText = random() % 2 == 0;
    linear_symbol::Apply(s);
    linearSettings.bearerBarsOnly = static_cast<int32_t>(random() % 2);
    QImage image = RenderActive(condition.dpi);
    ASSERT_FALSE(image.isNull());
    std::string full = data;
    int sum = 0;
    for (size_t i = 0; i < 13; ++i) sum += (data[i] - '0') * (i % 2 == 0 ? 3 : 1);
    full += static_cast<char>('0' + (10 - sum % 10) % 10);
    auto zxing = DecodeZxing(image, ZXing::BarcodeFormat::ITF);
    ASSERT_TRUE(zxing);
    EXPECT_EQ(zxing->text, full);
    auto zbar = DecodeZbar(image);
    ASSERT_TRUE(zbar);
    EXPECT_EQ(zbar->symbologyIdentifier, "I2/5");
    EXPECT_EQ(zbar->text, full);
  }
}

}  // namespace
}  // namespace qm::test
