// SPDX-License-Identifier: Apache-2.0
// The codewords, check words and mode message of Aztec symbols, worked out
// by hand or checked by their algebra, and the sizes the data gets.
#include "aztec/symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "aztec/encodation.h"
#include "aztec/galois.h"
#include "aztec/tables.h"

namespace qm {
namespace {

std::string BitString(const std::vector<uint8_t>& bits) {
  std::string s;
  for (uint8_t b : bits) s += b != 0 ? '1' : '0';
  return s;
}

// The ring around the bull's-eye read as a reader does: 7 bits a side
// (compact, distance 5 from the centre) clockwise from the top left.
std::string CompactRing(const AztecMatrix& m) {
  const int c = m.size / 2;
  std::string s;
  for (int o = -3; o <= 3; ++o) s += m.Dark(c - 5, c + o) ? '1' : '0';
  for (int o = -3; o <= 3; ++o) s += m.Dark(c + o, c + 5) ? '1' : '0';
  for (int o = 3; o >= -3; --o) s += m.Dark(c + 5, c + o) ? '1' : '0';
  for (int o = 3; o >= -3; --o) s += m.Dark(c + o, c - 5) ? '1' : '0';
  return s;
}

// "AB" in upper: A = 2, B = 3, 00010 00011. In 6-bit codewords: 000100
// (its first five bits are mixed, so six are taken) = 4, then 0011 filled
// with 1s to 001111 = 15: two data codewords, the smallest symbol
// (compact, 1 layer, 17 codewords) with 15 check words.
//
// Its mode message: layers - 1 = 0 in 2 bits, data codewords - 1 = 1 in 6:
// 00000001, the words 0000 0001. Over GF(16) (x^4 + x + 1, alpha = 2:
// alpha^1..15 = 2 4 8 3 6 12 11 5 10 7 14 15 13 9 1) the generator of the
// 5 check words is (x - a)(x - a^2)(x - a^3)(x - a^4)(x - a^5):
//   (x + 2)(x + 4)             = x^2 + 6x + 8
//   (.. )(x + 8)               = x^3 + 14x^2 + 7x + 3         (6+8, 8+6*8=8+5, 3)
//   (.. )(x + 3)               = x^4 + 13x^3 + 12x^2 + 12x + 5
//   (.. )(x + 6)               = x^5 + 11x^4 + 4x^3 + 6x^2 + 2x + 1
// The message polynomial is 1 (0 x + 1), so the check words are the
// remainder of x^5 by the generator: its lower coefficients, 11 4 6 2 1.
// The 28 bits: 0000 0001 1011 0100 0110 0010 0001.
TEST(AztecSymbol, HandDerivedCompactModeMessage) {
  const AztecEncodeResult r = EncodeAztec(AztecSymbolsOf("AB"), {});
  ASSERT_TRUE(r.symbol) << r.detail;
  const AztecSymbol& s = *r.symbol;
  EXPECT_TRUE(s.compact);
  EXPECT_EQ(s.layers, 1);
  EXPECT_EQ(s.dataCodewords, 2);
  EXPECT_EQ(s.checkCodewords, 15);
  EXPECT_EQ(s.codewords[0], 4);
  EXPECT_EQ(s.codewords[1], 15);
  EXPECT_EQ(AztecModeWords(true, 1, 2), (std::vector<uint16_t>{0, 1, 11, 4, 6, 2, 1}));
  EXPECT_EQ(BitString(s.modeMessage), "0000000110110100011000100001");
  EXPECT_EQ(CompactRing(s.matrix), "0000000110110100011000100001");
  // The orientation marks: three dark at the top left, two at the top
  // right, one at the bottom right, none at the bottom left.
  const int c = s.matrix.size / 2;
  const int corner[4][3][2] = {{{-4, -5}, {-5, -5}, {-5, -4}},
                               {{-5, 4}, {-5, 5}, {-4, 5}},
                               {{4, 5}, {5, 5}, {5, 4}},
                               {{5, -4}, {5, -5}, {4, -5}}};
  const char* expected[4] = {"111", "011", "100", "000"};
  for (int k = 0; k < 4; ++k) {
    std::string marks;
    for (const auto& at : corner[k]) marks += s.matrix.Dark(c + at[0], c + at[1]) ? '1' : '0';
    EXPECT_EQ(marks, expected[k]) << "corner " << k;
  }
}

// Rune 0: the words 0 0 have the check words 0 0 0 0 0 (the remainder of
// the zero polynomial), and every word is stored XOR 1010. Rune 1 is the
// message polynomial 1 of the case above: 0 1 11 4 6 2 1, each XOR 1010.
TEST(AztecSymbol, HandDerivedRunes) {
  const AztecSymbol zero = EncodeAztecRune(0);
  EXPECT_EQ(zero.matrix.size, 11);
  EXPECT_EQ(BitString(zero.modeMessage), "1010101010101010101010101010");
  EXPECT_EQ(CompactRing(zero.matrix), "1010101010101010101010101010");
  EXPECT_EQ(AztecRuneWords(1), (std::vector<uint16_t>{10, 11, 1, 14, 12, 8, 11}));
}

// The largest symbol at the default level holds the figures the
// symbology's facts give: 3832 digits, 3067 capitals, 1914 bytes.
TEST(AztecSymbol, LargestSymbolHoldsTheStatedFigures) {
  for (const auto& [c, most] : {std::pair{'5', 3832}, {'Q', 3067}, {'\xC4', 1914}}) {
    EXPECT_TRUE(EncodeAztec(AztecSymbolsOf(std::string(most, c)), {}).symbol) << c;
    EXPECT_FALSE(EncodeAztec(AztecSymbolsOf(std::string(most + 1, c)), {}).symbol) << c;
  }
}

// A full-range symbol: the bull's-eye of dark rings at even distances up
// to 6 from the centre, and the reference grid, every 16th row and column
// from the centre, dark at an even distance along it (the readers skip the
// grid, so it is checked here).
TEST(AztecSymbol, FullRangeFinderAndReferenceGrid) {
  AztecOptions options;
  options.layers = 20;
  options.compact = false;
  const AztecEncodeResult r = EncodeAztec(AztecSymbolsOf("grid"), options);
  ASSERT_TRUE(r.symbol);
  const AztecMatrix& m = r.symbol->matrix;
  ASSERT_EQ(m.size, 101);
  const int c = 50;
  for (int dy = -6; dy <= 6; ++dy) {
    for (int dx = -6; dx <= 6; ++dx) {
      const int d = std::max(std::abs(dx), std::abs(dy));
      ASSERT_EQ(m.Dark(c + dy, c + dx), d % 2 == 0) << dx << " " << dy;
    }
  }
  int checked = 0;
  for (int line = c % 16; line < m.size; line += 16) {
    for (int k = 0; k < m.size; ++k) {
      if (std::abs(k - c) <= 7 && std::abs(line - c) <= 7) continue;  // the core
      ASSERT_EQ(m.Dark(line, k), (k - c) % 2 == 0) << "row " << line << " col " << k;
      ASSERT_EQ(m.Dark(k, line), (k - c) % 2 == 0) << "col " << line << " row " << k;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 7 * 101 - 15);
}

// The codeword polynomial of every symbol vanishes at alpha^1 .. alpha^K
// for its K check words, in its layer field.
TEST(AztecSymbol, CheckWordsAreRootsOfTheGenerator) {
  for (const std::string& data :
       {std::string("AB"), std::string(200, 'q'), std::string(1500, '7')}) {
    const AztecEncodeResult r = EncodeAztec(AztecSymbolsOf(data), {});
    ASSERT_TRUE(r.symbol);
    const AztecSymbol& s = *r.symbol;
    const AztecField& f = AztecFieldFor(s.codewordBits);
    uint16_t alpha = 1;
    for (int i = 1; i <= s.checkCodewords; ++i) {
      alpha = f.Multiply(alpha, 2);
      uint16_t value = 0;
      for (uint16_t w : s.codewords) value = static_cast<uint16_t>(f.Multiply(value, alpha) ^ w);
      ASSERT_EQ(value, 0) << data.size() << " root " << i;
    }
  }
}

TEST(AztecSymbol, BitStuffing) {
  struct Case {
    std::vector<uint8_t> bits;
    int size;
    std::vector<uint16_t> words;
  };
  const std::vector<Case> cases = {
      // 00000 takes a 1: 000001, then the 0 left over starts the next.
      {{0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0}, 6, {0b000001, 0b011010}},
      // 11111 takes a 0; the rest, 1, filled with 1s is all ones: 111110.
      {{1, 1, 1, 1, 1, 1}, 6, {0b111110, 0b111110}},
      // Mixed bits pass whole; the last is filled with 1s.
      {{1, 0, 1, 0, 1, 0, 0, 1}, 6, {0b101010, 0b011111}},
      // Seven 0s take a 1; 1 0 is filled with 1s.
      {{0, 0, 0, 0, 0, 0, 0, 1, 0}, 8, {0b00000001, 0b10111111}},
  };
  for (const Case& c : cases) EXPECT_EQ(StuffAztecBits(c.bits, c.size), c.words);
}

// 23 % of the codewords, rounded up, plus 3: compact 1 layer (17) keeps 7
// check words; full 32 layers (1664) keeps 383 + 3 = 386, leaving 1278.
// Compact 4 layers at 5 % could hold 69 but the mode message counts 64.
TEST(AztecSymbol, Capacities) {
  EXPECT_EQ(AztecMinCheckWords(17, 23), 7);
  EXPECT_EQ(AztecDataCapacity(true, 1, 23), 10);
  EXPECT_EQ(AztecDataCapacity(false, 32, 23), 1278);
  EXPECT_EQ(AztecDataCapacity(true, 4, 5), 64);
  EXPECT_EQ(AztecDataCapacity(false, 32, 95), 1664 - 1581 - 3);
}

TEST(AztecSymbol, RefusalsSayWhatTheSizeHolds) {
  // 3100 digits take 1 + 3100 x 4 = 12405 bits (D/L then digits): 1034
  // codewords of 12 bits at least, too many at 50 %.
  AztecOptions options;
  options.eccPercent = 50;
  AztecEncodeResult r = EncodeAztec(AztecSymbolsOf(std::string(3100, '5')), options);
  EXPECT_FALSE(r.symbol);
  EXPECT_EQ(r.failure, AztecFailure::kTooMuchData);
  EXPECT_EQ(r.detail,
            "the largest Aztec Code symbol (full range, 32 layers, 151 x 151 modules) holds 829 "
            "data codewords of 12 bits at 50 % error correction; the data takes 1034");

  options = {};
  options.layers = 2;
  r = EncodeAztec(AztecSymbolsOf(std::string(60, 'a')), options);
  EXPECT_EQ(r.failure, AztecFailure::kSizeTooSmall);
  // 40 codewords less 10 + 3 check words; L/L and 60 letters are 305
  // bits, 51 codewords of 6.
  EXPECT_EQ(r.detail,
            "the Aztec Code symbol chosen (compact, 2 layers, 19 x 19 modules) holds 27 data "
            "codewords of 6 bits at 23 % error correction; the data takes 51")
      << r.detail;

  options.layers = 5;
  EXPECT_EQ(EncodeAztec(AztecSymbolsOf("a"), options).failure, AztecFailure::kBadOption);
  options = {};
  options.eccPercent = 4;
  EXPECT_EQ(EncodeAztec(AztecSymbolsOf("a"), options).failure, AztecFailure::kBadOption);
  EXPECT_EQ(EncodeAztec({}, {}).failure, AztecFailure::kNoData);
  // Beyond the symbols any symbol could hold, refused before encoding.
  EXPECT_EQ(EncodeAztec(AztecSymbolsOf(std::string(kAztecMaxSymbols + 1, '\n')), {}).failure,
            AztecFailure::kTooMuchData);
}

// The smallest size is chosen, compact before full; a fixed size is kept.
TEST(AztecSymbol, SizeChoice) {
  struct Case {
    std::string data;
    AztecOptions options;
    bool compact;
    int layers;
  };
  AztecOptions full5;
  full5.layers = 5;
  full5.compact = false;
  const std::vector<Case> cases = {
      {"A", {}, true, 1},
      // D/L and 12 digits, 53 bits: 9 of the 10 codewords compact 1 holds.
      {std::string(12, '1'), {}, true, 1},
      // L/L and 200 letters, 1005 bits, 126 codewords of 8: full 6 holds
      // 156 - 36 - 3 = 117, full 7 196 - 46 - 3 = 147.
      {std::string(200, 'a'), {}, false, 7},
      {"A", full5, false, 5},
  };
  for (const Case& c : cases) {
    const AztecEncodeResult r = EncodeAztec(AztecSymbolsOf(c.data), c.options);
    ASSERT_TRUE(r.symbol) << r.detail;
    EXPECT_EQ(r.symbol->compact, c.compact) << c.data;
    EXPECT_EQ(r.symbol->layers, c.layers) << c.data;
    EXPECT_EQ(r.symbol->matrix.size, AztecLayerTable(c.compact, c.layers).modules);
  }
}

}  // namespace
}  // namespace qm
