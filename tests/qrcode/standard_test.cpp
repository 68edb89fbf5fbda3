// SPDX-License-Identifier: Apache-2.0
// Exact checks against the standard: BCH sequences, one message's codewords
// worked out by hand, function patterns, the penalty rules and the
// segmentation minimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "qrcode/encoder.h"
#include "qrcode/matrix.h"
#include "qrcode/reed_solomon.h"
#include "qrcode/segmentation.h"
#include "qrcode/version_table.h"
#include "tests/qrcode/qr_oracles.h"

namespace qm {
namespace {

QrLevel LevelOf(char letter) {
  switch (letter) {
    case 'L':
      return QrLevel::kL;
    case 'M':
      return QrLevel::kM;
    case 'Q':
      return QrLevel::kQ;
    default:
      return QrLevel::kH;
  }
}

TEST(QrStandard, FormatAndVersionSequencesEqualTheReferenceTables) {
  struct Format {
    char level;
    int mask;
    uint32_t bits;
  };
  // The format information table (after the XOR mask).
  const Format formats[] = {{'M', 0, 0x5412}, {'M', 1, 0x5125}, {'M', 2, 0x5E7C}, {'M', 3, 0x5B4B},
                            {'M', 4, 0x45F9}, {'M', 5, 0x40CE}, {'M', 6, 0x4F97}, {'M', 7, 0x4AA0},
                            {'L', 0, 0x77C4}, {'L', 1, 0x72F3}, {'L', 2, 0x7DAA}, {'L', 3, 0x789D},
                            {'L', 4, 0x662F}, {'L', 5, 0x6318}, {'L', 6, 0x6C41}, {'L', 7, 0x6976},
                            {'H', 0, 0x1689}, {'H', 1, 0x13BE}, {'H', 2, 0x1CE7}, {'H', 3, 0x19D0},
                            {'H', 4, 0x0762}, {'H', 5, 0x0255}, {'H', 6, 0x0D0C}, {'H', 7, 0x083B},
                            {'Q', 0, 0x355F}, {'Q', 1, 0x3068}, {'Q', 2, 0x3F31}, {'Q', 3, 0x3A06},
                            {'Q', 4, 0x24B4}, {'Q', 5, 0x2183}, {'Q', 6, 0x2EDA}, {'Q', 7, 0x2BED}};
  for (const Format& f : formats) {
    EXPECT_EQ(QrFormatBits(LevelOf(f.level), f.mask), f.bits) << f.level << f.mask;
  }
  // The version information table, versions 7 to 40.
  const uint32_t versions[] = {0x07C94, 0x085BC, 0x09A99, 0x0A4D3, 0x0BBF6, 0x0C762, 0x0D847,
                               0x0E60D, 0x0F928, 0x10B78, 0x1145D, 0x12A17, 0x13532, 0x149A6,
                               0x15683, 0x168C9, 0x177EC, 0x18EC4, 0x191E1, 0x1AFAB, 0x1B08E,
                               0x1CC1A, 0x1D33F, 0x1ED75, 0x1F250, 0x209D5, 0x216F0, 0x228BA,
                               0x2379F, 0x24B0B, 0x2542E, 0x26A64, 0x27541, 0x28C69};
  for (int v = 7; v <= 40; ++v) EXPECT_EQ(QrVersionBits(v), versions[v - 7]) << v;
}

// "01234567" at 1-M, by hand from the standard's tables:
//   mode indicator numeric   0001
//   character count, 10 bits 0000001000          (8)
//   "012" in 10 bits         0000001100          (12)
//   "345" in 10 bits         0101011001          (345)
//   "67" in 7 bits           1000011             (67)
//   terminator               0000                (45 bits so far)
//   to a whole codeword      000                 (48 bits)
// 00010000 00100000 00001100 01010110 01100001 10000000 = 16 32 12 86 97 128,
// then the pad codewords 236 and 17 alternately up to the 16 data codewords
// of 1-M. Version 1-M is one block with 10 error-correction codewords; the
// generator polynomial for 10, as exponents of alpha from x^9 down to x^0,
// is 251 67 46 61 118 70 64 94 32 45, and the remainder of the data
// polynomial times x^10 divided by it is 165 36 212 193 237 54 199 135 44 85.
TEST(QrStandard, KnownMessageCodewords) {
  const std::string data = "01234567";
  const QrSegmentation s = SegmentQrData(data, 0, {});
  ASSERT_EQ(s.segments.size(), 1u);
  EXPECT_EQ(s.segments[0].mode, QrMode::kNumeric);
  EXPECT_EQ(s.bits, 41);
  const auto codewords = QrDataCodewordsFor(data, s.segments, 1, QrLevel::kM, {});
  ASSERT_TRUE(codewords);
  const std::vector<uint8_t> expectedData = {16,  32, 12,  86, 97,  128, 236, 17,
                                             236, 17, 236, 17, 236, 17,  236, 17};
  EXPECT_EQ(*codewords, expectedData);

  // The generator's coefficients as powers of alpha.
  const int exponents[] = {251, 67, 46, 61, 118, 70, 64, 94, 32, 45};
  const std::vector<uint8_t> g = QrGeneratorPolynomial(10);
  ASSERT_EQ(g.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    uint8_t power = 1;
    for (int k = 0; k < exponents[i]; ++k) power = QrGaloisMultiply(power, 2);
    EXPECT_EQ(g[i], power) << "coefficient " << i;
  }
  const std::vector<uint8_t> expectedEc = {165, 36, 212, 193, 237, 54, 199, 135, 44, 85};
  EXPECT_EQ(QrErrorCorrection(expectedData, 10), expectedEc);
  std::vector<uint8_t> all = expectedData;
  all.insert(all.end(), expectedEc.begin(), expectedEc.end());
  EXPECT_EQ(QrInterleave(expectedData, 1, QrLevel::kM), all);
}

TEST(QrStandard, GaloisField) {
  // x^8 = x^4 + x^3 + x^2 + 1: alpha^8 is 29, and alpha^255 is 1 again.
  EXPECT_EQ(QrGaloisMultiply(128, 2), 29);
  uint8_t power = 1;
  for (int k = 0; k < 255; ++k) {
    power = QrGaloisMultiply(power, 2);
    if (k < 254) {
      EXPECT_NE(power, 1) << k;
    }
  }
  EXPECT_EQ(power, 1);
  for (int x = 0; x < 256; ++x) {
    EXPECT_EQ(QrGaloisMultiply(0, static_cast<uint8_t>(x)), 0);
    EXPECT_EQ(QrGaloisMultiply(static_cast<uint8_t>(x), 1), x);
  }
}

TEST(QrStandard, BlocksInterleaveGroupOneThenGroupTwo) {
  // 5-Q: two blocks of 15 and two of 16 data codewords, 18 EC codewords
  // each (134 in all).
  std::vector<uint8_t> data(62);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  const std::vector<uint8_t> out = QrInterleave(data, 5, QrLevel::kQ);
  ASSERT_EQ(out.size(), 134u);
  // Column by column: blocks start at 0, 15, 30, 46.
  const std::vector<uint8_t> head = {0, 15, 30, 46, 1, 16, 31, 47};
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8), head);
  // The last data column holds only the longer blocks' 16th codewords.
  EXPECT_EQ(out[60], 45);
  EXPECT_EQ(out[61], 61);
  const std::span<const uint8_t> all(data);
  const auto ec0 = QrErrorCorrection(all.subspan(0, 15), 18);
  const auto ec3 = QrErrorCorrection(all.subspan(46, 16), 18);
  EXPECT_EQ(out[62], ec0[0]);
  EXPECT_EQ(out[65], ec3[0]);
  EXPECT_EQ(out[133], ec3[17]);
}

