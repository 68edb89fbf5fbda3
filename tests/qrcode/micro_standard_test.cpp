// SPDX-License-Identifier: Apache-2.0
// Micro QR and rMQR against the standards' tables and hand-derived cases:
// format information, function-pattern areas, the codewords of one symbol
// worked by hand, the mask rule, and the segmentation against an
// exhaustive search.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "qrcode/micro_encoder.h"
#include "qrcode/rmqr_encoder.h"

namespace qm {
namespace {

// The format information of the standard's table, by symbol number and
// mask.
constexpr uint32_t kMicroFormat[8][4] = {
    {0x4445, 0x4172, 0x4E2B, 0x4B1C}, {0x55AE, 0x5099, 0x5FC0, 0x5AF7},
    {0x6793, 0x62A4, 0x6DFD, 0x68CA}, {0x7678, 0x734F, 0x7C16, 0x7921},
    {0x06DE, 0x03E9, 0x0CB0, 0x0987}, {0x1735, 0x1202, 0x1D5B, 0x186C},
    {0x2508, 0x203F, 0x2F66, 0x2A51}, {0x34E3, 0x31D4, 0x3E8D, 0x3BBA},
};

TEST(MicroQrStandard, FormatInformationIsTheTables) {
  for (int n = 0; n < 8; ++n) {
    for (int mask = 0; mask < 4; ++mask) {
      EXPECT_EQ(MicroQrFormatBits(n, mask), kMicroFormat[n][mask]) << n << " " << mask;
    }
  }
}

// Both 18-bit sequences of every size and level, beside the finder and
// beside the sub-pattern, as the standard's table lists them.
struct RmqrFormatRow {
  int version;
  QrLevel level;
  uint32_t finder;
  uint32_t sub;
};
constexpr RmqrFormatRow kRmqrFormat[] = {
    {1, QrLevel::kM, 0x1FAB2, 0x20A7B},  {2, QrLevel::kM, 0x1E597, 0x2155E},
    {3, QrLevel::kM, 0x1DBDD, 0x22B14},  {4, QrLevel::kM, 0x1C4F8, 0x23431},
    {5, QrLevel::kM, 0x1B86C, 0x248A5},  {6, QrLevel::kM, 0x1A749, 0x25780},
    {7, QrLevel::kM, 0x19903, 0x269CA},  {8, QrLevel::kM, 0x18626, 0x276EF},
    {9, QrLevel::kM, 0x17F0E, 0x28FC7},  {10, QrLevel::kM, 0x1602B, 0x290E2},
    {11, QrLevel::kM, 0x15E61, 0x2AEA8}, {12, QrLevel::kM, 0x14144, 0x2B18D},
    {13, QrLevel::kM, 0x13DD0, 0x2CD19}, {14, QrLevel::kM, 0x122F5, 0x2D23C},
    {15, QrLevel::kM, 0x11CBF, 0x2EC76}, {16, QrLevel::kM, 0x1039A, 0x2F353},
    {17, QrLevel::kM, 0x0F1CA, 0x30103}, {18, QrLevel::kM, 0x0EEEF, 0x31E26},
    {19, QrLevel::kM, 0x0D0A5, 0x3206C}, {20, QrLevel::kM, 0x0CF80, 0x33F49},
    {21, QrLevel::kM, 0x0B314, 0x343DD}, {22, QrLevel::kM, 0x0AC31, 0x35CF8},
    {23, QrLevel::kM, 0x0927B, 0x362B2}, {24, QrLevel::kM, 0x08D5E, 0x37D97},
    {25, QrLevel::kM, 0x07476, 0x384BF}, {26, QrLevel::kM, 0x06B53, 0x39B9A},
    {27, QrLevel::kM, 0x05519, 0x3A5D0}, {28, QrLevel::kM, 0x04A3C, 0x3BAF5},
    {29, QrLevel::kM, 0x036A8, 0x3C661}, {30, QrLevel::kM, 0x0298D, 0x3D944},
    {31, QrLevel::kM, 0x017C7, 0x3E70E}, {32, QrLevel::kM, 0x008E2, 0x3F82B},
    {1, QrLevel::kH, 0x3F367, 0x003AE},  {2, QrLevel::kH, 0x3EC42, 0x01C8B},
    {3, QrLevel::kH, 0x3D208, 0x022C1},  {4, QrLevel::kH, 0x3CD2D, 0x03DE4},
    {5, QrLevel::kH, 0x3B1B9, 0x04170},  {6, QrLevel::kH, 0x3AE9C, 0x05E55},
    {7, QrLevel::kH, 0x390D6, 0x0601F},  {8, QrLevel::kH, 0x38FF3, 0x07F3A},
    {9, QrLevel::kH, 0x376DB, 0x08612},  {10, QrLevel::kH, 0x369FE, 0x09937},
    {11, QrLevel::kH, 0x357B4, 0x0A77D}, {12, QrLevel::kH, 0x34891, 0x0B858},
    {13, QrLevel::kH, 0x33405, 0x0C4CC}, {14, QrLevel::kH, 0x32B20, 0x0DBE9},
    {15, QrLevel::kH, 0x3156A, 0x0E5A3}, {16, QrLevel::kH, 0x30A4F, 0x0FA86},
    {17, QrLevel::kH, 0x2F81F, 0x108D6}, {18, QrLevel::kH, 0x2E73A, 0x117F3},
    {19, QrLevel::kH, 0x2D970, 0x129B9}, {20, QrLevel::kH, 0x2C655, 0x1369C},
    {21, QrLevel::kH, 0x2BAC1, 0x14A08}, {22, QrLevel::kH, 0x2A5E4, 0x1552D},
    {23, QrLevel::kH, 0x29BAE, 0x16B67}, {24, QrLevel::kH, 0x2848B, 0x17442},
    {25, QrLevel::kH, 0x27DA3, 0x18D6A}, {26, QrLevel::kH, 0x26286, 0x1924F},
    {27, QrLevel::kH, 0x25CCC, 0x1AC05}, {28, QrLevel::kH, 0x243E9, 0x1B320},
    {29, QrLevel::kH, 0x23F7D, 0x1CFB4}, {30, QrLevel::kH, 0x22058, 0x1D091},
    {31, QrLevel::kH, 0x21E12, 0x1EEDB}, {32, QrLevel::kH, 0x20137, 0x1F1FE},
};

TEST(RmqrStandard, FormatSequencesAreTheTables) {
  ASSERT_EQ(std::size(kRmqrFormat), 64u);
  for (const RmqrFormatRow& row : kRmqrFormat) {
    EXPECT_EQ(RmqrFormatBits(row.version, row.level, false), row.finder) << row.version;
    EXPECT_EQ(RmqrFormatBits(row.version, row.level, true), row.sub) << row.version;
  }
}

// The format blocks lie where the table puts them, bit 17 first: beside
// the finder bits 17 to 15 at column 11, rows 3, 2, 1, then bits 14 to 0 in
// columns 10, 9, 8, each from row 5 up to row 1; beside the sub-pattern
// bits 17 to 15 on row h - 6 at columns w - 3, w - 4, w - 5, then bits 14
// to 0 in columns w - 6, w - 7, w - 8, each from row h - 2 up to row h - 6.
TEST(RmqrStandard, FormatBlocksArePlacedAsTheTableSays) {
  const RmqrEncodeResult r = EncodeRmqr("RMQR", {QrLevel::kH, 20, 0});
  ASSERT_TRUE(r.symbol);
  const MicroMatrix& m = r.symbol->matrix;
  const int w = m.width;
  const int h = m.height;
  uint32_t finder = 0;
  uint32_t sub = 0;
  auto take = [&m](uint32_t& bits, int row, int col) {
    EXPECT_TRUE(m.Function(row, col)) << row << " " << col;
    bits = bits << 1 | (m.Dark(row, col) ? 1u : 0u);
  };
  for (int y : {3, 2, 1}) take(finder, y, 11);
  for (int x : {10, 9, 8}) {
    for (int y = 5; y >= 1; --y) take(finder, y, x);
  }
  for (int x : {w - 3, w - 4, w - 5}) take(sub, h - 6, x);
  for (int x : {w - 6, w - 7, w - 8}) {
    for (int y = h - 2; y >= h - 6; --y) take(sub, y, x);
  }
  EXPECT_EQ(finder, 0x2C655u);  // R13x77, H
  EXPECT_EQ(sub, 0x1369Cu);
}

// The Micro QR format area: bits 14 to 7 along row 8 from column 1, bits
// 6 to 0 up column 8 from row 7 to row 1.
TEST(MicroQrStandard, FormatIsPlacedBesideTheFinder) {
  const MicroQrEncodeResult r = EncodeMicroQr("MICRO", {QrLevel::kQ, 0, 2});
  ASSERT_TRUE(r.symbol);
  const MicroMatrix& m = r.symbol->matrix;
  uint32_t bits = 0;
  for (int col = 1; col <= 8; ++col) bits = bits << 1 | (m.Dark(8, col) ? 1u : 0u);
  for (int row = 7; row >= 1; --row) bits = bits << 1 | (m.Dark(row, 8) ? 1u : 0u);
  EXPECT_EQ(bits, kMicroFormat[7][2]);  // M4-Q, mask 2
}

// The function patterns leave exactly the modules the codewords need: in
// Micro QR the data bits and eight for every error-correction codeword, in
// rMQR eight for every codeword and the remainder bits of the table.
TEST(MicroQrStandard, FunctionPatternsLeaveTheDataModules) {
  constexpr int kDataBits[] = {20, 40, 32, 84, 68, 128, 112, 80};
  constexpr int kEc[] = {2, 5, 6, 6, 8, 8, 10, 14};
  for (int n = 0; n < 8; ++n) {
    const MicroQrSymbolInfo& info = MicroQrSymbolTable(n);
    const MicroMatrix m = MicroQrFunctionPatterns(info.version);
    EXPECT_EQ(m.width, 9 + 2 * info.version);
    const auto free = std::count(m.function.begin(), m.function.end(), 0);
    EXPECT_EQ(free, kDataBits[n] + 8 * kEc[n]) << MicroQrName(n);
  }
}

TEST(RmqrStandard, FunctionPatternsLeaveTheCodewordModules) {
  // Total codewords and remainder bits of the table, R7x43 to R17x139.
  constexpr int kTotal[] = {13, 21, 32, 44, 68,  21,  33, 49, 66,  99,  15,  31, 47, 67,  89,  132,
                            21, 41, 60, 85, 113, 166, 51, 74, 103, 136, 199, 61, 88, 122, 160, 232};
  constexpr int kRemainder[] = {0, 3, 5, 6, 1, 2, 3, 1, 4, 5, 2, 1, 0, 2, 7, 6,
                                4, 1, 6, 4, 3, 0, 1, 4, 6, 7, 2, 1, 2, 0, 3, 4};
  for (int v = 1; v <= kRmqrVersions; ++v) {
    const MicroMatrix m = RmqrFunctionPatterns(v);
    const auto free = std::count(m.function.begin(), m.function.end(), 0);
    EXPECT_EQ(free, 8 * kTotal[v - 1] + kRemainder[v - 1]) << RmqrName(v);
  }
}

// M2-L holding "01234567", worked by hand. M2 has a one-bit mode indicator
// (0 numeric) and a four-bit digit count:
//   0 | 1000 (8) | 0000001100 (012) | 0101011001 (345) | 1000011 (67, seven
//   bits for two digits) = 32 bits, then the terminator 00000 and three
//   zero bits fill the 40 data bits: no pad codewords.
//   01000000 00011000 10101100 11000011 00000000 = 40 18 AC C3 00.
// The five error-correction codewords are the remainder of the data over
// the degree-5 generator (roots alpha^0 to alpha^4 in GF(256), 0x11D):
// 86 0D 22 AE 30, the same as the standard's worked example of this symbol.
TEST(MicroQrStandard, M2LOf01234567CodewordForCodeword) {
  const MicroQrEncodeResult r = EncodeMicroQr("01234567", {QrLevel::kL, 0, -1});
  ASSERT_TRUE(r.symbol);
  EXPECT_EQ(MicroQrName(r.symbol->symbolNumber), "M2-L");
  EXPECT_EQ(r.symbol->codewords,
            (std::vector<uint8_t>{0x40, 0x18, 0xAC, 0xC3, 0x00, 0x86, 0x0D, 0x22, 0xAE, 0x30}));
}

// R11x27-M holding "ABC", worked by hand: the three-bit indicator 010
// (alphanumeric) and a four-bit count 0011, then "AB" as 45 x 10 + 11 = 461
// in 11 bits (00111001101) and "C" as 12 in 6 bits (001100), the
// terminator 000: 27 bits, five zeros to the byte, then the pad codewords
// up to the size's 7 data codewords:
//   01000110 01110011 01001100 00000000 EC 11 EC = 46 73 4C 00 EC 11 EC.
// One block, so the data leads the codewords unchanged.
TEST(RmqrStandard, R11x27MOfABCDataCodewords) {
  const RmqrEncodeResult r = EncodeRmqr("ABC", {QrLevel::kM, 0, 0});
  ASSERT_TRUE(r.symbol);
  EXPECT_EQ(RmqrName(r.symbol->version), "R11x27");
  const std::vector<uint8_t> data{0x46, 0x73, 0x4C, 0x00, 0xEC, 0x11, 0xEC};
  EXPECT_EQ(r.symbol->dataCodewords, data);
  ASSERT_EQ(r.symbol->codewords.size(), 15u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), r.symbol->codewords.begin()));
}

