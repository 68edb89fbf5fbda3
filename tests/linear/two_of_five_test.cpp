// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/linear/linear_symbol_fixture.h"
#include "tests/support/decoders.h"

namespace qm::test {
namespace {

using linear_symbol::Record;
using linear_symbol::Symbol;

// Checks the bars, text and widths of the two 2 of 5 symbologies. A test fills a Symbol here, and
// Record or Apply copies it into the global settings that the drawing reads, so Apply must come
// before RenderActive. Interleaved symbols are read back by ZXing and ZBar, Industrial ones by
// ReadIndustrial from the recorded bars. The expected check digits of the round trips come from
// CheckDigit.
Symbol TwoOfFive(int16_t codeType, const std::string& data) {
  Symbol s;
  s.codeType = codeType;
  s.data = data;
  return s;
}

// Modulo-10 check digit, weights 3, 1, 3 ... from the rightmost digit.
char CheckDigit(const std::string& digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
  }
  // The outer modulo turns 10 into 0: 1234567 sums to 60 and gives 0, while 123456 sums to 45 and
  // gives 5.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Reads 2 of 5 Industrial back from the recorded bars: every bar is
// followed by a narrow space, start wide-wide-narrow, stop wide-narrow-wide,
// and each digit five bars of which two are wide, valued by the weights
// 1, 2, 4, 7 of the first four (4 + 7 standing for 0). Nothing when the
// bars are not such a symbol.
std::optional<std::string> ReadIndustrial(const std::vector<RecordingSurface::Fill>& fills,
                                          float top, float barHeight) {
  // Three start bars, five for one digit and three stop bars make 11, the least accepted. Testing
  // the size first also keeps the subtraction from wrapping and fills[0] valid.
  if (fills.size() < 11 || (fills.size() - 6) % 5 != 0) return std::nullopt;
  float narrow = fills[0].width;
  float widest = fills[0].width;
  for (const auto& f : fills) {
    narrow = std::min(narrow, f.width);
    widest = std::max(widest, f.width);
  }
  // Halfway between the two widths, so the reader need not know the ratio: bars of 1 and 3 split
  // at 2. If all bars were equal, none would exceed it and the start pattern would fail.
  const float threshold = (narrow + widest) / 2;
  std::string wide;
  for (size_t i = 0; i < fills.size(); ++i) {
    const auto& f = fills[i];
    if (f.y != top || std::abs(f.height - barHeight) > 1e-3f) return std::nullopt;
    if (i > 0) {
      const auto& before = fills[i - 1];
      if (std::abs(f.x - (before.x + before.width) - narrow) > 1e-3f * narrow) return std::nullopt;
    }
    wide += f.width > threshold ? 'W' : 'N';
  }
  if (wide.substr(0, 3) != "WWN" || wide.substr(wide.size() - 3) != "WNW") return std::nullopt;
  std::string digits;
  const int weights[4] = {1, 2, 4, 7};
  // Stops short of the three stop bars: with 11 bars only d = 3 runs, since 8 + 3 is not below 11.
  for (size_t d = 3; d + 3 < wide.size(); d += 5) {
    std::string group = wide.substr(d, 5);
    if (std::count(group.begin(), group.end(), 'W') != 2) return std::nullopt;
    int value = 0;
    // The fifth bar has no weight and only brings the wide bars to two. WNNNW is 1, NWNWN is 2 + 7
    // = 9, and NNWWN is 11, which stands for 0.
    for (int i = 0; i < 4; ++i) value += group[i] == 'W' ? weights[i] : 0;
    if (value == 11) value = 0;
    if (value > 9) return std::nullopt;
    digits += static_cast<char>('0' + value);
  }
  return digits;
}

TEST(Interleaved25, FiguresAndPadsAtThreeHundredDpi) {
  struct Case {
    std::string data;
    bool checksum, showChecksum;
    std::string digits;  // as the bars carry them
    std::u16string text;
    int32_t width;
  };
  // A module is 50 * 300 / 2540 = 5.906 pixels. Four pairs take 4 + 4 * 18 + 5 = 81 modules, cut
  // to 478 pixels, and the reported width is 17 more. A pad zero stays in the text even when the
  // check digit is hidden.
  const Case cases[] = {
      // Check digit 0, no pad, 4 pairs: h = 478.
      {"1234567", true, true, "12345670", u"12345670", 495},
      {"1234567", true, false, "12345670", u"1234567", 495},
      // Check digit 5, padded in front.
      {"123456", true, false, "01234565", u"0123456", 495},
      {"123456", true, true, "01234565", u"01234565", 495},
      {"12345", false, true, "012345", u"012345", 389},
      {"123456", false, true, "123456", u"123456", 389},
      {"7", false, true, "07", u"07", 176},
      {"7", true, true, "79", u"79", 176},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data + (c.checksum ? " with check" : ""));
    Symbol s = TwoOfFive(kInterleaved25, c.data);
    s.checksum = c.checksum;
    s.showChecksum = c.showChecksum;
    auto bare = Record(s);
    ASSERT_EQ(bare.drawn, 1);
    EXPECT_EQ(bare.width, c.width);
    EXPECT_EQ(bare.height, 283);
    // Two start bars, five per pair, two stop bars.
    EXPECT_EQ(bare.surface.fills.size(), 4 + 5 * c.digits.size() / 2);

    s.showText = true;
    auto withText = Record(s);
    ASSERT_EQ(withText.surface.texts.size(), 1u);
    EXPECT_EQ(withText.surface.texts[0].text, c.text);

    // The two-digit cases are not decoded; they rest on the bar count, the width and the text.
    if (c.digits.size() >= 6) {
      Apply(s);
      auto read = DecodeZxing(RenderActive(300), ZXing::BarcodeFormat::ITF, {}, 80);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->text, c.digits);
    }
  }
}