TEST(QrStandard, EveryVersionHasItsCodewordsAndRemainderBits) {
  // Remainder bits by version: 0; 7 for 2-6; 0 for 7-13; 3 for 14-20;
  // 4 for 21-27; 3 for 28-34; 0 for 35-40.
  auto remainder = [](int v) {
    return v >= 2 && v <= 6     ? 7
           : v >= 14 && v <= 20 ? 3
           : v >= 21 && v <= 27 ? 4
           : v >= 28 && v <= 34 ? 3
                                : 0;
  };
  for (int v = 1; v <= 40; ++v) {
    const QrVersionInfo& info = QrVersionTable(v);
    EXPECT_EQ(QrDataModuleCount(v), 8 * info.totalCodewords + remainder(v)) << v;
    for (QrLevel level : {QrLevel::kL, QrLevel::kM, QrLevel::kQ, QrLevel::kH}) {
      const QrBlockLayout& b = info.levels[static_cast<int>(level)];
      EXPECT_EQ(QrDataCodewords(v, level) + QrBlockCount(v, level) * b.ecPerBlock,
                info.totalCodewords)
          << v;
      if (b.group2Blocks > 0) {
        EXPECT_EQ(b.group2Data, b.group1Data + 1) << v;
      }
    }
  }
  EXPECT_EQ(QrDataCodewords(1, QrLevel::kL), 19);
  EXPECT_EQ(QrDataCodewords(40, QrLevel::kL), 2956);
  EXPECT_EQ(QrDataCodewords(40, QrLevel::kH), 1276);
}