// M1 and M3 end their data in a codeword of four bits. M3-M holding "1":
// 00 | 00001 | 0001 = 11 bits, the terminator 0000000 makes 18, six zero
// bits fill the third byte: 00000010 00100000 00000000. Pad codewords EC
// 11 EC 11 EC follow up to the eighth, and the ninth (the half codeword)
// stays 0000.
TEST(MicroQrStandard, HalfCodewordStaysZero) {
  const MicroQrEncodeResult r = EncodeMicroQr("1", {QrLevel::kM, 3, -1});
  ASSERT_TRUE(r.symbol);
  EXPECT_EQ(r.symbol->dataCodewords,
            (std::vector<uint8_t>{0x02, 0x20, 0x00, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x00}));
  // M1 holding "12345": 101 (five) | 0001111011 (123) | 0101101 (45) = 20
  // bits, the whole capacity: no terminator. 10100011 11011010 1101(0000).
  const MicroQrEncodeResult m1 = EncodeMicroQr("12345", {QrLevel::kL, 0, -1});
  ASSERT_TRUE(m1.symbol);
  EXPECT_EQ(m1.symbol->symbolNumber, 0);
  EXPECT_EQ(m1.symbol->dataCodewords, (std::vector<uint8_t>{0xA3, 0xDA, 0xD0}));
}

