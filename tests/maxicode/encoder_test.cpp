// SPDX-License-Identifier: Apache-2.0
// The codewords of hand-derived cases, the check codewords against the
// Reed-Solomon syndromes, capacity and settings refusals.
#include "maxicode/encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maxicode/codeword_encoder.h"

namespace qm {
namespace {

using Codewords = std::vector<uint8_t>;

// The structured carrier message of postal code 152382802, country 840,
// class of service 001 in mode 2, from the field bit numbers (bit 1 the top
// bit of codeword 0, bit 6 its lowest):
//   postal code P = 152382802 on bits 33-36, 25-30, 19-24, 13-18, 7-12, 1-2
//     (most significant first), so codeword 0's top two bits are P mod 4,
//     codeword 1 holds P >> 2, 2 P >> 8, 3 P >> 14, 4 P >> 20 (6 bits
//     each) and codeword 5's low four bits P >> 26;
//   its length L = 9 on bits 39-42, 31-32: codeword 5's top two bits L mod
//     4, codeword 6's low four bits L >> 2;
//   country C = 840 on bits 53-54, 43-48, 37-38: codeword 6's top two bits
//     C mod 4, codeword 7 C >> 2, codeword 8's low two bits C >> 8;
//   class S = 1 on bits 55-60, 49-52: codeword 8's top four bits S mod 16,
//     codeword 9 S >> 4; the mode (2) is codeword 0's low four bits.
// P = 152382802 = 2 + 4 x 38095700; 38095700 = 20 + 64 x 595245;
// 595245 = 45 + 64 x 9300; 9300 = 20 + 64 x 145; 145 = 17 + 64 x 2. So
//   cw0 = 2 x 16 + 2 = 34, cw1 = 20, cw2 = 45, cw3 = 20, cw4 = 17,
//   cw5 = (9 mod 4) x 16 + 2 = 18, cw6 = (840 mod 4) x 16 + 9 / 4 = 2,
//   cw7 = 210 mod 64 = 18, cw8 = 1 x 4 + 840 / 256 = 7, cw9 = 0.
TEST(MaxiCodePrimary, Mode2CarrierFieldsInTheirSixtyBits) {
  const auto primary = MaxiCarrierPrimary(2, "152382802", 840, 1);
  ASSERT_TRUE(primary);
  EXPECT_EQ(Codewords(primary->begin(), primary->end()),
            (Codewords{34, 20, 45, 20, 17, 18, 2, 18, 7, 0}));

  // The same fields through the symbol: the modules of the first 60 bits,
  // wherever the layout places them, show these codewords.
  MaxiCodeSettings s;
  s.postalCode = "152382802";
  s.country = 840;
  s.serviceClass = 1;
  const auto encoded = EncodeMaxiCode("DATA", s);
  ASSERT_TRUE(encoded.symbol) << encoded.detail;
  EXPECT_EQ(encoded.symbol->mode, 2);
  for (int bit = 0; bit < 60; ++bit) {
    const bool expected = (((*primary)[bit / 6] >> (5 - bit % 6)) & 1) != 0;
    bool found = false;
    for (int row = 0; row < kMaxiRows; ++row) {
      for (int col = 0; col < kMaxiColumns; ++col) {
        if (kMaxiModuleGrid[row][col] != bit) continue;
        found = true;
        EXPECT_EQ(encoded.symbol->Dark(row, col), expected) << "bit " << bit;
      }
    }
    EXPECT_TRUE(found) << bit;
  }
}

// Mode 3: six code set A values c1..c6, c1 on bits 39-42, 31-32, c2 on
// 33-36, 25-26, ... c6 on 9-12, 1-2, so codeword k (k = 0..5) is c(6-k)'s
// low two bits then c(7-k)'s top four (the mode in codeword 0's place).
// "B1050" padded with a space: B 2, 1 49, 0 48, 5 53, 0 48, space 32.
//   cw0 = (32 & 3) << 4 | 3 = 3;       cw1 = (48 & 3) << 4 | 32 >> 2 = 8;
//   cw2 = (53 & 3) << 4 | 48 >> 2 = 28; cw3 = (48 & 3) << 4 | 53 >> 2 = 13;
//   cw4 = (49 & 3) << 4 | 48 >> 2 = 28; cw5 = (2 & 3) << 4 | 49 >> 2 = 44;
// country 56 and class 999 as in mode 2: cw6 = (56 & 3) << 4 | 2 >> 4 = 0,
// cw7 = 56 >> 2 = 14, cw8 = (999 & 15) << 2 | 56 >> 8 = 28, cw9 = 999 >> 4
// = 62.
TEST(MaxiCodePrimary, Mode3PostalCodeCharacters) {
  const auto primary = MaxiCarrierPrimary(3, "B1050", 56, 999);
  ASSERT_TRUE(primary);
  EXPECT_EQ(Codewords(primary->begin(), primary->end()),
            (Codewords{3, 8, 28, 13, 28, 44, 0, 14, 28, 62}));
}

TEST(MaxiCodePrimary, FieldsThatDoNotFit) {
  EXPECT_FALSE(MaxiCarrierPrimary(2, "1234567890", 1, 1));  // ten digits
  EXPECT_FALSE(MaxiCarrierPrimary(2, "12A45", 1, 1));
  EXPECT_FALSE(MaxiCarrierPrimary(2, "", 1, 1));
  EXPECT_FALSE(MaxiCarrierPrimary(3, "ABCDEFG", 1, 1));  // seven characters
  EXPECT_FALSE(MaxiCarrierPrimary(3, "ab", 1, 1));       // not in set A
  EXPECT_FALSE(MaxiCarrierPrimary(2, "12345", 1000, 1));
  EXPECT_FALSE(MaxiCarrierPrimary(2, "12345", 1, -1));
  EXPECT_FALSE(MaxiCarrierPrimary(4, "12345", 1, 1));
}

// The fewest codewords, worked out by hand from the code set tables.
TEST(MaxiCodeMessage, SetsShiftsLatchesAndNumericCompaction) {
  struct Case {
    std::string bytes;
    Codewords codewords;
  };
  const Case cases[] = {
      {"ABC", {1, 2, 3}},
      // 123456789 = 0b000111 010110 111100 110100 010101: NS and 7 22 60 52 21.
      {"AB123456789CD", {1, 2, 31, 7, 22, 60, 52, 21, 3, 4}},
      // Eight digits are cheaper one by one (set A) than with NS.
      {"12345678", {49, 50, 51, 52, 53, 54, 55, 56}},
      // One lower-case letter: SHIFT B; three: LATCH B.
      {"aB", {59, 1, 2}},
      {"abc", {63, 1, 2, 3}},
      // Three capitals inside lower case: 3 SHIFT A (cheaper than latching
      // to A and back).
      {"abcDEFghi", {63, 1, 2, 3, 57, 4, 5, 6, 7, 8, 9}},
      {"abcDEghi", {63, 1, 2, 3, 56, 4, 5, 7, 8, 9}},
      // Five bytes of set D: SHIFT D and LOCK IN, then the values.
      {"\xe0\xe1\xe2\xe3\xe4", {61, 61, 0, 1, 2, 3, 4}},
      // One byte of set C, E: a single shift.
      {"A\xc0"
       "B",
       {1, 60, 0, 2}},
      {"\x01", {62, 1}},
      // Locked in E, then back to A with LATCH A.
      {"\x01\x02\x03\x04XYZ", {62, 62, 1, 2, 3, 4, 58, 24, 25, 26}},
      // Carrier separators are in every set: no shift out of B for GS.
      {"ab\x1d"
       "cd",
       {63, 1, 2, 29, 3, 4}},
  };
  for (const Case& c : cases) {
    const MaxiMessage m = EncodeMaxiMessage(c.bytes);
    EXPECT_EQ(m.codewords, c.codewords) << c.bytes;
  }
}

// Test-side GF(64) for the syndromes: x^6 + x + 1, alpha = x.
uint8_t Times(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 6; ++i) {
    if (b & (1 << i)) r ^= a;
    a = static_cast<uint8_t>(a << 1);
    if (a & 0x40) a ^= 0x43;
  }
  return r;
}

// A block with n check codewords has no syndrome at alpha^1..alpha^n.
void ExpectCodeword(const std::vector<uint8_t>& block, int n, const std::string& label) {
  uint8_t root = 1;
  for (int i = 1; i <= n; ++i) {
    root = Times(root, 2);
    uint8_t value = 0;
    for (const uint8_t c : block) value = static_cast<uint8_t>(Times(value, root) ^ c);
    EXPECT_EQ(value, 0) << label << " at alpha^" << i;
  }
}

TEST(MaxiCodeSymbol, CheckCodewordsInEveryBlock) {
  for (int mode : {2, 4, 5, 6}) {
    MaxiCodeSettings s;
    s.mode = mode;
    s.postalCode = "12345";
    const auto encoded = EncodeMaxiCode("Check words, 0123456789 and more", s);
    ASSERT_TRUE(encoded.symbol) << encoded.detail;
    const auto& cw = encoded.symbol->codewords;
    ExpectCodeword({cw.begin(), cw.begin() + 20}, 10, "primary");
    const int data = mode == 5 ? 68 : 84;
    const int check = mode == 5 ? 56 : 40;
    for (int parity = 0; parity < 2; ++parity) {
      std::vector<uint8_t> block;
      for (int i = 20 + parity; i < 144; i += 2) block.push_back(cw[static_cast<size_t>(i)]);
      ASSERT_EQ(block.size(), static_cast<size_t>((data + check) / 2));
      ExpectCodeword(block, check / 2, "mode " + std::to_string(mode));
    }
  }
}

TEST(MaxiCodeSymbol, PaddingAndTheMessageLayout) {
  MaxiCodeSettings s;
  // Mode 4: the mode, then the message from codeword 1, PAD (33) after it;
  // a message ending locked in D returns to A (LATCH A, 58) before padding.
  const auto encoded = EncodeMaxiCode("A\xe0\xe1\xe2", s);
  ASSERT_TRUE(encoded.symbol);
  const auto& cw = encoded.symbol->codewords;
  EXPECT_EQ(Codewords(cw.begin(), cw.begin() + 10), (Codewords{4, 1, 61, 61, 0, 1, 2, 58, 33, 33}));
  EXPECT_EQ(cw[20], 33);
  EXPECT_EQ(cw[103], 33);
  EXPECT_EQ(encoded.symbol->messageCodewords, 6);
  EXPECT_EQ(encoded.symbol->capacity, 93);

  // Structured append: PAD, then (position - 1) << 3 | (total - 1).
  s.appendPosition = 3;
  s.appendTotal = 5;
  const auto appended = EncodeMaxiCode("AB", s);
  ASSERT_TRUE(appended.symbol);
  EXPECT_EQ(Codewords(appended.symbol->codewords.begin(), appended.symbol->codewords.begin() + 6),
            (Codewords{4, 33, 2 << 3 | 4, 1, 2, 33}));
}

TEST(MaxiCodeSymbol, CapacityOfEachMode) {
  struct Case {
    int mode;
    int append;  // total of a structured append, 0 for none
    int capitals;
    int digits;
  };
  // Capitals take a codeword each; digits nine for six (NS) and the rest
  // one each. Modes 2 and 3 hold 84 after the primary message, 4 and 6 93,
  // 5 77; structured append takes two of them.
  const Case cases[] = {{2, 0, 84, 126}, {3, 0, 84, 126}, {4, 0, 93, 138},
                        {5, 0, 77, 113}, {6, 0, 93, 138}, {4, 2, 91, 136}};
  for (const Case& c : cases) {
    MaxiCodeSettings s;
    s.mode = c.mode;
    s.postalCode = c.mode == 3 ? "AB12" : "12345";
    if (c.append != 0) {
      s.appendPosition = 1;
      s.appendTotal = c.append;
    }
    const std::string label = "mode " + std::to_string(c.mode);
    for (const char fill : {'X', '7'}) {
      const int most = fill == 'X' ? c.capitals : c.digits;
      const auto fits = EncodeMaxiCode(std::string(static_cast<size_t>(most), fill), s);
      ASSERT_TRUE(fits.symbol) << label << ": " << fits.detail;
      EXPECT_EQ(fits.symbol->mode, c.mode);
      const auto over = EncodeMaxiCode(std::string(static_cast<size_t>(most) + 1, fill), s);
      ASSERT_FALSE(over.symbol) << label;
      EXPECT_EQ(over.failure, MaxiFailure::kTooMuchData);
      const int holds = c.mode == 5 ? 77 : c.mode <= 3 ? 84 : 93;
      EXPECT_NE(
          over.detail.find("MaxiCode " + label + " holds " + std::to_string(holds) + " codewords"),
          std::string::npos)
          << over.detail;
      EXPECT_NE(over.detail.find(std::to_string(c.capitals) + " capitals or " +
                                 std::to_string(c.digits) + " digits"),
                std::string::npos)
          << over.detail;
    }
  }
}

TEST(MaxiCodeSymbol, ModeChoiceAndTheCarrierHeader) {
  MaxiCodeSettings s;
  EXPECT_EQ(EncodeMaxiCode("ABC", s).symbol->mode, 4);
  s.postalCode = "123456789";
  EXPECT_EQ(EncodeMaxiCode("ABC", s).symbol->mode, 2);
  s.postalCode = "1234567890";  // too long for mode 2, and for mode 3
  EXPECT_EQ(EncodeMaxiCode("ABC", s).failure, MaxiFailure::kInvalidData);
  s.postalCode = "W1T 1J";
  EXPECT_EQ(EncodeMaxiCode("ABC", s).symbol->mode, 3);

  // The header's fields take the place of the settings' and leave the
  // secondary message: [)> RS 01 GS 96, then 1Z..., with the primary of
  // the mode 2 case above.
  MaxiCodeSettings plain;
  const std::string header =
      "[)>\x1e"
      "01\x1d"
      "96";
  const auto carrier = EncodeMaxiCode(header +
                                          "152382802\x1d"
                                          "840\x1d"
                                          "001\x1d"
                                          "1Z00",
                                      plain);
  ASSERT_TRUE(carrier.symbol) << carrier.detail;
  EXPECT_EQ(carrier.symbol->mode, 2);
  const auto& cw = carrier.symbol->codewords;
  EXPECT_EQ(Codewords(cw.begin(), cw.begin() + 10),
            (Codewords{34, 20, 45, 20, 17, 18, 2, 18, 7, 0}));
  // The secondary holds the header and 1Z00: [ and > need SHIFT B, the
  // other ten characters are in set A: 2 + 1 + 2 + 10 codewords.
  EXPECT_EQ(carrier.symbol->messageCodewords, 15);

  // Forced mode 4 keeps the header as data.
  plain.mode = 4;
  EXPECT_EQ(EncodeMaxiCode(header + "152382802\x1d"
                                    "840\x1d"
                                    "001\x1d",
                           plain)
                .symbol->mode,
            4);
}

TEST(MaxiCodeSymbol, SettingsRefusedWithTheRule) {
  struct Case {
    std::string bytes;
    MaxiCodeSettings settings;
    const char* rule;
  };
  auto with = [](auto change) {
    MaxiCodeSettings s;
    change(s);
    return s;
  };
  const std::string header =
      "[)>\x1e"
      "01\x1d"
      "96";
  const Case cases[] = {
      {"A", with([](auto& s) { s.mode = 1; }), "mode is 2 to 6"},
      {"A", with([](auto& s) { s.mode = 7; }), "mode is 2 to 6"},
      {"A", with([](auto& s) { s.appendTotal = 9, s.appendPosition = 1; }), "N from 2 to 8"},
      {"A", with([](auto& s) { s.appendTotal = 3, s.appendPosition = 4; }), "N from 2 to 8"},
      {"A", with([](auto& s) { s.appendTotal = 1, s.appendPosition = 1; }), "N from 2 to 8"},
      {"A", with([](auto& s) { s.mode = 2; }), "need a postal code"},
      {"A", with([](auto& s) { s.mode = 2, s.postalCode = "AB1"; }), "1 to 9 digits"},
      {"A", with([](auto& s) { s.mode = 3, s.postalCode = "ABCDEFG"; }), "1 to 6 characters"},
      {"A", with([](auto& s) { s.postalCode = "123", s.country = 1000; }), "0 to 999"},
      {header + "12345", {}, "each ended by GS"},
      {header + "12345\x1d"
                "84\x1d"
                "001\x1d",
       {},
       "3 digits each"},
  };
  for (const Case& c : cases) {
    const auto r = EncodeMaxiCode(c.bytes, c.settings);
    EXPECT_FALSE(r.symbol) << c.rule;
    EXPECT_NE(r.detail.find(c.rule), std::string::npos) << r.detail;
  }
}

}  // namespace
}  // namespace qm
