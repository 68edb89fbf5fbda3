// SPDX-License-Identifier: Apache-2.0
// Symbols read back by zxing-cpp and ZBar: every version and level filled
// to capacity in each mode, random bytes, mode switches, ECI and GS1.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "qrcode/encoder.h"
#include "tests/qrcode/qr_oracles.h"

namespace qm {
namespace {

constexpr QrLevel kLevels[] = {QrLevel::kL, QrLevel::kM, QrLevel::kQ, QrLevel::kH};

// The largest number of characters of one mode that one segment carries in
// `bits`, from the mode's costs: digits 10 bits a triple, 4 or 7 for the
// rest; alphanumeric 11 a pair, 6 for one; bytes 8.
int CapacityOf(QrMode mode, int bits, int version) {
  const int group = version <= 9 ? 0 : version <= 26 ? 1 : 2;
  static const int kCount[3][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}};
  const int left = bits - 4 - kCount[static_cast<int>(mode)][group];
  switch (mode) {
    case QrMode::kNumeric:
      return 3 * (left / 10) + (left % 10 >= 7 ? 2 : left % 10 >= 4 ? 1 : 0);
    case QrMode::kAlphanumeric:
      return 2 * (left / 11) + (left % 11 >= 6 ? 1 : 0);
    case QrMode::kByte:
      return left / 8;
  }
  return 0;
}

// Characters that only their own mode takes cheapest: digits, upper-case
// letters and symbols (no digits), and bytes outside the alphanumeric set.
std::string Filler(QrMode mode, int n, std::mt19937& random) {
  static const std::string kAlpha = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  std::string s;
  for (int i = 0; i < n; ++i) {
    switch (mode) {
      case QrMode::kNumeric:
        s.push_back(static_cast<char>('0' + random() % 10));
        break;
      case QrMode::kAlphanumeric:
        s.push_back(kAlpha[random() % kAlpha.size()]);
        break;
      case QrMode::kByte:
        s.push_back(static_cast<char>(0x80 + random() % 128));
        break;
    }
  }
  return s;
}

// The 15 format bits as the copy beside the upper left finder holds them:
// bits 0 to 5 down column 8, 6 and 7 at (7, 8) and (8, 8), 8 at (8, 7), 9
// to 14 leftward along row 8.
uint32_t FormatBitsIn(const QrMatrix& m) {
  uint32_t bits = 0;
  auto put = [&](int i, int row, int col) { bits |= (m.Dark(row, col) ? 1u : 0u) << i; };
  for (int i = 0; i <= 5; ++i) put(i, i, 8);
  put(6, 7, 8);
  put(7, 8, 8);
  put(8, 8, 7);
  for (int i = 9; i < 15; ++i) put(i, 8, 14 - i);
  return bits;
}

// What a reader must report for a symbol: its bytes, its level and (as the
// corrected data codewords) its version and content. zxing-cpp 1.4 does not
// report the mask; the symbol carries the format information of the mask
// chosen, and the reader unmasks by it, so a correct reading shows that the
// chosen mask is the one applied.
void ExpectReadBack(const QrSymbol& symbol, const std::string& data, const QrEncodeOptions& options,
                    bool zbar, const std::string& label) {
  const auto expected =
      QrDataCodewordsFor(data, symbol.segments, symbol.version, symbol.level, options.data);
  ASSERT_TRUE(expected) << label;
  EXPECT_EQ(FormatBitsIn(symbol.matrix), QrFormatBits(symbol.level, symbol.mask)) << label;
  // zxing-cpp 1.4 finds version 40's finders only from 3 pixels a module.
  const QImage image = test::QrImage(symbol.matrix, 3);
  const auto zxing = test::ReadQrZxing(image);
  ASSERT_TRUE(zxing) << label << ": unread by zxing-cpp";
  EXPECT_EQ(zxing->bytes, data) << label;
  EXPECT_EQ(zxing->ecLevel, std::string(1, QrLevelLetter(symbol.level))) << label;
  EXPECT_EQ(zxing->dataCodewords, std::string(expected->begin(), expected->end())) << label;
  if (zbar) {
    const auto read = test::ReadQrZbar(image);
    ASSERT_TRUE(read) << label << ": unread by ZBar";
    EXPECT_EQ(*read, data) << label;
  }
}

TEST(QrRoundTrip, EveryVersionAndLevelFilledInEachMode) {
  std::mt19937 random(17);
  for (int version = 1; version <= 40; ++version) {
    for (QrLevel level : kLevels) {
      for (QrMode mode : {QrMode::kNumeric, QrMode::kAlphanumeric, QrMode::kByte}) {
        const int n = CapacityOf(mode, 8 * QrDataCodewords(version, level), version);
        const std::string data = Filler(mode, n, random);
        const std::string label =
            "version " + std::to_string(version) + "-" + QrLevelLetter(level) + " mode " +
            std::to_string(static_cast<int>(mode)) + ", " + std::to_string(n) + " characters";
        QrEncodeOptions options;
        options.level = level;
        QrEncodeResult full = EncodeQrCode(data, options);
        ASSERT_TRUE(full.symbol) << label << ": " << full.detail;
        EXPECT_EQ(full.symbol->version, version) << label;
        ASSERT_EQ(full.symbol->segments.size(), 1u) << label;
        EXPECT_EQ(full.symbol->segments[0].mode, mode) << label;
        ExpectReadBack(*full.symbol, data, options, true, label);

        // One character more does not fit the version.
        options.version = version;
        QrEncodeResult over = EncodeQrCode(data + Filler(mode, 1, random), options);
        EXPECT_FALSE(over.symbol) << label;
        EXPECT_EQ(over.failure,
                  version == 40 ? QrFailure::kTooMuchData : QrFailure::kVersionTooSmall)
            << label;
      }
    }
  }
}

TEST(QrRoundTrip, RandomBytesAtEveryLevel) {
  std::mt19937 random(4711);
  for (int length : {1, 17, 100, 500, 1500, 2900}) {
    for (QrLevel level : kLevels) {
      std::string data;
      for (int i = 0; i < length; ++i) data.push_back(static_cast<char>(random() % 256));
      QrEncodeOptions options;
      options.level = level;
      QrEncodeResult result = EncodeQrCode(data, options);
      if (!result.symbol) {
        // Only H cannot take the longest data (1273 bytes at 40-H).
        EXPECT_GT(length, 1273) << QrLevelLetter(level);
        EXPECT_EQ(result.failure, QrFailure::kTooMuchData);
        continue;
      }
      ExpectReadBack(*result.symbol, data, options, true,
                     std::to_string(length) + " random bytes at " + QrLevelLetter(level));
    }
  }
}

TEST(QrRoundTrip, MixedDataSwitchesModes) {
  const std::string cases[] = {
      "HTTPS://EXAMPLE.COM/ITEM/0123456789012345",
      "0123456789012345678901234567890ABCDEFGHIJKLMNOPQRSTUV0123456789012345678",
      "abc123456789012345678defABCDEFGHIJKLMNOPqrs\x01\xff"
      "0000000000000",
      "Lot 4711: 20 x 1.5 mm, 2026-12-18 12345678901234567890 ENDE",
  };
  for (const std::string& data : cases) {
    QrEncodeResult result = EncodeQrCode(data, {});
    ASSERT_TRUE(result.symbol) << data;
    EXPECT_GE(result.symbol->segments.size(), 2u) << data;
    ExpectReadBack(*result.symbol, data, {}, true, data);
  }
}

TEST(QrRoundTrip, EveryForcedMaskReads) {
  for (int mask = 0; mask < 8; ++mask) {
    QrEncodeOptions options;
    options.mask = mask;
    options.level = QrLevel::kQ;
    options.version = 8;
    const std::string data = "MASK " + std::to_string(mask) + " of the eight, version 8-Q";
    QrEncodeResult result = EncodeQrCode(data, options);
    ASSERT_TRUE(result.symbol);
    EXPECT_EQ(result.symbol->mask, mask);
    ExpectReadBack(*result.symbol, data, options, true, "mask " + std::to_string(mask));
  }
}

TEST(QrRoundTrip, EciUtf8) {
  const std::string data =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC 12345 \xF0\x9F\x98\x80";
  QrEncodeOptions options;
  options.data.eciUtf8 = true;
  QrEncodeResult result = EncodeQrCode(data, options);
  ASSERT_TRUE(result.symbol);
  ExpectReadBack(*result.symbol, data, options, true, "ECI UTF-8");
  const auto zxing = test::ReadQrZxing(test::QrImage(result.symbol->matrix, 3));
  ASSERT_TRUE(zxing);
  EXPECT_TRUE(zxing->hasEci);
  // Without ECI the same bytes carry no ECI header.
  QrEncodeResult plain = EncodeQrCode(data, {});
  ASSERT_TRUE(plain.symbol);
  const auto plainRead = test::ReadQrZxing(test::QrImage(plain.symbol->matrix, 3));
  ASSERT_TRUE(plainRead);
  EXPECT_FALSE(plainRead->hasEci);
  EXPECT_EQ(plainRead->bytes, data);
}

TEST(QrRoundTrip, Gs1SeparatorsAndPercentSigns) {
  struct Case {
    std::string data;
    bool zxing;  // zxing-cpp 1.4 cuts its text after a "%%" (ZBar reads it)
  };
  const Case cases[] = {
      // (01) GTIN, (17) date, (10) lot, separator, (21) serial: one
      // alphanumeric segment carries the separator as '%'.
      {"01095011010209171719050810ABCD1234\x1D"
       "2110",
       true},
      // Lower-case serial: the separator lies in a byte segment as 0x1D.
      {"0109501101020917"
       "21abc\x1D"
       "10xyz",
       true},
      // A literal '%' in an alphanumeric segment is "%%".
      {"0109501101020917"
       "10AB%12"
       "\x1D"
       "21XYZ",
       false},
      // ... and in a byte segment a plain '%'.
      {"0109501101020917"
       "10abc%def"
       "\x1D"
       "17251231",
       true},
  };
  for (const Case& c : cases) {
    QrEncodeOptions options;
    options.data.gs1 = true;
    QrEncodeResult result = EncodeQrCode(c.data, options);
    ASSERT_TRUE(result.symbol) << c.data;
    const QImage image = test::QrImage(result.symbol->matrix, 3);
    if (c.zxing) {
      const auto zxing = test::ReadQrZxing(image);
      ASSERT_TRUE(zxing) << c.data;
      EXPECT_EQ(zxing->symbologyIdentifier, "]Q3") << c.data;
      EXPECT_EQ(zxing->bytes, c.data) << c.data;
    }
    const auto zbar = test::ReadQrZbar(image);
    ASSERT_TRUE(zbar) << c.data;
    EXPECT_EQ(*zbar, c.data) << c.data;
  }
}

}  // namespace
}  // namespace qm