TEST(Industrial25, Figure1234567AndTextAtThreeHundredDpi) {
  struct Case {
    std::string data;
    bool checksum, showChecksum;
    std::string digits;
    std::u16string text;
    int32_t width;
  };
  // For eight digits, A is the 46 narrow spaces, one after each bar, and B the bars, 26 narrow and
  // 20 wide, or 86 modules. Each is cut to whole pixels before adding, and the width is 17 more:
  // 271 + 507 + 17 = 795.
  const Case cases[] = {
      // k = 8: A = 271, B = 507.
      {"1234567", true, true, "12345670", u"12345670", 795},
      {"1234567", true, false, "12345670", u"1234567", 795},
      {"1234567", false, true, "1234567", u"1234567", 713},
      {"5", true, true, "55", u"55", 299},
      {"5", false, true, "5", u"5", 216},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data + (c.checksum ? " with check" : ""));
    Symbol s = TwoOfFive(kIndustrial25, c.data);
    s.checksum = c.checksum;
    s.showChecksum = c.showChecksum;
    s.showText = true;
    auto r = Record(s);
    ASSERT_EQ(r.drawn, 1);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.surface.fills.size(), 6 + 5 * c.digits.size());
    EXPECT_EQ(r.surface.fills.front().x, 0.0f);
    EXPECT_EQ(ReadIndustrial(r.surface.fills, 0.0f, 283.46457f), c.digits);
    ASSERT_EQ(r.surface.texts.size(), 1u);
    EXPECT_EQ(r.surface.texts[0].text, c.text);
  }
}

TEST(TwoOfFive, RejectsAnythingButDigits) {
  for (int16_t type : {kInterleaved25, kIndustrial25}) {
    // The byte B2 is a superscript two in Windows-1252, a digit by look but not one of 0 to 9.
    for (std::string data : {"12a4", "12 34", "-1", "1234567890\xB2", "O"}) {
      SCOPED_TRACE(data);
      Symbol s = TwoOfFive(type, data);
      s.showText = true;
      auto r = Record(s);
      EXPECT_EQ(r.drawn, 0);
      EXPECT_TRUE(r.surface.fills.empty());
      EXPECT_TRUE(r.surface.texts.empty());
      // Record sets the width to -1 before drawing, so this shows that a refusal leaves the extent
      // alone.
      EXPECT_EQ(r.width, -1);
    }
  }
}

