// SPDX-License-Identifier: Apache-2.0
// The DataBar encoders against figures worked out by hand: the character
// widths of a known Omnidirectional symbol, the rank order of every group,
// the Expanded bit strings of each method and mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "databar/databar_linear.h"
#include "databar/databar_widths.h"
#include "databar/expanded.h"
#include "databar/expanded_bits.h"
#include "gs1/gs1.h"

namespace qm::databar {
namespace {

std::string Widths(const uint8_t* w, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + w[i]);
  return s;
}

// (01)09501101530003 by hand. The 13 digits before the check digit,
// 0950110153000, make 950110153000 = 4537077 * 209410 + 858430; then
// 209410 = 1597 * 131 + 203 and 858430 = 1597 * 537 + 841, so the
// characters are 131, 203 (left outside, inside) and 537, 841 (right).
// Sets are ranked lexicographically, the first element growing slowest.
// - 131, outside group 1 (0..160, G_sum 0, T = 1 of the even set): odd rank
//   131 of the 12-module sets of 4 (widest 8): 42 + 36 + 28 + 21 = 127 start
//   with 1 to 4, and 5 1 1 5, 5 1 2 4, 5 1 3 3, 5 1 4 2, 5 1 5 1 follow, so
//   5 1 5 1; even rank 0 of 4 modules: 1 1 1 1 -> elements 5 1 1 1 5 1 1 1.
// - 203, inside group 1 (0..335, T = 4 of the odd set): odd rank 203 % 4 =
//   3 of 5 modules (widest 2, one narrow): 1 1 1 2, 1 1 2 1, 1 2 1 1, 2 1 1 1;
//   even rank 203 / 4 = 50 of 10 modules (widest 7): 49 start with 1 or 2,
//   the second with 3 is 3 1 2 4 -> 2 3 1 1 1 2 1 4.
// - 537, outside group 2 (161..960, T = 10): 376 = 37 * 10 + 6: odd rank
//   37 of 10 modules (widest 6; 25 start with 1, the 13th with 2): 2 3 2 3;
//   even rank 6 of 6 modules (widest 3, one narrow; 6 start with 1): 2 1 1 2
//   -> 2 2 3 1 2 1 3 2.
// - 841, inside group 2 (336..1035, T = 20 of the odd set): 505 = 25 * 20
//   + 5: odd rank 5 of 7 modules (widest 4, one narrow): 1 2 2 2; even rank
//   25 of 8 modules (widest 5; 15 + 10 start with 1 or 2): 3 1 1 3 ->
//   1 3 2 1 2 1 2 3.
// Checksum: the sum of width * 4^(c-1) * 3^(e-1) mod 79 over the four
// characters is 5, below 8, so the finder pair is 5: left 5 / 9 = 0, right
// 5 % 9 = 5. Left to right: guard 1 1, character 1 (e1..e8), finder 0
// (3 8 2 1 1), character 2 from e8 down, character 4 (e1..e8), finder 5
// mirrored (1 1 6 5 2), character 3 from e8 down, guard 1 1: 96 modules.
TEST(DataBarOmni, HandDerivedSymbol) {
  const auto e = EncodeOmni("0950110153000");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->values[0], 131);
  EXPECT_EQ(e->values[1], 203);
  EXPECT_EQ(e->values[2], 537);
  EXPECT_EQ(e->values[3], 841);
  EXPECT_EQ(Widths(e->widths[0], 8), "51115111");
  EXPECT_EQ(Widths(e->widths[1], 8), "23111214");
  EXPECT_EQ(Widths(e->widths[2], 8), "22312132");
  EXPECT_EQ(Widths(e->widths[3], 8), "13212123");
  EXPECT_EQ(e->checksum, 5);
  EXPECT_EQ(e->leftFinder, 0);
  EXPECT_EQ(e->rightFinder, 5);
  EXPECT_EQ(Widths(e->elements.data(), static_cast<int>(e->elements.size())),
            "1151115111382114121113213212123116522312132211");
  const ModuleSymbol s = OmniRows(*e, 24);
  ASSERT_EQ(s.rows.size(), 1u);
  EXPECT_EQ(s.widthX, 96);
  EXPECT_EQ(s.rows[0].heightX, 33);
}

