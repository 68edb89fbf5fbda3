// SPDX-License-Identifier: Apache-2.0
#include "ui/data_exchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qm::ui {
namespace {

// Checks the conversions between a dialog's text fields and its values: scanning integers and
// decimals, showing floats, and exchanging text of several lines. Most tests run a table of
// inputs, and a failing row is printed with its input. Scanning takes the longest valid start of
// the text and gives nullopt when there is none.
TEST(DataExchangeTest, IntegersAreScannedLikePercentD) {
  struct Case {
    QString text;
    std::optional<int32_t> value;
  };
  // With 62 spaces the digit is character 63 and is still read; with 63 it is character 64 and is
  // lost. 4294967297 is 2^32 + 1, which leaves 1.
  const Case cases[] = {
      {"72abc", 72},
      {"  -5", -5},
      {"+7", 7},
      {"\t12 34", 12},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"1.9", 1},
      {QString(62, u' ') + "5", 5},             // still inside the first 63 characters
      {QString(63, u' ') + "5", std::nullopt},  // beyond them
      {"4294967297", 1},                        // wraps round in 32 bits
  };
  for (const Case& c : cases) EXPECT_EQ(ScanInteger(c.text), c.value) << c.text.toStdString();
}

TEST(DataExchangeTest, NumbersAreScannedLikePercentLf) {
  struct Case {
    QString text;
    std::optional<double> value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The value with 395 zeros is 1e395 times 1e-3, or 1e392, too large for a double; the one with
  // 330 zeros is 1e-326, too small for one. Up to 399 characters are read, so a digit after 399
  // spaces is lost.
  const Case cases[] = {
      {"0.29", 0.29},
      {" -1.5mm", -1.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"2e-1", 0.2},
      {"3e", 3.0},
      {"1E+2x", 100.0},
      {"", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"x1", std::nullopt},
      {"1e999", inf},
      {"-1e999", -inf},
      {"1e-999", 0.0},
      // Out of range by its digits, not by the sign of its exponent.
      {"1" + QString(395, u'0') + "e-3", inf},
      {"0." + QString(330, u'0') + "1e+5", 0.0},
      {"1,5", 1.0},
      {QString(398, u' ') + "7", 7.0},
      {QString(399, u' ') + "7", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanNumber(c.text), c.value) << c.text.toStdString();
}

TEST(DataExchangeTest, NumbersAreShownWithSixSignificantDigits) {
  struct Case {
    float value;
    const char* shown;
  };
  // 1234567 needs seven digits and is rounded to six in exponent form; that form also starts below
  // 0.0001.
  const Case cases[] = {{0.5f, "0.5"},
                        {24.0f, "24"},
                        {3.0f, "3"},
                        {0.33f, "0.33"},
                        {0.29f, "0.29"},
                        {-5.0f, "-5"},
                        {1234567.0f, "1.23457e+06"},
                        {0.0001f, "0.0001"},
                        {0.00001f, "1e-05"}};
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.shown) << c.value;
}

TEST(DataExchangeTest, MultiLineTextUsesCarriageReturnLineFeed) {
  QPlainTextEdit edit;
  SetMultiLineText(&edit, u"ab\r\ncd");
  // The edit control parts its lines with a bare line feed, so the carriage return has to be put
  // back on reading.
  EXPECT_EQ(edit.toPlainText(), "ab\ncd");
  EXPECT_EQ(MultiLineText(&edit), u"ab\r\ncd");
  // A no-break space stays what it is.
  SetMultiLineText(&edit, u"a\u00a0b");
  EXPECT_EQ(MultiLineText(&edit), u"a\u00a0b");
}

}  // namespace
}  // namespace qm::ui