// The mask chosen scores highest of the four (the lowest number on a tie):
// SUM1 and SUM2 are the dark modules of the right and bottom edges, the
// timing pattern's corner module left out, the score 16 x the smaller plus
// the larger.
TEST(MicroQrStandard, MaskWithTheBestEdgesIsChosen) {
  for (const char* data : {"1", "01234567", "HELLO", "A1B2C3", "hello!", "12345678901234567890"}) {
    const MicroQrEncodeResult chosen = EncodeMicroQr(data, {QrLevel::kL, 0, -1});
    ASSERT_TRUE(chosen.symbol) << data;
    const int version = MicroQrSymbolTable(chosen.symbol->symbolNumber).version;
    int best = -1;
    int bestMask = -1;
    for (int mask = 0; mask < 4; ++mask) {
      const MicroQrEncodeResult r = EncodeMicroQr(data, {QrLevel::kL, version, mask});
      ASSERT_TRUE(r.symbol);
      const MicroMatrix& m = r.symbol->matrix;
      int sum1 = 0;
      int sum2 = 0;
      for (int i = 1; i < m.width; ++i) {
        sum1 += m.Dark(i, m.width - 1);
        sum2 += m.Dark(m.width - 1, i);
      }
      const int score = std::min(sum1, sum2) * 16 + std::max(sum1, sum2);
      if (score > best) {
        best = score;
        bestMask = mask;
      }
    }
    EXPECT_EQ(chosen.symbol->mask, bestMask) << data;
  }
}

