// SPDX-License-Identifier: Apache-2.0
#include "datamatrix/placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "datamatrix/size_table.h"

namespace qm {
namespace {

const DataMatrixSymbolSize& SizeOf(int rows) {
  for (const DataMatrixSymbolSize& size : DataMatrixSizeTable()) {
    if (size.symbolRows == rows) return size;
  }
  ADD_FAILURE() << "no size " << rows;
  return DataMatrixSizeTable()[0];
}

TEST(DataMatrixSizeTable, PicksTheSmallestSymbolThatHoldsTheData) {
  const std::pair<int, int> cases[] = {{1, 10},  {3, 10},   {4, 12},   {62, 32},
                                       {63, 36}, {204, 52}, {205, 64}, {1558, 144}};
  for (auto [count, rows] : cases) {
    ASSERT_NE(SmallestSymbolFor(count), nullptr) << count;
    EXPECT_EQ(SmallestSymbolFor(count)->symbolRows, rows) << count;
  }
  EXPECT_EQ(SmallestSymbolFor(1559), nullptr);
}

// Every size: the sweep places each bit of every data and error-correction
// codeword exactly once, the table's sizes agree with each other, and only
// the sizes whose corner stays free get the two fixed dark modules.
TEST(DataMatrixPlacement, PlacesEveryCodewordBitOnceInEverySize) {
  for (const DataMatrixSymbolSize& size : DataMatrixSizeTable()) {
    SCOPED_TRACE(size.symbolRows);
    int across = size.mappingColumns / size.regionColumns;
    EXPECT_EQ(across * across, size.regionCount);
    EXPECT_EQ(size.symbolColumns, size.mappingColumns + 2 * across);
    EXPECT_EQ(size.blockCount * size.blockEcc, size.eccCodewords);

    std::vector<int32_t> matrix = BuildPlacementMatrix(size.mappingRows, size.mappingColumns);
    ASSERT_EQ(matrix.size(), static_cast<size_t>(size.mappingRows) * size.mappingColumns);
    const int bits = 8 * (size.dataCapacity + size.eccCodewords);
    std::vector<int> seen(bits, 0);
    int fixedDark = 0;
    for (int32_t entry : matrix) {
      if (entry == kPlacementFixedDark) {
        ++fixedDark;
      } else if (entry != kPlacementLight) {
        ASSERT_GE(entry, 0);
        ASSERT_LT(entry, bits);
        ++seen[entry];
      }
    }
    for (int bit = 0; bit < bits; ++bit) ASSERT_EQ(seen[bit], 1) << "bit " << bit;
    bool freeCorner = size.symbolRows == 12 || size.symbolRows == 16 || size.symbolRows == 20 ||
                      size.symbolRows == 24;
    EXPECT_EQ(fixedDark, freeCorner ? 2 : 0);
  }
}

TEST(DataMatrixPlacement, TwelveByTwelveHasItsFixedCornerWhateverTheData) {
  const DataMatrixSymbolSize& size = SizeOf(12);
  for (uint8_t fill : {0x00, 0xFF, 0xA5}) {
    std::vector<uint8_t> codewords(size.dataCapacity + size.eccCodewords, fill);
    std::vector<uint8_t> modules = BuildSymbolModules(size, codewords);
    ASSERT_EQ(modules.size(), 144u);
    // Mapping (r, c) is symbol (r + 1, c + 1) in a one-region symbol.
    auto mapped = [&](int r, int c) { return modules[(r + 1) * 12 + (c + 1)]; };
    EXPECT_EQ(mapped(9, 9), 1) << int(fill);
    EXPECT_EQ(mapped(8, 8), 1) << int(fill);
    EXPECT_EQ(mapped(8, 9), 0) << int(fill);
    EXPECT_EQ(mapped(9, 8), 0) << int(fill);
  }
}

// With all codewords zero only the finder lines are dark: in 32 x 32 the
// outer L and clock track and the lines between the two regions across and
// down.
TEST(DataMatrixPlacement, DrawsTheFinderLinesOfEveryRegion) {
  const DataMatrixSymbolSize& size = SizeOf(32);
  std::vector<uint8_t> codewords(size.dataCapacity + size.eccCodewords, 0);
  std::vector<uint8_t> modules = BuildSymbolModules(size, codewords);
  ASSERT_EQ(modules.size(), 32u * 32u);
  for (int row = 0; row < 32; ++row) {
    for (int col = 0; col < 32; ++col) {
      bool odd = row % 2 == 1;
      bool even = col % 2 == 0;
      bool dark = col == 0 || row == 31 || col == 16 || row == 15 ||
                  ((col == 31 || col == 15) && odd) || ((row == 0 || row == 16) && even);
      ASSERT_EQ(modules[row * 32 + col], dark ? 1 : 0) << row << ", " << col;
    }
  }
}

TEST(DataMatrixPlacement, RefusesSizesTheSweepCannotFill) {
  EXPECT_TRUE(BuildPlacementMatrix(6, 8).empty());
  EXPECT_TRUE(BuildPlacementMatrix(8, 0).empty());
  EXPECT_TRUE(BuildSymbolModules(SizeOf(10), std::vector<uint8_t>(7, 0)).empty());
}

}  // namespace
}  // namespace qm