// The finder pairs skip (0, 8) and (8, 0): checksums 7, 8 and 71, 72 sit on
// either side of the gaps.
TEST(DataBarOmni, ChecksumPicksFinderPairs) {
  int seen = 0;
  for (int64_t v = 0; v < 20000 && seen != 0xF; ++v) {
    std::string digits = std::to_string(v * 49999999);
    digits.insert(0, 13 - digits.size(), '0');
    const auto e = EncodeOmni(digits);
    ASSERT_TRUE(e);
    const int pair = 9 * e->leftFinder + e->rightFinder;
    EXPECT_NE(pair, 8);
    EXPECT_NE(pair, 72);
    const int expected = e->checksum + (e->checksum >= 8 ? 1 : 0);
    EXPECT_EQ(pair, expected + (expected >= 72 ? 1 : 0));
    if (e->checksum == 7) seen |= 1;
    if (e->checksum == 8) seen |= 2;
    if (e->checksum == 70) seen |= 4;
    if (e->checksum == 71) seen |= 8;
  }
  EXPECT_EQ(seen, 0xF);
}

// Every group: the rank order enumerates exactly the combinations the
// group has (the counts the standard states), every value of the group
// gives widths that keep its sums, widest elements and narrow rule, and
// ranking them back gives the value.
TEST(DataBarWidths, EveryGroupRoundTrips) {
  struct Possible {
    Variant variant;
    int group;
    int64_t odd, even;
  };
  // odd_possible / even_possible of the groups (all combinations with the
  // sums, widest element and narrow rule).
  const Possible kPossible[] = {
      {Variant::kOmniInside, 3, 52, 10},  {Variant::kOmniInside, 4, 100, 1},
      {Variant::kExpanded, 1, 114, 4},    {Variant::kExpanded, 2, 58, 20},
      {Variant::kLimited, 1, 6538, 28},   {Variant::kLimited, 7, 1, 16632},
      {Variant::kOmniOutside, 3, 31, 34},
  };
  for (const Possible& p : kPossible) {
    int n = 0;
    for (const CharacterGroup& g : kCharacterGroups) {
      if (g.variant != p.variant || ++n != p.group) continue;
      const int k = SetElements(g.variant);
      EXPECT_EQ(CountWidths(g.oddModules, k, g.oddWidest, g.narrowInOdd), p.odd) << n;
      EXPECT_EQ(CountWidths(g.evenModules, k, g.evenWidest, !g.narrowInOdd), p.even) << n;
    }
  }
  for (const CharacterGroup& g : kCharacterGroups) {
    const int k = SetElements(g.variant);
    EXPECT_EQ(g.valueMax - g.valueMin + 1, g.oddUsed * g.evenUsed);
    // Limited has two million values: every 101st and the ends suffice.
    const int step = g.variant == Variant::kLimited ? 101 : 1;
    for (int32_t v = g.valueMin; v <= g.valueMax;
         v += (v + step > g.valueMax && v != g.valueMax) ? g.valueMax - v : step) {
      uint8_t w[14];
      ASSERT_TRUE(CharacterWidths(g.variant, v, w)) << v;
      uint8_t odd[7];
      uint8_t even[7];
      for (int i = 0; i < k; ++i) {
        odd[i] = w[2 * i];
        even[i] = w[2 * i + 1];
      }
      const int64_t rOdd = RankOfWidths(odd, g.oddModules, k, g.oddWidest, g.narrowInOdd);
      const int64_t rEven = RankOfWidths(even, g.evenModules, k, g.evenWidest, !g.narrowInOdd);
      ASSERT_GE(rOdd, 0) << v;
      ASSERT_GE(rEven, 0) << v;
      const int64_t back = g.gSum + (g.tOfOdd ? rEven * g.t + rOdd : rOdd * g.t + rEven);
      ASSERT_EQ(back, v);
    }
  }
  uint8_t w[14];
  EXPECT_FALSE(CharacterWidths(Variant::kOmniOutside, 2841, w));
  EXPECT_FALSE(CharacterWidths(Variant::kExpanded, 4192, w));
  EXPECT_FALSE(CharacterWidths(Variant::kLimited, -1, w));
}

std::string B(uint32_t value, int count) {
  std::string s;
  for (int i = count - 1; i >= 0; --i) s += ((value >> i) & 1) != 0 ? '1' : '0';
  return s;
}

// The 12 digits after the first of a GTIN, 10 bits a triple.
std::string G12(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return B(a, 10) + B(b, 10) + B(c, 10) + B(d, 10);
}

