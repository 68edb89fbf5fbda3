// SPDX-License-Identifier: Apache-2.0
// Choice of version and level, the refusals, the escapes and UTF-8.
#include "qrcode/encoder.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

// Feeds EncodeQrCode and the helpers around it from tables of inputs and compares the plain
// results, with nothing drawn. An encoding gives either a symbol or a failure with a detail text,
// and the tests look at both sides of that split. The capacity cases sit right at the limits, so a
// change of one bit in the segment headers or in the choice of version shows up here. Bit counts,
// tilde escapes and the UTF-8 check are also called directly.
TEST(QrEncoder, RefusesWithTheReason) {
  struct Case {
    std::string data;
    QrEncodeOptions options;
    QrFailure failure;
    std::string detail;  // a part of the detail
  };
  QrEncodeOptions version41;
  version41.version = 41;
  QrEncodeOptions mask8;
  mask8.mask = 8;
  QrEncodeOptions badLevel;
  badLevel.level = static_cast<QrLevel>(4);
  QrEncodeOptions eci;
  eci.data.eciUtf8 = true;
  QrEncodeOptions oneH;
  oneH.version = 1;
  oneH.level = QrLevel::kH;
  QrEncodeOptions h;
  h.level = QrLevel::kH;
  QrEncodeOptions l;
  l.level = QrLevel::kL;
  const Case cases[] = {
      {"", {}, QrFailure::kNoData, ""},
      {"1", version41, QrFailure::kBadOption, "1 to 40"},
      {"1", mask8, QrFailure::kBadOption, "0 to 7"},
      {"1", badLevel, QrFailure::kBadOption, "L, M, Q or H"},
      {"caf\xE9", eci, QrFailure::kNotUtf8, "UTF-8"},
      // 1-H holds 17 digits; 18 need version 2.
      {std::string(18, '7'), oneH, QrFailure::kVersionTooSmall, "needs version 2"},
      // 40-L holds 7089 digits, 40-H 3057.
      {std::string(7090, '1'), l, QrFailure::kTooMuchData, "version 40"},
      {std::string(3058, '1'), h, QrFailure::kTooMuchData, "level H"},
  };
  for (const Case& c : cases) {
    QrEncodeResult r = EncodeQrCode(c.data, c.options);
    EXPECT_FALSE(r.symbol) << c.data.size();
    EXPECT_EQ(r.failure, c.failure) << c.data.size();
    EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.detail;
  }
  // The limits themselves are taken.
  EXPECT_TRUE(EncodeQrCode(std::string(17, '7'), oneH).symbol);
  // Both limits fill version 40 to the last bit. 7089 digits are 2363 triples: 4 + 14 + 23630 =
  // 23648 bits, the 2956 codewords of 40-L.
  EXPECT_TRUE(EncodeQrCode(std::string(7089, '1'), l).symbol);
  EXPECT_TRUE(EncodeQrCode(std::string(3057, '1'), h).symbol);
}

TEST(QrEncoder, VersionAndLevelChoice) {
  // 11 alphanumeric characters take 4 + 9 + 61 = 74 bits: 1-L holds 152,
  // 1-M 128, 1-Q 104, 1-H 72.
  struct Case {
    QrLevel level;
    int version;
    bool raise;
    int wantVersion;
    QrLevel wantLevel;
  };
  // Raising uses only room the version already has: from M, the 74 bits go up to 1-Q but not to
  // 2-H. Version 2 fixed from the start holds 128 bits at H, so there L rises all the way.
  const Case cases[] = {
      {QrLevel::kM, 0, false, 1, QrLevel::kM}, {QrLevel::kM, 0, true, 1, QrLevel::kQ},
      {QrLevel::kL, 0, true, 1, QrLevel::kQ},  {QrLevel::kH, 0, false, 2, QrLevel::kH},
      {QrLevel::kH, 0, true, 2, QrLevel::kH},  {QrLevel::kL, 2, true, 2, QrLevel::kH},
      {QrLevel::kL, 5, false, 5, QrLevel::kL},
  };
  for (const Case& c : cases) {
    QrEncodeOptions options;
    options.level = c.level;
    options.version = c.version;
    options.raiseLevel = c.raise;
    QrEncodeResult r = EncodeQrCode("HELLO WORLD", options);
    ASSERT_TRUE(r.symbol);
    EXPECT_EQ(r.symbol->version, c.wantVersion);
    EXPECT_EQ(r.symbol->level, c.wantLevel);
    EXPECT_EQ(r.symbol->matrix.size, 17 + 4 * c.wantVersion);
  }
}

TEST(QrEncoder, VersionGroupsChangeTheCountFields) {
  // 230 bytes fill 9-L in one byte segment with an 8-bit count; at version
  // 10 the count takes 16 bits.
  const std::string bytes(230, '\xAA');
  QrEncodeOptions options;
  options.level = QrLevel::kL;
  // 4 + 8 + 1840 = 1852 bits fit the 1856 of 9-L; one byte more makes 1860.
  EXPECT_EQ(EncodeQrCode(bytes, options).symbol->version, 9);
  EXPECT_EQ(EncodeQrCode(bytes + "\xAA", options).symbol->version, 10);
  // The third argument is the group of versions sharing count lengths: 0 for versions up to 9, 1
  // from version 10.
  EXPECT_EQ(QrSegmentationBits(bytes, {{QrMode::kByte, 0, 230}}, 0, {}), 4 + 8 + 230 * 8);
  EXPECT_EQ(QrSegmentationBits(bytes, {{QrMode::kByte, 0, 230}}, 1, {}), 4 + 16 + 230 * 8);
  // A count that passes its field is no segmentation.
  const std::string many(256, '\xAA');
  EXPECT_FALSE(QrSegmentationBits(many, {{QrMode::kByte, 0, 256}}, 0, {}));
}

TEST(QrEncoder, TildeEscapes) {
  struct Case {
    std::string input, bytes, text;
  };
  // A tilde acts only before another tilde or three digits; otherwise it stays as typed. ~300
  // passes a byte and wraps to 300 - 256 = 44, the comma. The text can differ from the bytes: ~065
  // leaves nothing in it, and ~029 becomes a line feed.
  const Case cases[] = {
      {"a~~b", "a~b", "a~b"},
      {"~065BC", "ABC", "BC"},
      {"1~0292",
       std::string("1\x1D"
                   "2"),
       "1\n2"},
      {"~010~013", "\n\r", "\n\r"},
      {"~300", ",", ""},
      {"x~1", "x~1", "x~1"},
      {"~12a", "~12a", "~12a"},
      {"~", "~", "~"},
  };
  for (const Case& c : cases) {
    const QrExpandedData e = ExpandQrEscapes(c.input);
    EXPECT_EQ(e.bytes, c.bytes) << c.input;
    EXPECT_EQ(e.text, c.text) << c.input;
  }
}

TEST(QrEncoder, Utf8Check) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  // The false rows are cut-off sequences, overlong forms (C0 AF, E0 80 AF), a surrogate (ED A0
  // 80), a value above U+10FFFF (F4 90 80 80) and a stray continuation byte.
  const Case cases[] = {
      {"plain", true},         {"\xC3\xA9", true},
      {"\xE2\x82\xAC", true},  {"\xF0\x9F\x98\x80", true},
      {"\xE9", false},         {"\xC3", false},
      {"\xC0\xAF", false},     {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
      {"\xE2\x82", false},     {"a\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
}

}  // namespace
}  // namespace qm