// A reference written from the rules of the function patterns: every
// module they take and its colour, or '.' for data, then compared whole.
std::vector<std::string> ReferenceFunctionPatterns(int version, const std::vector<int>& centres,
                                                   uint32_t versionBits) {
  const int n = 17 + 4 * version;
  std::vector<std::string> rows(n, std::string(n, '.'));
  auto finder = [&](int top, int left) {
    for (int r = -1; r < 8; ++r) {
      for (int c = -1; c < 8; ++c) {
        if (top + r < 0 || top + r >= n || left + c < 0 || left + c >= n) continue;
        const int ring = std::max(std::abs(r - 3), std::abs(c - 3));  // 0 centre, 4 separator
        rows[top + r][left + c] = ring == 2 || ring == 4 ? 'o' : '#';
      }
    }
  };
  finder(0, 0);
  finder(0, n - 7);
  finder(n - 7, 0);
  for (int i = 8; i < n - 8; ++i) rows[6][i] = rows[i][6] = i % 2 == 0 ? '#' : 'o';
  // No alignment pattern where it would overlap a finder or its separator.
  auto inFinder = [n](int r, int c) {
    return (r < 8 && c < 8) || (r < 8 && c >= n - 8) || (r >= n - 8 && c < 8);
  };
  for (int r : centres) {
    for (int c : centres) {
      if (inFinder(r - 2, c - 2) || inFinder(r + 2, c + 2) || inFinder(r - 2, c + 2) ||
          inFinder(r + 2, c - 2)) {
        continue;
      }
      for (int dr = -2; dr <= 2; ++dr) {
        for (int dc = -2; dc <= 2; ++dc) {
          rows[r + dr][c + dc] = std::max(std::abs(dr), std::abs(dc)) == 1 ? 'o' : '#';
        }
      }
    }
  }
  for (int i = 0; i < 9; ++i) {
    if (rows[8][i] == '.') rows[8][i] = 'f';
    if (rows[i][8] == '.') rows[i][8] = 'f';
  }
  for (int i = 0; i < 8; ++i) rows[8][n - 1 - i] = 'f';
  for (int i = 0; i < 7; ++i) rows[n - 1 - i][8] = 'f';
  rows[n - 8][8] = '#';
  // Version information: the most significant bit first, the lower left
  // block read column by column from (n - 9, 5) upward, the upper right one
  // its transpose.
  int bit = 17;
  for (int c = 5; c >= 0; --c) {
    for (int r = n - 9; r >= n - 11; --r, --bit) {
      const char v = ((versionBits >> bit) & 1u) ? '#' : 'o';
      rows[r][c] = v;
      rows[c][r] = v;
    }
  }
  return rows;
}

std::vector<std::string> Picture(const QrMatrix& m) {
  std::vector<std::string> rows(m.size, std::string(m.size, '.'));
  for (int r = 0; r < m.size; ++r) {
    for (int c = 0; c < m.size; ++c) {
      if (!m.Function(r, c)) continue;
      const bool formatArea = (r == 8 && c != 6 && (c <= 8 || c >= m.size - 8)) ||
                              (c == 8 && r != 6 && (r <= 8 || r >= m.size - 7));
      rows[r][c] = formatArea && r != m.size - 8 ? 'f' : m.Dark(r, c) ? '#' : 'o';
    }
  }
  return rows;
}

TEST(QrStandard, FunctionPatternsOfVersions7And40) {
  // Version 7: 45 modules, alignment centres 6, 22, 38 (six patterns);
  // version 40: 177 modules, centres 6, 30, 58, ..., 170 (46 patterns).
  struct Case {
    int version;
    std::vector<int> centres;
    uint32_t versionBits;  // from the version information table
  };
  const Case cases[] = {{7, {6, 22, 38}, 0x07C94}, {40, {6, 30, 58, 86, 114, 142, 170}, 0x28C69}};
  for (const Case& c : cases) {
    const std::vector<std::string> expected =
        ReferenceFunctionPatterns(c.version, c.centres, c.versionBits);
    const std::vector<std::string> actual = Picture(QrFunctionPatterns(c.version));
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
      EXPECT_EQ(actual[r], expected[r]) << "version " << c.version << " row " << r;
    }
  }
  // Version 7's upper right version block, rows 0 to 5 and columns 34 to
  // 36, as the table's 000111110010010100 gives it: bit 0 (the last) at row
  // 0, column 34, bit i at row i / 3, column 34 + i mod 3.
  const std::vector<std::string> block = {"oo#", "o#o", "o#o", "o##", "###", "ooo"};
  const std::vector<std::string> v7 = Picture(QrFunctionPatterns(7));
  for (int r = 0; r < 6; ++r) EXPECT_EQ(v7[r].substr(34, 3), block[r]) << r;
}