struct BitsCase {
  const char* data;
  const char* method;
  std::string bits;
};

// Each bit string by hand: linkage 0, the method, the fields, the general
// field (numeric pairs 8 + 11 d1 + d2; FNC1 is 10), padding to whole
// 12-bit characters. The 2-bit variable-length field: symbol characters
// (with the check character) odd, more than 14.
TEST(DataBarExpandedBits, EachMethodAndMode) {
  const std::string gtin = G12(950, 110, 153, 0);     // 0950110153000(3)
  const std::string gtin9 = G12(889, 876, 543, 210);  // 9889876543210(6)
  const BitsCase kCases[] = {
      // 60 bits: 5 data characters exactly.
      {"(01)98898765432106(3103)001750", "0100",
       "0"
       "0100" +
           gtin9 + B(1750, 15)},
      // (3203) 1234 is 10000 + 1234.
      {"(01)98898765432106(3203)001234", "0101",
       "0"
       "0101" +
           gtin9 + B(11234, 15)},
      // (3202) 012345 is above 9999: 20 bits 2 * 100000 + 12345; date
      // 99 * 384 + (12 - 1) * 32 + 31 = 38399.
      {"(01)98898765432106(3202)012345(15)991231", "0111101",
       "0"
       "0111101" +
           gtin9 + B(212345, 20) + B(38399, 16)},
      // (3101) without a date: 38400.
      {"(01)98898765432106(3101)000500", "0111000",
       "0"
       "0111000" +
           gtin9 + B(100500, 20) + B(38400, 16)},
      // 48 + 14 = 62 bits: 6 characters, 7 with the check (odd, "10");
      // padding 0000 then 00100 cut to 10 bits.
      {"(01)09501101530003(10)12", "1",
       "0"
       "1"
       "10"
       "0000" +
           gtin + B(19, 7) + B(21, 7) +
           "0000"
           "001000"},
      // "10" then latch 0000 and A B - C in 6 bits: 83 bits, 7 characters,
      // 8 with the check ("00"); 1 bit of 00100.
      {"(01)09501101530003(10)AB-C", "1",
       "0"
       "1"
       "00"
       "0000" +
           gtin + B(19, 7) +
           "0000"
           "100000"
           "100001"
           "111100"
           "100010"
           "0"},
      // Lower case: 0000 then 00100 into ISO/IEC 646, 7 bits a letter; 78
      // bits, 7 characters; padding 00100 and a 0.
      {"(01)09501101530003(10)ab", "1",
       "0"
       "1"
       "00"
       "0000" +
           gtin + B(19, 7) +
           "0000"
           "00100"
           "1011010"
           "1011011"
           "001000"},
      // A lone last digit with 5 bits left of 60: 4 bits (digit + 1).
      {"(01)09501101530003(10)1", "1",
       "0"
       "1"
       "00"
       "0000" +
           gtin + B(19, 7) +
           "0010"
           "0"},
      // A lone last digit with 10 bits left of 72: the 4-bit form would
      // leave 7 or more, so it goes with FNC1: 8 + 33 + 10.
      {"(01)09501101530003(10)123", "1",
       "0"
       "1"
       "10"
       "0000" +
           gtin + B(19, 7) + B(21, 7) + B(51, 7) + "000"},
      // (3922) x = 2, then the price and the rest in the general field:
      // 12 34 5-FNC1 31 03 00 17 50; 106 bits, 9 characters, 10 with the
      // check ("00"), 2 bits of padding.
      {"(01)98898765432106(3922)12345(3103)001750", "01100",
       "0"
       "01100"
       "00" +
           gtin9 + "10" + B(21, 7) + B(45, 7) + B(73, 7) + B(42, 7) + B(11, 7) + B(8, 7) +
           B(26, 7) + B(63, 7) + "00"},
      // (3932) x = 2, currency 978 in 10 bits, then 12 3-FNC1 31 03 00 17
      // 50: 109 bits, 10 characters, 11 with the check ("10"); 11 bits of
      // padding: 0000 and 00100 00.
      {"(01)98898765432106(3932)978123(3103)001750", "01101",
       "0"
       "01101"
       "10" +
           gtin9 + "10" + B(978, 10) + B(21, 7) + B(51, 7) + B(42, 7) + B(11, 7) + B(8, 7) +
           B(26, 7) + B(63, 7) +
           "0000"
           "0010000"},
      // No (01): "00", then "91" (8 + 99 + 1 = 108), latch, A B C; 34
      // bits fill the least 3 characters, 4 with the check.
      {"(91)ABC", "00",
       "0"
       "00"
       "00" +
           B(108, 7) +
           "0000"
           "100000"
           "100001"
           "100010"
           "00"},
      // A GTIN not starting with 9 cannot use the weight methods.
      // 31 03 00 17 50: 83 bits, 7 characters, 8 with the check.
      {"(01)09501101530003(3103)001750", "1",
       "0"
       "1"
       "00"
       "0000" +
           gtin + B(42, 7) + B(11, 7) + B(8, 7) + B(26, 7) + B(63, 7) + "0"},
  };
  for (const BitsCase& c : kCases) {
    gs1::ElementString element;
    ASSERT_EQ(gs1::ParseBracketed(c.data, element), "") << c.data;
    ExpandedBits out;
    ASSERT_EQ(EncodeExpandedBits(element, 0, out), "") << c.data;
    EXPECT_EQ(out.method, c.method) << c.data;
    EXPECT_EQ(out.bits, c.bits) << c.data;
    ASSERT_EQ(out.bits.size() % 12, 0u) << c.data;
    EXPECT_EQ(out.characters.size(), out.bits.size() / 12) << c.data;
  }
}

