// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "linear/ean_tables.h"
#include "linear/linear_frame.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm {
namespace {

// Renders one EAN symbol into a RecordingSurface, so tests compare exact positions, heights and
// texts without rasterising. Render fills the shared linearSettings, draws, and leaves the results
// in surface and target; Modules then turns the recorded bars back into a bit string. Since each
// Render replaces both members, anything needed from an earlier symbol has to be copied first.
class Ean : public ::testing::Test {
 protected:
  // linearSettings is global and Render sets just the type, module width, text flag and data. The
  // rest, such as the bar height the tests expect as 2400, comes from these defaults, and the
  // round trip below changes that height.
  void SetUp() override { SetDefaultSettings(); }

  // Returns what RenderLinear returns: 1 for a drawn symbol, 0 for refused data. moduleWidth is in
  // hundredths of a millimetre, so 33 at 300 dpi gives 33 x 300 / 2540 = 3.8976 pixels.
  int Render(int16_t type, const char16_t* data, const char16_t* addOn, int32_t moduleWidth,
             int showText, int dpi = 300) {
    linearSettings.codeType = type;
    linearSettings.moduleWidth = static_cast<int16_t>(moduleWidth);
    linearSettings.showText = showText;
    StoreLinearText(linearSettings, data, addOn);
    // A fresh surface keeps the fills, texts and measured fonts of an earlier call out of this
    // one's counts.
    surface = RecordingSurface(96);
    target = RenderTarget{};
    target.graphics = &surface;
    // The two origins are non-zero and differ, so a forgotten or swapped offset shows up in the
    // expected coordinates.
    target.originX = 10;
    target.originY = 20;
    target.dpi = dpi;
    // The tests pass this global to MmToPixels after the call, so it has to match the dpi the
    // symbol was drawn at.
    renderDpi = dpi;
    return RenderLinear(target, linearSettings);
  }

  // The drawn bars as a string of modules ('1' bar, '0' space) from the
  // first bar, read back from the fills' positions.
  std::string Modules(float module) const {
    std::string out;
    // Positions count from the first bar, which cancels the origin and any shift for a leading
    // digit. front() needs at least one fill, so callers assert that Render returned 1 before
    // coming here.
    const float start = surface.fills.front().x;
    for (const auto& f : surface.fills) {
      // Rounding to the nearest module absorbs float error in the running position. The fills must
      // come from left to right, as the string is only ever extended.
      int from = static_cast<int>(std::lround((f.x - start) / module));
      int count = static_cast<int>(std::lround(f.width / module));
      if (static_cast<int>(out.size()) < from)
        out.append(static_cast<size_t>(from) - out.size(), '0');
      out.append(static_cast<size_t>(count), '1');
    }
    return out;
  }

  RecordingSurface surface{96};
  RenderTarget target;
};

// The standard's seven-module patterns, written as bit strings so that the
// expected symbols do not come from the encoder's width table.
const char* const kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                            "0110001", "0101111", "0111011", "0110111", "0001011"};
// Each entry is the inverted kL pattern read backwards: for 0, 0001101 inverts to 1110010, which
// reversed is 0100111.
const char* const kG[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                            "0111001", "0000101", "0010001", "0001001", "0010111"};
// The right-hand pattern is the left one with bars and spaces swapped: for 5, 0110001 becomes
// 1001110.
std::string R(int d) {
  std::string s = kL[d];
  for (char& c : s) c = c == '0' ? '1' : '0';
  return s;
}

TEST_F(Ean, Ean13BarsFollowTheStandard) {
  ASSERT_EQ(Render(kEan13, u"123456789012", u"", 33, 0), 1);
  // Leading 1 selects AABABB; the check digit is 8.
  std::string expected = "101";
  const char* parity = "AABABB";
  const std::string left = "234567";
  // The leading 1 has no bars of its own; it shows in the choice of table for the six digits after
  // it. The third letter is B, so the digit 4 comes from kG as 0011101.
  for (int i = 0; i < 6; ++i) expected += (parity[i] == 'A' ? kL : kG)[left[i] - '0'];
  expected += "01010";
  for (char c : std::string("890128")) expected += R(c - '0');
  expected += "101";
  // Bars that touch would merge; none do in EAN, so each fill is one bar.
  EXPECT_EQ(Modules(MmToPixels(33, renderDpi)), expected);
  EXPECT_EQ(surface.fills.front().x, 10.0f);  // no text: no room for the leading digit
}