// Each copy of the format and version information alone lets zxing-cpp
// read the symbol: the other copy is wiped light.
TEST(QrStandard, EitherCopyOfFormatAndVersionInformationSuffices) {
  QrEncodeOptions options;
  options.version = 9;
  options.level = QrLevel::kH;
  const std::string data = "BOTH COPIES";
  QrEncodeResult result = EncodeQrCode(data, options);
  ASSERT_TRUE(result.symbol);
  const QrMatrix& m = result.symbol->matrix;
  const int n = m.size;
  auto wipe = [](QrMatrix copy, const std::function<bool(int, int)>& inCopy) {
    for (int r = 0; r < copy.size; ++r) {
      for (int c = 0; c < copy.size; ++c) {
        if (inCopy(r, c)) copy.dark[static_cast<size_t>(r) * copy.size + c] = 0;
      }
    }
    return copy;
  };
  auto nearFinder = [](int r, int c) { return (r == 8 && c <= 8) || (c == 8 && r <= 8); };
  auto farCopy = [n](int r, int c) {
    return (r == 8 && c >= n - 8) || (c == 8 && r >= n - 7 && r != n - 8);
  };
  auto lowerLeft = [n](int r, int c) { return r >= n - 11 && r <= n - 9 && c <= 5; };
  auto upperRight = [n](int r, int c) { return c >= n - 11 && c <= n - 9 && r <= 5; };
  for (const auto& wiped :
       {wipe(m, nearFinder), wipe(m, farCopy), wipe(m, lowerLeft), wipe(m, upperRight)}) {
    const auto read = test::ReadQrZxing(test::QrImage(wiped, 3));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes, data);
    EXPECT_EQ(read->ecLevel, "H");
  }
}

// The penalty rules, written again from their text over strings of '1'
// (dark) and '0' (light).
int ReferencePenalty(const std::vector<std::string>& rows) {
  const int n = static_cast<int>(rows.size());
  std::vector<std::string> lines = rows;
  for (int c = 0; c < n; ++c) {
    std::string column;
    for (int r = 0; r < n; ++r) column += rows[r][c];
    lines.push_back(column);
  }
  int score = 0;
  for (const std::string& line : lines) {
    // Rule 1: a run of 5 + i modules of one colour scores 3 + i.
    size_t start = 0;
    while (start < line.size()) {
      size_t end = line.find_first_not_of(line[start], start);
      if (end == std::string::npos) end = line.size();
      if (end - start >= 5) score += 3 + static_cast<int>(end - start - 5);
      start = end;
    }
    // Rule 3: 1011101 with 0000 before it, and with 0000 after it, 40 each.
    for (const char* pattern : {"00001011101", "10111010000"}) {
      for (size_t at = line.find(pattern); at != std::string::npos;
           at = line.find(pattern, at + 1)) {
        score += 40;
      }
    }
  }
  // Rule 2: every 2 x 2 block of one colour scores 3.
  for (int r = 0; r + 1 < n; ++r) {
    for (int c = 0; c + 1 < n; ++c) {
      const char v = rows[r][c];
      if (rows[r][c + 1] == v && rows[r + 1][c] == v && rows[r + 1][c + 1] == v) score += 3;
    }
  }
  // Rule 4: 10 for every full 5 % the dark share lies away from 50 %.
  int dark = 0;
  for (const std::string& row : rows)
    dark += static_cast<int>(std::count(row.begin(), row.end(), '1'));
  const double percent = 100.0 * dark / (n * n);
  score += 10 * static_cast<int>(std::abs(percent - 50.0) / 5.0);
  return score;
}

std::vector<std::string> Bits(const QrMatrix& m) {
  std::vector<std::string> rows(m.size, std::string(m.size, '0'));
  for (int r = 0; r < m.size; ++r) {
    for (int c = 0; c < m.size; ++c) rows[r][c] = m.Dark(r, c) ? '1' : '0';
  }
  return rows;
}

QrMatrix MatrixOf(const std::vector<std::string>& rows) {
  QrMatrix m;
  m.size = static_cast<int>(rows.size());
  for (const std::string& row : rows) {
    for (char c : row) m.dark.push_back(c == '1');
  }
  m.function.assign(m.dark.size(), 0);
  return m;
}