// 74 digits or 41 letters fill the 21 data characters; one more is refused
// with the rule.
TEST(DataBarExpandedBits, Capacity) {
  struct Case {
    std::string data;
    bool fits;
  };
  const Case kCases[] = {
      {"(01)09501101530003(91)" + std::string(56, '7'), true},
      {"(01)09501101530003(91)" + std::string(57, '7'), false},
      {"(91)" + std::string(39, 'Q'), true},
      {"(91)" + std::string(40, 'Q'), false},
  };
  for (const Case& c : kCases) {
    gs1::ElementString element;
    ASSERT_EQ(gs1::ParseBracketed(c.data, element), "") << c.data;
    ExpandedBits out;
    const std::string refusal = EncodeExpandedBits(element, 0, out);
    if (c.fits) {
      EXPECT_EQ(refusal, "") << c.data;
      EXPECT_EQ(out.characters.size(), 21u) << c.data;
    } else {
      EXPECT_NE(refusal.find("at most 21 data characters (74 digits or 41 letters)"),
                std::string::npos)
          << refusal;
    }
  }
}

// A stacked symbol never leaves one symbol character alone in its last
// row: (01) alone is 4 data characters and the check, 5 at 4 a row, so a
// fifth data character pads it.
TEST(DataBarExpandedBits, StackedLastRowHoldsTwo) {
  gs1::ElementString element;
  ASSERT_EQ(gs1::ParseBracketed("(01)09501101530003", element), "");
  ExpandedBits one;
  ExpandedBits stacked;
  ASSERT_EQ(EncodeExpandedBits(element, 0, one), "");
  ASSERT_EQ(EncodeExpandedBits(element, 4, stacked), "");
  EXPECT_EQ(one.characters.size(), 4u);
  EXPECT_EQ(stacked.characters.size(), 5u);
  ExpandedSymbol symbol;
  ASSERT_TRUE(BuildExpanded(stacked.characters, symbol));
  const ModuleSymbol s = ExpandedRows(symbol, 4);
  // Two rows of 34 X and the three separator rows between them.
  ASSERT_EQ(s.rows.size(), 5u);
  EXPECT_EQ(s.rows[0].heightX, 34);
  EXPECT_EQ(s.rows[4].heightX, 34);
  // Guard, two pairs of 49 modules, two closing modules.
  EXPECT_EQ(s.rows[0].dark.size(), 2u + 2 * 49 + 2);
  EXPECT_EQ(s.rows[4].dark.size(), 2u + 17 + 15 + 17 + 2);
}