// The check digit of 1234567 is 0: 3 x (1 + 3 + 5 + 7) + (2 + 4 + 6) = 60, already a multiple of
// 10. The right half is therefore 5670, and a typed eighth digit of 8 must give the same bars.
TEST_F(Ean, Ean8CheckDigitReplacesTheTypedOne) {
  ASSERT_EQ(Render(kEan8, u"1234567", u"", 33, 0), 1);
  std::string expected = "101";
  for (char c : std::string("1234")) expected += kL[c - '0'];
  expected += "01010";
  for (char c : std::string("5670")) expected += R(c - '0');
  expected += "101";
  EXPECT_EQ(Modules(MmToPixels(33, renderDpi)), expected);
  // This is a copy, as the next Render replaces surface.
  auto first = surface.fills;

  ASSERT_EQ(Render(kEan8, u"12345678", u"", 33, 0), 1);
  ASSERT_EQ(surface.fills.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(surface.fills[i].x, first[i].x);
}

TEST_F(Ean, ExtentFigures) {
  struct Case {
    int16_t type;
    const char16_t* data;
    const char16_t* addOn;
    int32_t width;
  };
  // The widths are cut, not rounded: 381 is trunc(3.8976378 x 7 x 14) from 381.97, and 272 is
  // trunc(3.8976378 x 7 x 10) from 272.83.
  const Case cases[] = {
      {kEan13, u"123456789012", u"", 381},
      {kEan8, u"1234567", u"", 272},
      {kEanAddOn5, u"123456789012", u"12345", 587},
      {kEan13, u"123456789012", u"12", 491},    // trunc(3.8976378 x 7 x 18)
      {kEan13, u"123456789012", u"1234", 381},  // wrong length: no add-on
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Render(c.type, c.data, c.addOn, 33, 0), 1);
    EXPECT_EQ(target.width, c.width);
    EXPECT_EQ(target.height, 291);
    // Everything drawn lies inside the reported extent.
    for (const auto& f : surface.fills)
      EXPECT_LE(f.x + f.width, 10.0f + static_cast<float>(target.width));
  }
  EXPECT_EQ(MmToPixels(33, renderDpi), 3.8976378f);
  EXPECT_EQ(EanDigitEm(33, renderDpi), 33.333336f);
}

TEST_F(Ean, TextShortensDigitBarsAndShiftsForTheLeadingDigit) {
  ASSERT_EQ(Render(kEan13, u"123456789012", u"", 33, 1), 1);
  const float module = MmToPixels(33, renderDpi);
  const float barHeight = MmToPixels(2400, renderDpi);
  ASSERT_EQ(surface.measured.size(), 1u);
  EXPECT_EQ(surface.measured[0].emPoints, 33.333336f);
  // A separate surface measures the digit with the recorded font, so the expected values follow
  // the font metrics instead of fixed numbers.
  RecordingSurface probe(96);
  SizeF digit =
      probe.MeasureString(u"0", surface.measured[0], {0, 0, 381, 1000}, StringAlignment::kNear);
  // Bars and extent move by whole pixels, while the leading digit's own position below uses the
  // uncut width.
  const int32_t shift = static_cast<int32_t>(digit.width);
  EXPECT_EQ(target.width, 381 + shift);
  EXPECT_EQ(target.height, 291 + static_cast<int32_t>(0.5f * digit.height));
  // Guards keep the full height; digit bars lose trunc(4 modules) = 15.
  EXPECT_EQ(surface.fills.front().x, static_cast<float>(10 + shift));
  EXPECT_EQ(surface.fills.front().height, barHeight);
  // Fills 0 and 1 are the two bars of the start guard, so fill 2 is the first digit bar.
  EXPECT_EQ(surface.fills[2].height, barHeight - 15.0f);
  // 13 digits at a point; the leading one left of the bars.
  ASSERT_EQ(surface.texts.size(), 13u);
  EXPECT_EQ(surface.texts[0].text, u"1");
  EXPECT_EQ(surface.texts[0].layout.x, static_cast<float>(10 + shift) - digit.width - module);
  EXPECT_EQ(surface.texts[0].layout.y, 20.0f + barHeight - 5.0f * module);
  EXPECT_EQ(surface.texts[12].text, u"8");
}

TEST_F(Ean, AddOnStandsAfterTheGapWithItsDigitsAbove) {
  ASSERT_EQ(Render(kEan13, u"123456789012", u"12", 33, 0), 1);
  const float module = MmToPixels(33, renderDpi);
  // 95 modules of EAN-13 and 7 of gap: the add-on start bar.
  const auto& mainBars = surface.fills;
  size_t addOnStart = 0;
  for (size_t i = 0; i < mainBars.size(); ++i) {
    // The last EAN-13 bar starts at module 94 and the add-on at 102, so a limit of 96 separates
    // them. If nothing lies beyond it, addOnStart stays 0 and the assertion fails.
    if (mainBars[i].x > 10.0f + 96.0f * module) {
      addOnStart = i;
      break;
    }
  }
  ASSERT_GT(addOnStart, 0u);
  EXPECT_NEAR(mainBars[addOnStart].x, 10.0f + 102.0f * module, 0.01);
  // 12 mod 4 = 0: parity AA; start 1011, then L(1), 01, L(2).
  std::string all = Modules(module);
  EXPECT_EQ(all.substr(102), std::string("1011") + kL[1] + "01" + kL[2]);

  ASSERT_EQ(Render(kEan13, u"123456789012", u"53", 33, 1), 1);  // 53 mod 4 = 1: AB
  const float barHeight = MmToPixels(2400, renderDpi);
  const auto& last = surface.fills.back();
  // The add-on digits stand at the top, so its bars start lower by the digit height cut to whole
  // pixels and lose the same amount, which keeps their feet level with the guards.
  const float t = static_cast<float>(
      static_cast<int32_t>(RecordingSurface(96)
                               .MeasureString(u"0", surface.measured[0], {}, StringAlignment::kNear)
                               .height));
  EXPECT_EQ(last.y, 20.0f + t);
  EXPECT_EQ(last.height, barHeight - t);
  // The 13 main digits are recorded first, which puts the add-on's at 13 and 14.
  ASSERT_EQ(surface.texts.size(), 15u);
  EXPECT_EQ(surface.texts[13].text, u"5");
  EXPECT_EQ(surface.texts[13].layout.y, 20.0f);
  EXPECT_EQ(surface.texts[14].text, u"3");
}

