// SPDX-License-Identifier: Apache-2.0
#include "datamatrix/encodation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using ::testing::ElementsAreArray;

std::vector<int> Codewords(const std::string& data) {
  auto encoding = EncodeDataMatrix(reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int32_t>(data.size()));
  if (!encoding) return {-1};
  return {encoding->codewords.begin(), encoding->codewords.begin() + encoding->codewordCount};
}

std::string Text(const std::string& data) {
  auto encoding = EncodeDataMatrix(reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int32_t>(data.size()));
  return encoding ? encoding->text : "<refused>";
}

struct CodewordCase {
  std::string data;
  std::vector<int> codewords;
};

TEST(DataMatrixEncodation, GivesTheCodewordsOfEachScheme) {
  const CodewordCase cases[] = {
      {"123456", {142, 164, 186}},
      {"1234567", {142, 164, 186, 56}},
      {"ABCDEFGH", {230, 89, 233, 109, 36, 128, 73, 254}},
      {"ABCDEF.", {230, 89, 233, 109, 36, 8, 73, 254}},
      {"ABCDEF{", {230, 89, 233, 109, 36, 16, 185, 254}},
      {"ABCDEFabcdef", {230, 89, 233, 109, 36, 254, 239, 89, 233, 109, 36, 254}},
      {"AB12345678CD", {230, 89, 222, 38, 161, 57, 220, 77, 146, 254}},
      {"Hello World", {73, 102, 109, 109, 112, 33, 88, 112, 115, 109, 101}},
      {"\xE4", {235, 101}},
      {"~~", {127}},
      {"~065", {66}},
      {"~029", {30}},
      {"~300", {45}},
      {"x~1", {121, 127, 50}},
      {"~12a", {127, 142, 98}},
      // An escape that lands on a scheme boundary still counts as its byte.
      {"ABCDE~070", {230, 89, 233, 109, 36, 254}},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(Codewords(c.data), ElementsAreArray(c.codewords)) << c.data;
  }
}

TEST(DataMatrixEncodation, ShowsOnlyWhatTheEscapesLeave) {
  const std::pair<std::string, std::string> cases[] = {
      {"~~", "~"},
      {"~065", ""},
      {"~029", "\n"},
      {"~010~013", "\n\r"},
      {"~300", ""},
      {"x~1", "x~1"},
      {"~12a", "~12a"},
      {"a~", "a~"},
      {"~~~065~", "~~"},
      {"~0651", "1"},
      {"Hello World", "Hello World"},
  };
  for (const auto& [data, text] : cases) EXPECT_EQ(Text(data), text) << data;
}

TEST(DataMatrixEncodation, EscapesExpandToTheirBytesModulo256) {
  auto expanded = ExpandTildeEscapes("~000~255~256~999~~1~12");
  ASSERT_TRUE(expanded);
  EXPECT_EQ(expanded->bytes, std::string("\x00\xFF\x00\xE7~1~12", 9));
}

// Where a segment would leave one value over, the codewords must still
// carry exactly the data: the last character moves to ASCII after the
// unlatch (whole shift pairs included).
TEST(DataMatrixEncodation, OneValueOverEndsTheSegmentInAscii) {
  const CodewordCase cases[] = {
      // Seven basic values: two triples, then G in ASCII.
      {"ABCDEFG", {230, 89, 233, 109, 36, 254, 72}},
      // The brace's shift closes the third triple; the brace moves whole
      // and Shift 1 fills the triple it leaves.
      {"ABCDEFGH{", {230, 89, 233, 109, 36, 128, 73, 254, 124}},
      // Digits count towards a Text run; the last one ends in ASCII.
      {"abcdefg123456", {239, 89, 233, 109, 36, 125, 207, 45, 10, 254, 55}},
      // A shifted capital before a closing digit run.
      {"abcdefghA123456", {239, 89, 233, 109, 36, 128, 73, 254, 66, 142, 164, 186}},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(Codewords(c.data), ElementsAreArray(c.codewords)) << c.data;
  }
}

TEST(DataMatrixEncodation, PadsWithTheRandomisedPadCodewords) {
  auto encoding = EncodeDataMatrix(reinterpret_cast<const unsigned char*>("A"), 1);
  ASSERT_TRUE(encoding);
  PadCodewords(*encoding, 3);
  EXPECT_EQ(encoding->codewordCount, 3);
  EXPECT_THAT(std::vector<int>(encoding->codewords.begin(), encoding->codewords.begin() + 4),
              ElementsAreArray({66, 129, 70, 0}));
  // Full already: nothing changes.
  PadCodewords(*encoding, 2);
  EXPECT_EQ(encoding->codewordCount, 3);
}

TEST(DataMatrixEncodation, RefusesWhatWouldPassTheWorkAreas) {
  auto encode = [](const std::string& data) {
    return EncodeDataMatrix(reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<int32_t>(data.size()))
        .has_value();
  };
  // The text needs room for its NUL; escapes shrink both.
  EXPECT_TRUE(encode(std::string(2999, '!')));
  EXPECT_FALSE(encode(std::string(3000, '!')));
  EXPECT_TRUE(encode(std::string(2996, '!') + "~065"));
  EXPECT_FALSE(encode(std::string(3001, '9')));
  EXPECT_FALSE(encode(std::string(1'000'000, 'x')));
  // 1500 bytes from 128 up need 3000 values, 1501 need more.
  EXPECT_TRUE(encode(std::string(1500, '\xE4')));
  EXPECT_FALSE(encode(std::string(1501, '\xE4')));
}

}  // namespace
}  // namespace qm
