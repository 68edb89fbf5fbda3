// SPDX-License-Identifier: Apache-2.0
#include "pdf417/compaction.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf417/big_number.h"

namespace qm {
namespace {

using Codewords = std::vector<int32_t>;

// Sets only the data and its byte count. The length comes from the string's size, so zero bytes
// inside the input still count as data.
Pdf417Compaction Compact(const std::string& bytes) {
  std::string buffer = bytes;
  Pdf417Settings settings{};
  settings.data.assign(buffer.begin(), buffer.end());
  settings.dataLength = static_cast<int32_t>(buffer.size());
  return CompactPdf417(settings);
}

// The data codewords, slot 1 on.
Codewords DataCodewords(const std::string& bytes) {
  Pdf417Compaction c = Compact(bytes);
  EXPECT_FALSE(c.codewords.empty());
  return Codewords(c.codewords.begin() + 1, c.codewords.end());
}

// Base-900 digits of a decimal number, worked out by GMP.
Codewords Base900(const std::string& decimal) {
  mpz_t v;
  mpz_init_set_str(v, decimal.c_str(), 10);
  // Each division leaves the quotient in v and returns the remainder, so digits arrive lowest
  // first and go in at the front. 1000 gives remainder 100, then 1, hence {1, 100}. Zero would
  // give an empty list.
  Codewords digits;
  while (mpz_sgn(v) > 0) digits.insert(digits.begin(), mpz_fdiv_q_ui(v, v, 900));
  mpz_clear(v);
  return digits;
}

TEST(CompactPdf417, Examples) {
  struct Case {
    const char* name;
    std::string input;
    Codewords expected;
  };
  // Text rows pack two values a codeword as 30 * first + second: "PD" is 15 * 30 + 3 = 453, and
  // the lone 7 of "PDF417" is padded with 29 to 7 * 30 + 29 = 239. Six bytes latch with 924 and
  // become five digits; seven latch with 901 and the last byte follows as itself, 233. Twelve
  // digits stay text, thirteen go numeric and end with a latch back to 900.
  const Case cases[] = {
      {"text", "PDF417", {900, 453, 178, 121, 239}},
      {"lower then two capitals", "abCDe", {900, 810, 59, 900, 63, 814}},
      {"one capital in lower", "abcDef", {900, 810, 32, 813, 125}},
      {"apostrophe", "Don't", {900, 117, 433, 898, 599}},
      {"thirteen digits", "1234567890123", {902, 17, 110, 836, 811, 223, 900}},
      {"twelve digits are text", "123456789012", {900, 841, 63, 125, 187, 249, 1, 89}},
      {"leading 1 of a group", "1000000000000", {902, 16, 689, 146, 822, 200, 900}},
      {"single byte between text",
       "Hello\xE9World",
       {900, 237, 131, 344, 913, 233, 900, 687, 437, 333}},
      {"six bytes", std::string(6, '\xE9'), {924, 391, 899, 481, 514, 273}},
      {"seven bytes", std::string(7, '\xE9'), {901, 391, 899, 481, 514, 273, 233}},
      // 152 is a byte of Windows-1252's own, so ECI 000023 comes first.
      {"zero codeword", "~000~152~194~213~225~000", {927, 23, 924, 1, 0, 4, 650, 664}},
      {"escapes", "a~~b~029c~010d~12", {901, 97, 126, 98, 29, 900, 812, 885, 119, 298, 32}},
      // After digits the mode is numeric, so a lone byte latches.
      {"byte after digits", "1234567890123\xE9", {902, 17, 110, 836, 811, 223, 900, 901, 233}},
      {"space, shift to punctuation", "A b;c", {900, 26, 811, 870, 89}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataCodewords(c.input), c.expected) << c.name;
  }
}

TEST(CompactPdf417, DigitRunsAreSplitIntoGroupsOf44) {
  Codewords expected{902};
  const Codewords first = Base900("1" + std::string(44, '1'));
  ASSERT_EQ(first.size(), 15u);
  expected.insert(expected.end(), first.begin(), first.end());
  // The 45th digit is a group of its own: with its leading 1 it reads 11, a single codeword. The
  // 902 latch is not repeated between groups.
  expected.push_back(11);
  expected.push_back(900);
  EXPECT_EQ(DataCodewords(std::string(45, '1')), expected);

  // Group sizes 1 to 44 give floor(g / 3) + 1 codewords, leading zeros
  // never written.
  for (size_t g = 1; g <= 44; ++g) {
    std::string digits(g, '0');
    // The first digit is g % 10, so sizes 10, 20, 30 and 40 start with a zero that only the
    // leading 1 preserves.
    for (size_t i = 0; i < g; ++i) digits[i] = static_cast<char>('0' + (i * 7 + g) % 10);
    Codewords out;
    BigSession session;
    CompactNumericGroup(session, digits, out);
    EXPECT_EQ(out, Base900("1" + digits)) << g;
    EXPECT_EQ(out.size(), g / 3 + 1) << g;
  }
}

// Every group hands back all its numbers: afterwards only the seven
// constants are alive, and no more records were made than were alive at once.
TEST(CompactPdf417, GroupsReleaseEveryNumber) {
  // One session serves all rounds, so a number left unreleased in any of them would still show in
  // the live count.
  BigSession session;
  Codewords out;
  for (int i = 0; i < 20; ++i) {
    CompactNumericGroup(session, std::string(44, static_cast<char>('0' + i % 10)), out);
    // The explicit length is needed because the bytes start with a zero, where a plain C string
    // would end.
    CompactByteGroup(session, std::string("\x00\x98\xC2\xD5\xE1\x00", 6), out);
  }
  const BigStatistics stats = BigStats(session);
  EXPECT_EQ(stats.live, 7);
  EXPECT_EQ(stats.created, stats.peakLive);
  EXPECT_EQ(Codewords(out.end() - 5, out.end()), (Codewords{1, 0, 4, 650, 664}));
}

TEST(CompactPdf417, EmptyDataGivesOnlyTheDescriptorSlot) {
  EXPECT_EQ(Compact("").codewords, Codewords{0});
}

TEST(ResolveEscapes, BytesAndDisplayText) {
  struct Case {
    std::string input, bytes, display;
  };
  // An escape needs three digits and is taken modulo 256: 256 gives byte 0 and 999 gives 231. The
  // display text shows byte 29 as a line break and leaves out ~065, though its byte is encoded.
  // Literals are split before "c" because a hex escape would swallow it.
  const Case cases[] = {
      {"a~~b~029c~010d~12",
       std::string("a~b\x1D"
                   "c\nd~12"),
       "a~b\nc\nd~12"},
      {"~256", std::string(1, '\0'), ""},
      {"~013x", "\rx", "\rx"},
      {"~065", "A", ""},
      {"~999", std::string(1, static_cast<char>(999 % 256)), ""},
      {"~", "~", "~"},
      {"~~", "~", "~"},
      {"x~~~", "x~~", "x~~"},
      {"~12", "~12", "~12"},
      {"~1x2", "~1x2", "~1x2"},
      {"~12x5", "~12x5", "~12x5"},
  };
  for (const Case& c : cases) {
    const EscapedData e = ResolveEscapes(c.input);
    EXPECT_EQ(e.bytes, c.bytes) << c.input;
    EXPECT_EQ(e.display, c.display) << c.input;
  }
  EXPECT_EQ(Compact("a~~b~029c~010d~12").displayText, "a~b\nc\nd~12");
}

TEST(RunLengths, RunsStopWhereALongerModeStarts) {
  // A 2-byte non-text head, "ab", then thirteen digits, "x", "Hello".
  const std::string data = std::string(
                               "\x01\x02"
                               "ab") +
                           "1234567890123" + "x" + "Hello";
  // Offsets: 0 and 1 are the non-text bytes, 2 and 3 "ab", 4 to 16 the digits, 17 "x", 18 to 22
  // "Hello".
  const RunLengths runs(data);
  EXPECT_EQ(runs.DigitRun(4), 13u);
  EXPECT_EQ(runs.DigitRun(5), 12u);
  EXPECT_EQ(runs.DigitRun(0), 0u);
  EXPECT_EQ(runs.TextRun(2), 2u);   // stops before the 13-digit run
  // Digits count as text here: 12 digits plus the six letters of "xHello".
  EXPECT_EQ(runs.TextRun(5), 18u);  // 12 digits no longer start one
  EXPECT_EQ(runs.TextRun(0), 0u);
  // "ab" is too short a text run to end the byte run, so it is counted in.
  EXPECT_EQ(runs.ByteRun(0), 4u);   // up to the digits
  EXPECT_EQ(runs.ByteRun(3), 1u);   // "b", then the digits
  EXPECT_EQ(runs.ByteRun(17), 0u);  // "xHello" is a text run
  // Asking at the end of the data is allowed and gives 0.
  EXPECT_EQ(runs.DigitRun(data.size()), 0u);
  EXPECT_EQ(runs.TextRun(data.size()), 0u);
  EXPECT_EQ(runs.ByteRun(data.size()), 0u);
}

TEST(CompactPdf417, DataFarBeyondCapacityStaysOverTheLimitAndBounded) {
  // One character for each mode: text, numeric and byte.
  for (char c : {'A', '7', '\xE9'}) {
    const Pdf417Compaction big = Compact(std::string(200000, c));
    EXPECT_GT(big.codewords.size(), kMaxPdf417Slots) << c;
    // Converting everything would take far more, about 100000 codewords for "A" at two a codeword,
    // so compaction has to stop early. The display text still covers the whole input.
    EXPECT_LT(big.codewords.size(), 10000u) << c;
    EXPECT_EQ(big.displayText.size(), 200000u);
  }
}

}  // namespace
}  // namespace qm