// The check character: 211 * (N - 4) + the weighted sum mod 211, the
// weights of each character by its pair's finder.
TEST(DataBarExpanded, CheckCharacterCountsCharacters) {
  std::vector<int32_t> data(5, 0);
  data[0] = 1;  // widths of value 1 in the first character only
  ExpandedSymbol s;
  ASSERT_TRUE(BuildExpanded(data, s));
  // 6 characters: 3 pairs A1 B2 B1.
  ASSERT_EQ(s.finders.size(), 3u);
  EXPECT_EQ(s.finders[1], 2 * 1 + 1);
  EXPECT_EQ(s.finders[2], 2 * 1);
  int32_t sum = 0;
  const int kWeightsA1Right[8] = {1, 3, 9, 27, 81, 32, 96, 77};
  for (int e = 0; e < 8; ++e) sum += s.widths[1][e] * kWeightsA1Right[e];
  for (int j = 2; j < 6; ++j) {
    const int code = s.finders[static_cast<size_t>(j / 2)];
    for (int e = 0; e < 8; ++e) {
      sum += s.widths[static_cast<size_t>(j)][e] *
             ExpandedWeight(code / 2, code % 2 == 1, j % 2 == 1, e + 1);
    }
  }
  EXPECT_EQ(s.checksum, sum % 211);
  EXPECT_EQ(s.values[0], 211 * 2 + sum % 211);
  // A few weights as the standard lists them.
  EXPECT_EQ(ExpandedWeight(0, true, false, 1), 20);
  EXPECT_EQ(ExpandedWeight(0, true, true, 8), 205);
  EXPECT_EQ(ExpandedWeight(1, false, false, 4), 147);
  EXPECT_EQ(OmniWeight(3, 8), 74);
  EXPECT_EQ(LimitedWeight(true, 14), 74);
}

}  // namespace
}  // namespace qm::databar

namespace qm::databar {
namespace {

// Rows of Expanded Stacked: at most `segments` characters a row, 34 X each,
// three separator rows between two rows: the one against a row is light
// wherever that row is dark (no bar grows into the separator), the middle
// one alternates, and the four modules at either end stay light.
TEST(DataBarExpanded, StackedRowsAndSeparators) {
  gs1::ElementString element;
  ASSERT_EQ(
      gs1::ParseBracketed("(01)09501101530003(10)ABC123456789DEF(21)12345678901234567890", element),
      "");
  for (int segments : {2, 4, 6, 8, 20}) {
    ExpandedBits bits;
    ASSERT_EQ(EncodeExpandedBits(element, segments, bits), "");
    ExpandedSymbol symbol;
    ASSERT_TRUE(BuildExpanded(bits.characters, symbol));
    const auto n = static_cast<int>(symbol.values.size());
    const int rows = (n + segments - 1) / segments;
    const ModuleSymbol s = ExpandedRows(symbol, segments);
    ASSERT_EQ(s.rows.size(), static_cast<size_t>(4 * rows - 3)) << segments;
    for (int r = 0; r < rows; ++r) {
      const ModuleRow& row = s.rows[static_cast<size_t>(4 * r)];
      EXPECT_EQ(row.heightX, 34);
      const int chars = std::min(segments, n - r * segments);
      // Guard, characters of 17, a finder of 15 for each pair, two modules.
      EXPECT_EQ(row.dark.size(), static_cast<size_t>(2 + 17 * chars + 15 * ((chars + 1) / 2) + 2))
          << segments << " row " << r;
      if (r == 0) continue;
      const ModuleRow& above = s.rows[static_cast<size_t>(4 * r - 4)];
      const ModuleRow& first = s.rows[static_cast<size_t>(4 * r - 3)];
      const ModuleRow& middle = s.rows[static_cast<size_t>(4 * r - 2)];
      const ModuleRow& last = s.rows[static_cast<size_t>(4 * r - 1)];
      for (const ModuleRow* sep : {&first, &middle, &last}) {
        EXPECT_EQ(sep->heightX, 1);
        ASSERT_EQ(sep->dark.size(), above.dark.size());
        for (size_t i : {0u, 1u, 2u, 3u}) {
          EXPECT_EQ(sep->dark[i], 0);
          EXPECT_EQ(sep->dark[sep->dark.size() - 1 - i], 0);
        }
      }
      for (size_t i = 0; i < first.dark.size(); ++i) {
        if (above.dark[i] != 0) {
          EXPECT_EQ(first.dark[i], 0) << i;
        }
        if (i < row.dark.size() && row.dark[i] != 0) {
          EXPECT_EQ(last.dark[i], 0) << i;
        }
        if (i >= 4 && i + 4 < middle.dark.size()) {
          EXPECT_EQ(middle.dark[i], (i - 4) % 2) << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qm::databar
