// SPDX-License-Identifier: Apache-2.0
#include "pdf417/layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "pdf417/compaction.h"

namespace qm {
namespace {

TEST(ChoosePdf417Defaults, LevelAndRowsFollowHalfTheTypedLength) {
  struct Case {
    int32_t dataLength, eccLevel, rows;
  };
  const Case cases[] = {
      {1, 2, 3},
      {6, 2, 4},
      {79, 2, 16},
      {80, 3, 14},
      {167, 3, 24},
      {168, 3, 20},
      {319, 3, 35},
      {320, 4, 32},
      {415, 4, 39},
      {416, 4, 34},
      {639, 4, 50},
      {640, 5, 48},
      {1051, 5, 73},
      {1052, 5, 65},
      {1725, 5, 102},
      // These two were level 0, the fault of dropping all error correction
      // for long data; the level now stays 5 (and the renderer takes the
      // level recommended for the codewords the data actually took).
      {1726, 5, 0},
      {100000, 5, 0},
  };
  for (const Case& c : cases) {
    const Pdf417Defaults d = ChoosePdf417Defaults(c.dataLength);
    EXPECT_EQ(d.eccLevel, c.eccLevel) << c.dataLength;
    EXPECT_EQ(d.rows, c.rows) << c.dataLength;
    EXPECT_EQ(d.rowRatio, 3);
    EXPECT_EQ(d.moduleWidth, 30);
  }
}

TEST(ChooseEccLevel, LowersUntilTheCodewordsFit) {
  struct Case {
    int32_t level, n, expected;
  };
  const Case cases[] = {
      {9, 100, 8}, {9, 500, 7}, {8, 413, 8}, {8, 414, 7}, {8, 923, 0},     {2, 923, 0},
      {2, 6, 2},   {0, 923, 0}, {29, 1, 8},  {30, 1, 8},  {INT_MAX, 1, 8}, {INT_MAX, 500, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseEccLevel(c.level, c.n), c.expected) << c.level << " " << c.n;
  }
}

TEST(ChooseRows, ClampsAndGrowsUntilThirtyColumnsAreEnough) {
  struct Case {
    int32_t rows, m, expected;
  };
  const Case cases[] = {
      {2, 14, 3}, {95, 14, 90}, {INT_MIN, 14, 3}, {INT_MAX, 14, 90},
      {3, 97, 4}, {3, 89, 3},   {3, 925, 31},     {40, 925, 40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseRows(c.rows, c.m), c.expected) << c.rows << " " << c.m;
  }
}

Pdf417Symbol LayOut(std::vector<int32_t> codewords, int32_t level, int32_t rows) {
  Pdf417Symbol symbol;
  EXPECT_TRUE(LayOutPdf417(std::move(codewords), level, rows, symbol));
  return symbol;
}

TEST(LayOutPdf417, TextPdf417WithStartValues) {
  // The codewords of "PDF417" from slot 1 on, at the automatic level 2 and
  // 4 rows its length of 6 characters gives.
  const Pdf417Symbol symbol = LayOut({0, 900, 453, 178, 121, 239}, 2, 4);
  EXPECT_EQ(symbol.level, 2);
  EXPECT_EQ(symbol.eccCount, 8);
  EXPECT_EQ(symbol.rows, 4);
  EXPECT_EQ(symbol.cols, 4);
  EXPECT_EQ(symbol.pad, 2);
  EXPECT_EQ(symbol.codewords, (std::vector<int32_t>{8, 900, 453, 178, 121, 239, 900, 900, 19, 135,
                                                    328, 743, 266, 37, 460, 41}));
  const int32_t expected[4][2] = {{1, 3}, {6, 1}, {3, 6}, {31, 33}};
  for (int r = 0; r < 4; ++r) {
    const RowIndicators ri = Pdf417RowIndicators(r, 4, 4, 2);
    EXPECT_EQ(ri.left, expected[r][0]) << r;
    EXPECT_EQ(ri.right, expected[r][1]) << r;
  }
  ASSERT_EQ(symbol.rowPatterns.size(), 4u);
  EXPECT_EQ(symbol.rowPatterns[0],
            "81111113"
            "41111144"
            "21111425"
            "14232212"
            "31312223"
            "51211142"
            "31111235"
            "711311121");
  for (const std::string& row : symbol.rowPatterns) EXPECT_EQ(row.size(), 8u * 4 + 33);
}

TEST(LayOutPdf417, TooFewRowsForTheDataGrow) {
  // 89 slots at level 2 with 3 rows would need 33 columns.
  const Pdf417Symbol symbol = LayOut(std::vector<int32_t>(89, 1), 2, 3);
  EXPECT_EQ(symbol.rows, 4);
  EXPECT_EQ(symbol.cols, 25);
  EXPECT_EQ(symbol.pad, 3);
  EXPECT_EQ(symbol.codewords.size(), 100u);
  EXPECT_EQ(symbol.codewords[0], 92);
}

TEST(LayOutPdf417, CapacityLimit) {
  const Pdf417Symbol full = LayOut(std::vector<int32_t>(923, 1), 8, 31);
  EXPECT_EQ(full.level, 0);
  EXPECT_EQ(full.eccCount, 2);
  EXPECT_EQ(full.cols, 30);

  Pdf417Symbol symbol;
  EXPECT_FALSE(LayOutPdf417(std::vector<int32_t>(924, 1), 0, 31, symbol));
  EXPECT_FALSE(LayOutPdf417({}, 0, 3, symbol));
}

// At 90 rows, 908 codewords take 11 columns; the 82 pad codewords would
// make the length descriptor 982, which no pattern stands for.
TEST(LayOutPdf417, RefusesALengthDescriptorBeyondTheLastCodeword) {
  Pdf417Symbol symbol;
  EXPECT_FALSE(LayOutPdf417(std::vector<int32_t>(900, 1), 2, 90, symbol));
  const Pdf417Symbol fits = LayOut(std::vector<int32_t>(850, 1), 2, 90);
  EXPECT_EQ(fits.codewords[0], 892);
}

}  // namespace
}  // namespace qm
