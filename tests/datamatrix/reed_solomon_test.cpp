// SPDX-License-Identifier: Apache-2.0
#include "datamatrix/reed_solomon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "datamatrix/encodation.h"
#include "datamatrix/size_table.h"

namespace qm {
namespace {

using ::testing::ElementsAre;

// Carry-less multiplication reduced by 301, bit by bit: independent of the
// tables under test.
int SlowMultiply(int a, int b) {
  int product = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (b & (1 << bit)) product ^= a << bit;
  }
  for (int bit = 15; bit >= 8; --bit) {
    if (product & (1 << bit)) product ^= 301 << (bit - 8);
  }
  return product;
}

TEST(DataMatrixReedSolomon, MultipliesInTheField) {
  EXPECT_EQ(GaloisMultiply(2, 128), 45);
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      ASSERT_EQ(GaloisMultiply(a, b), SlowMultiply(a, b)) << a << " x " << b;
    }
  }
}

TEST(DataMatrixReedSolomon, BuildsTheGeneratorAndTheSmallestSymbolsCorrection) {
  EXPECT_THAT(GeneratorPolynomial(5), ElementsAre(228, 48, 15, 111, 62, 1));
  uint8_t block[8] = {142, 164, 186};
  ReedSolomonEncode(block, 3, 5);
  EXPECT_THAT(block, ElementsAre(142, 164, 186, 114, 25, 5, 88, 102));
}

// The block's polynomial, data then error correction, evaluated at alpha^r
// with the slow multiplication: zero for r = 1 to n when the block is a
// codeword of the code.
int Syndrome(const std::vector<uint8_t>& block, int r) {
  int x = 1;
  for (int i = 0; i < r; ++i) x = SlowMultiply(x, 2);
  int acc = 0;
  for (uint8_t c : block) acc = SlowMultiply(acc, x) ^ c;
  return acc;
}

// Every size: the data are dealt to the blocks in turn (52 x 52: block 0
// holds 0, 2, ..., 202 and its correction starts at 204; 144 x 144: blocks
// 8 and 9 one short), each block's correction dealt out after the data the
// same way, and every block a codeword of the code.
TEST(DataMatrixReedSolomon, InterleavesTheBlocksOfEverySize) {
  std::mt19937 random(4);
  for (const DataMatrixSymbolSize& size : DataMatrixSizeTable()) {
    DataMatrixEncoding encoding;
    encoding.codewords.assign(kDataMatrixBufferBytes, 0);
    for (int i = 0; i < size.dataCapacity; ++i) encoding.codewords[i] = random() & 0xFF;
    std::vector<uint8_t> data(encoding.codewords.begin(),
                              encoding.codewords.begin() + size.dataCapacity);
    encoding.codewordCount = size.dataCapacity;
    AddErrorCorrection(encoding, size);

    const int blocks = size.blockCount;
    int dealt = 0;
    for (int j = 0; j < blocks; ++j) {
      int length = size.blockData - (size.symbolRows == 144 && j >= 8 ? 1 : 0);
      std::vector<uint8_t> block;
      for (int i = 0; i < length; ++i) block.push_back(encoding.codewords[j + i * blocks]);
      for (int l = 0; l < size.blockEcc; ++l) {
        block.push_back(encoding.codewords[size.dataCapacity + l * blocks + j]);
      }
      for (int r = 1; r <= size.blockEcc; ++r) {
        ASSERT_EQ(Syndrome(block, r), 0) << size.symbolRows << " block " << j << " root " << r;
      }
      dealt += length;
    }
    EXPECT_EQ(dealt, size.dataCapacity) << size.symbolRows;
    EXPECT_TRUE(std::equal(data.begin(), data.end(), encoding.codewords.begin()))
        << "data moved in " << size.symbolRows;
    EXPECT_EQ(encoding.codewords[size.dataCapacity + size.eccCodewords], 0) << size.symbolRows;
  }
}

}  // namespace
}  // namespace qm