// Mask 0 to 3 are the four conditions of the table: i row, j column.
TEST(MicroQrStandard, MaskConditions) {
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 17; ++j) {
      EXPECT_EQ(MicroQrMaskInverts(0, i, j), i % 2 == 0);
      EXPECT_EQ(MicroQrMaskInverts(1, i, j), (i / 2 + j / 3) % 2 == 0);
      EXPECT_EQ(MicroQrMaskInverts(2, i, j), ((i * j) % 2 + (i * j) % 3) % 2 == 0);
      EXPECT_EQ(MicroQrMaskInverts(3, i, j), ((i + j) % 2 + (i * j) % 3) % 2 == 0);
    }
  }
}

// The segment headers of one kind and size, written out here from the
// tables: the mode indicator's length and the count lengths (0: no mode).
struct Kind {
  const char* name;
  QrSegmentRules rules;
  int indicatorBits;
  int countBits[3];
};

bool Takes(QrMode mode, char c) {
  const bool digit = c >= '0' && c <= '9';
  const bool alpha = digit || (c >= 'A' && c <= 'Z') || c == ' ' || c == '$' || c == '%' ||
                     c == '*' || c == '+' || c == '-' || c == '.' || c == '/' || c == ':';
  return mode == QrMode::kNumeric ? digit : mode == QrMode::kAlphanumeric ? alpha : true;
}

int64_t Payload(QrMode mode, int n) {
  switch (mode) {
    case QrMode::kNumeric:
      return 10 * (n / 3) + (n % 3 == 2 ? 7 : n % 3 == 1 ? 4 : 0);
    case QrMode::kAlphanumeric:
      return 11 * (n / 2) + 6 * (n % 2);
    case QrMode::kByte:
      return 8 * n;
  }
  return 0;
}