std::vector<std::string> RandomDigits(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    // Lengths run from 5 to 30, odd and even, so some strings need a pad and others do not.
    out.push_back(linear_symbol::RandomText(random, "0123456789", 5 + random() % 26));
  }
  return out;
}

TEST(Interleaved25, RoundTripThroughZxingAndZbar) {
  std::vector<std::string> cases = {"1234567", "123456", "12345", "000000", "99999999999"};
  for (const std::string& d : RandomDigits(2525, 14)) cases.push_back(d);
  const auto conditions = linear_symbol::RoundTripConditions();
  size_t next = 0;
  int zbarReads = 0;
  for (size_t ci = 0; ci < conditions.size(); ++ci) {
    const auto& condition = conditions[ci];
    for (int j = 0; j < 2; ++j) {
      const std::string& data = cases[next++ % cases.size()];
      const bool checksum = (ci + j) % 2 == 0;
      std::string digits = checksum ? data + CheckDigit(data) : data;
      // The pad depends on the length with the check digit: 123456 becomes 1234565, then 01234565.
      // A zero in front leaves the check digit valid, as the weights count from the right.
      if (digits.size() % 2 != 0) digits = "0" + digits;
      SCOPED_TRACE(linear_symbol::Describe(condition) + ", digits " + digits);
      Symbol s = TwoOfFive(kInterleaved25, data);
      s.moduleWidth = condition.moduleWidth;
      s.ratio = condition.ratio;
      s.moduleHeight = 600;
      s.checksum = checksum;
      s.showText = true;
      Apply(s);
      QImage image = RenderActive(condition.dpi);
      const int quiet = linear_symbol::QuietZone(condition);
      auto zxing = DecodeZxing(image, ZXing::BarcodeFormat::ITF, {}, quiet);
      ASSERT_TRUE(zxing);
      EXPECT_EQ(zxing->text, digits);
      // ZBar may miss a symbol, but what it does read must be right. The count after the loops
      // demands reads from more than half of the drawings, as each condition is drawn twice.
      if (auto zbar = DecodeZbar(image, quiet)) {
        EXPECT_EQ(zbar->text, digits);
        ++zbarReads;
      }
    }
  }
  EXPECT_GT(zbarReads, static_cast<int>(conditions.size()));
}

TEST(Industrial25, RoundTripThroughTheBarReader) {
  const auto conditions = linear_symbol::RoundTripConditions();
  const auto cases = RandomDigits(2552, static_cast<int>(conditions.size()));
  for (size_t ci = 0; ci < conditions.size(); ++ci) {
    const auto& condition = conditions[ci];
    const std::string& data = cases[ci];
    const bool checksum = ci % 2 == 0;
    SCOPED_TRACE(linear_symbol::Describe(condition) + ", data " + data);
    Symbol s = TwoOfFive(kIndustrial25, data);
    s.moduleWidth = condition.moduleWidth;
    s.ratio = condition.ratio;
    s.checksum = checksum;
    auto r = Record(s, condition.dpi);
    ASSERT_EQ(r.drawn, 1);
    ASSERT_FALSE(r.surface.fills.empty());
    // The height comes from the first bar, so this checks that the bars agree, not how tall they
    // are. An odd number of digits gets no pad here.
    EXPECT_EQ(ReadIndustrial(r.surface.fills, 0.0f, r.surface.fills[0].height),
              checksum ? data + CheckDigit(data) : data);
    // The reported width leaves room after the last bar.
    const auto& last = r.surface.fills.back();
    EXPECT_GE(static_cast<float>(r.width), last.x + last.width);
  }
}

}  // namespace
}  // namespace qm::test