// The type asks for two digits but five are given: the length of the data picks the add-on form.
// The pattern number is the sum's last digit, 81 mod 10 = 1.
TEST_F(Ean, FiveDigitAddOnParity) {
  // 12345: 3 x (1 + 3 + 5) + 9 x (2 + 4) = 81, pattern 1 = BABAA.
  ASSERT_EQ(Render(kEanAddOn2, u"123456789012", u"12345", 33, 0), 1);
  std::string all = Modules(MmToPixels(33, renderDpi));
  std::string expected =
      std::string("1011") + kG[1] + "01" + kL[2] + "01" + kG[3] + "01" + kL[4] + "01" + kL[5];
  EXPECT_EQ(all.substr(102), expected);
}

TEST_F(Ean, RejectedDataDrawsNothing) {
  struct Case {
    int16_t type;
    const char16_t* data;
    const char16_t* addOn;
  };
  // A letter in an add-on of valid length refuses the whole symbol, whereas four plain digits in
  // ExtentFigures merely drop the add-on. Text is switched on so that the empty text list proves
  // something.
  const Case cases[] = {
      {kEan13, u"12345678901", u""},    {kEan13, u"12345678901234", u""},
      {kEan13, u"12345678901a", u""},   {kEan8, u"123456", u""},
      {kEan8, u"123456789", u""},       {kEan8, u"12a4567", u""},
      {kEan13, u"123456789012", u"1a"}, {kEan8, u"1234567", u"1234a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Render(c.type, c.data, c.addOn, 33, 1), 0);
    EXPECT_TRUE(surface.fills.empty());
    EXPECT_TRUE(surface.texts.empty());
  }
}

// Round trip through real pixels: what zxing-cpp reads back.
struct TripCase {
  int16_t type;
  const char16_t* data;
  const char16_t* addOn;
  std::string expected;  // with check digit, and add-on after a space
};

TEST(EanRoundTrip, DecodesAtEverySizeAndResolution) {
  const TripCase cases[] = {
      {kEan8, u"1234567", u"", "12345670"},
      {kEan8, u"9638507", u"", "96385074"},
      {kEan13, u"400638133393", u"", "4006381333931"},
      {kEan13, u"123456789012", u"", "1234567890128"},
      {kEanAddOn2, u"978020137962", u"12", "9780201379624 12"},
      {kEanAddOn5, u"978020137962", u"52495", "9780201379624 52495"},
  };
  const int widths[] = {26, 33, 45, 66};
  const int dpis[] = {96, 300, 600};
  for (const TripCase& c : cases) {
    for (int w : widths) {
      for (int dpi : dpis) {
        // At 96 dpi just the width 66 passes, with 2.49 pixels; 45 gives 1.70. All four widths
        // pass at 300 and 600 dpi.
        if (w * dpi / 2540.0 < 2.0) continue;  // readers need two pixels a module
        for (int text : {0, 1}) {
          // This test has no fixture, so it restores the defaults itself before each image.
          SetDefaultSettings();
          linearSettings.codeType = c.type;
          linearSettings.moduleWidth = static_cast<int16_t>(w);
          linearSettings.moduleHeight = 1500;
          linearSettings.showText = text;
          StoreLinearText(linearSettings, c.data, c.addOn);
          QImage image = test::RenderActive(dpi);
          ASSERT_FALSE(image.isNull());
          // Both add-on types hold an EAN-13 symbol; readAddOn makes the reader append the extra
          // digits after a space.
          auto format = c.type == kEan8 ? ZXing::BarcodeFormat::EAN8 : ZXing::BarcodeFormat::EAN13;
          auto got = test::DecodeZxing(image, format, {.readAddOn = true});
          ASSERT_TRUE(got.has_value())
              << c.expected << " w=" << w << " dpi=" << dpi << " text=" << text;
          EXPECT_EQ(got->text, c.expected) << " w=" << w << " dpi=" << dpi << " text=" << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qm