// The fewest bits of any segmentation of data[begin, ...), by trying every
// first segment and every mode for it; max() when none encodes it.
int64_t BruteForce(const std::string& data, size_t begin, const Kind& kind) {
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  if (begin == data.size()) return 0;
  int64_t best = kNone;
  for (size_t end = begin + 1; end <= data.size(); ++end) {
    for (int m = 0; m < 3; ++m) {
      const auto mode = static_cast<QrMode>(m);
      const int n = static_cast<int>(end - begin);
      if (kind.countBits[m] == 0 || n >= (1 << kind.countBits[m])) continue;
      bool takes = true;
      for (size_t i = begin; i < end; ++i) takes = takes && Takes(mode, data[i]);
      if (!takes) continue;
      const int64_t rest = BruteForce(data, end, kind);
      if (rest == kNone) continue;
      best = std::min(best, kind.indicatorBits + kind.countBits[m] + Payload(mode, n) + rest);
    }
  }
  return best;
}

TEST(MicroQrSegmentation, FewestBitsAgainstEveryShortString) {
  const Kind kinds[] = {
      {"M1", MicroQrSegmentRules(1), 0, {3, 0, 0}}, {"M2", MicroQrSegmentRules(2), 1, {4, 3, 0}},
      {"M3", MicroQrSegmentRules(3), 2, {5, 4, 4}}, {"M4", MicroQrSegmentRules(4), 3, {6, 5, 5}},
      {"R7x43", RmqrSegmentRules(1), 3, {4, 3, 3}}, {"R17x139", RmqrSegmentRules(32), 3, {9, 8, 8}},
  };
  // A digit, a capital, a lower-case letter (a byte in every mode but byte)
  // and a byte above ASCII: every class of character.
  const std::string alphabet = "7Bb\xE9";
  std::vector<std::string> strings = {""};
  for (size_t length = 1; length <= 6; ++length) {
    std::vector<std::string> longer;
    for (const std::string& s : strings) {
      if (s.size() + 1 != length) continue;
      // Beyond four characters the two byte classes behave alike.
      const size_t letters = length <= 4 ? alphabet.size() : 3;
      for (size_t c = 0; c < letters; ++c) longer.push_back(s + alphabet[c]);
    }
    strings.insert(strings.end(), longer.begin(), longer.end());
  }
  for (const Kind& kind : kinds) {
    for (const std::string& data : strings) {
      if (data.empty()) continue;
      const int64_t brute = BruteForce(data, 0, kind);
      const QrSegmentation s = SegmentQrData(data, kind.rules, {});
      if (brute == std::numeric_limits<int64_t>::max()) {
        EXPECT_FALSE(s.encodable) << kind.name << " " << data;
        continue;
      }
      ASSERT_TRUE(s.encodable) << kind.name << " " << data;
      EXPECT_EQ(s.bits, brute) << kind.name << " " << data;
      EXPECT_EQ(QrSegmentationBits(data, s.segments, kind.rules, {}), brute)
          << kind.name << " " << data;
    }
  }
}

// The count fields of Micro QR and rMQR end a segment where QR Code's would
// not; a segment past its field is refused, not wrapped.
TEST(MicroQrSegmentation, CountFieldLimits) {
  const QrSegmentRules m1 = MicroQrSegmentRules(1);
  EXPECT_EQ(QrSegmentationBits("1234567", {{QrMode::kNumeric, 0, 7}}, m1, {}), 3 + 10 + 10 + 4);
  EXPECT_FALSE(QrSegmentationBits("12345678", {{QrMode::kNumeric, 0, 8}}, m1, {}));
  EXPECT_FALSE(QrSegmentationBits("A", {{QrMode::kAlphanumeric, 0, 1}}, m1, {}));
  EXPECT_FALSE(QrSegmentationBits("a", {{QrMode::kByte, 0, 1}}, MicroQrSegmentRules(2), {}));
  EXPECT_EQ(QrSegmentationBits("a", {{QrMode::kByte, 0, 1}}, MicroQrSegmentRules(3), {}),
            2 + 4 + 8);
  EXPECT_EQ(QrModeCapacity(QrMode::kByte, MicroQrSegmentRules(3), 84), 9);
  EXPECT_EQ(QrModeCapacity(QrMode::kAlphanumeric, MicroQrSegmentRules(2), 40), 6);
  EXPECT_EQ(QrModeCapacity(QrMode::kByte, MicroQrSegmentRules(2), 40), 0);
}

}  // namespace
}  // namespace qm