TEST(QrStandard, PenaltyRules) {
  // Small fixtures with their scores worked out by hand.
  struct Case {
    std::vector<std::string> rows;
    int runs, blocks, finderLike, balance;
  };
  const Case cases[] = {
      // A checkerboard: no runs, no blocks, exactly half dark (13 of 25
      // is 52 %: under 55 %).
      {{"10101", "01010", "10101", "01010", "10101"}, 0, 0, 0, 0},
      // All light 5 x 5: five runs of 5 in rows and columns (3 each), 16
      // blocks (3 each), 0 % dark: 10 x 10.
      {{"00000", "00000", "00000", "00000", "00000"}, 30, 48, 0, 100},
      // One row 00001011101 (and ten light rows): the finder-like pattern
      // after four light modules, once in the row; the columns are light
      // runs of 11 except seven with one dark module.
      {{"00001011101", "00000000000", "00000000000", "00000000000", "00000000000", "00000000000",
        "00000000000", "00000000000", "00000000000", "00000000000", "00000000000"},
       -1,
       -1,
       40,
       -1},
  };
  for (const Case& c : cases) {
    const QrPenalty p = QrPenaltyOf(MatrixOf(c.rows));
    if (c.runs >= 0) {
      EXPECT_EQ(p.runs, c.runs);
    }
    if (c.blocks >= 0) {
      EXPECT_EQ(p.blocks, c.blocks);
    }
    EXPECT_EQ(p.finderLike, c.finderLike);
    if (c.balance >= 0) {
      EXPECT_EQ(p.balance, c.balance);
    }
    EXPECT_EQ(p.Total(), ReferencePenalty(c.rows));
  }

  // Every mask of one symbol against the reference, and the mask chosen is
  // the lowest score (lowest number on a tie).
  const std::string data = "PENALTY OF EACH MASK 0123456789";
  const QrSegmentation s = SegmentQrData(data, 0, {});
  const auto codewords = QrDataCodewordsFor(data, s.segments, 3, QrLevel::kQ, {});
  ASSERT_TRUE(codewords);
  QrMatrix unmasked = QrFunctionPatterns(3);
  QrPlaceCodewords(unmasked, QrInterleave(*codewords, 3, QrLevel::kQ));
  int best = -1;
  int bestScore = 0;
  for (int mask = 0; mask < 8; ++mask) {
    const QrMatrix masked = QrMasked(unmasked, QrLevel::kQ, mask);
    const int reference = ReferencePenalty(Bits(masked));
    EXPECT_EQ(QrPenaltyOf(masked).Total(), reference) << "mask " << mask;
    if (best < 0 || reference < bestScore) {
      best = mask;
      bestScore = reference;
    }
  }
  EXPECT_EQ(QrChooseMask(unmasked, QrLevel::kQ), best);
}

// The fewest bits over every way to cut the data into segments, by brute
// force.
int64_t BruteForceBits(const std::string& data, int group, const QrDataOptions& options) {
  int64_t best = -1;
  std::vector<QrSegment> segments;
  std::function<void(int32_t)> extend = [&](int32_t begin) {
    if (begin == static_cast<int32_t>(data.size())) {
      auto bits = QrSegmentationBits(data, segments, group, options);
      if (bits && (best < 0 || *bits < best)) best = *bits;
      return;
    }
    for (int32_t end = begin + 1; end <= static_cast<int32_t>(data.size()); ++end) {
      for (QrMode mode : {QrMode::kNumeric, QrMode::kAlphanumeric, QrMode::kByte}) {
        segments.push_back({mode, begin, end});
        extend(end);
        segments.pop_back();
      }
    }
  };
  extend(0);
  return best;
}

TEST(QrStandard, SegmentationTakesTheFewestBits) {
  const std::string inputs[] = {
      "1",
      "12",
      "123456",
      "A1",
      "AB12345",
      "12345AB",
      "a1234567",
      "1234567a",
      "ABCabc12",
      "%%AB",
      "A\x1D"
      "12",
      "0A0A0A0A",
      "123A45678B",
      "ab1234567cd",
      "HELLO wORLD",
      "1\x1D"
      "2%3",
      "99999999a",
      "a9999999",
  };
  for (const std::string& data : inputs) {
    for (int group = 0; group < 3; ++group) {
      for (bool gs1 : {false, true}) {
        QrDataOptions options;
        options.gs1 = gs1;
        const QrSegmentation s = SegmentQrData(data, group, options);
        EXPECT_EQ(s.bits, BruteForceBits(data, group, options))
            << data << " group " << group << " gs1 " << gs1;
        // The segments found really take the bits reported.
        EXPECT_EQ(QrSegmentationBits(data, s.segments, group, options), s.bits) << data;
      }
    }
  }
}

}  // namespace
}  // namespace qm
