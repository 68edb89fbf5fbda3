// SPDX-License-Identifier: Apache-2.0
#include "linear/code93.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/linear/linear_symbol_fixture.h"
#include "tests/support/decoders.h"

namespace qm::test {
namespace {

using linear_symbol::Record;
using linear_symbol::Symbol;

Symbol Code93(const std::string& data, bool fullAscii = false) {
  Symbol s;
  s.codeType = fullAscii ? kCode93Ascii : kCode93;
  s.data = data;
  s.showChecksum = false;  // what the page forces
  return s;
}

// The recorded bars as modules from the first bar: '1' bar, '0' space.
std::string Modules(const std::vector<RecordingSurface::Fill>& fills, float module) {
  std::string out;
  const float start = fills.front().x;
  for (const auto& f : fills) {
    const auto from = static_cast<size_t>(std::lround((f.x - start) / module));
    const auto count = static_cast<size_t>(std::lround(f.width / module));
    if (out.size() < from) out.append(from - out.size(), '0');
    out.append(count, '1');
  }
  return out;
}

// Bar, space, bar, space, bar, space widths as modules.
std::string Widths(const std::string& widths) {
  std::string out;
  for (size_t i = 0; i < widths.size(); ++i) {
    out.append(static_cast<size_t>(widths[i] - '0'), i % 2 == 0 ? '1' : '0');
  }
  return out;
}

// TEST93 has the values T 29, E 14, S 28, T 29, 9 9, 3 3. C weighs them 6
// to 1 from the left: 29*6 + 14*5 + 28*4 + 29*3 + 9*2 + 3*1 = 464 = 9*47 +
// 41, the character "+". K weighs them and C 7 to 1: 29*7 + 14*6 + 28*5 +
// 29*4 + 9*3 + 3*2 + 41*1 = 617 = 13*47 + 6, the character "6". The
// patterns are the character table's: * 111141, T 211221, E 221211,
// S 211122, 9 141111, 3 111411, + 113121, 6 121311, and one module of
// termination bar after the stop.
TEST(Code93, Test93WithItsCheckCharacters) {
  auto r = Record(Code93("TEST93"));
  ASSERT_EQ(r.drawn, 1);
  std::string expected;
  for (const char* w : {"111141", "211221", "221211", "211122", "211221", "141111", "111411",
                        "113121", "121311", "111141"}) {
    expected += Widths(w);
  }
  expected += "1";
  const float module = 50.0f * 300.0f / 2540.0f;
  EXPECT_EQ(Modules(r.surface.fills, module), expected);
  EXPECT_EQ(r.width, static_cast<int32_t>(91.0f * module));  // 10 characters of 9 and the bar
  std::string why;
  linear_symbol::Apply(Code93("TEST93"));
  auto symbol = BuildCode93(linearSettings, why);
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->values, (std::vector<uint8_t>{29, 14, 28, 29, 9, 3, 41, 6}));
}

// Full ASCII: a lower-case letter is (+) and the capital, the data
// characters $ and % are (/)D and (/)E, a control code a ($) or (%) pair;
// escapes give codes and are not shown.
TEST(Code93, FullAsciiShiftPairs) {
  struct Case {
    std::string data;
    std::vector<uint8_t> values;  // without C and K
    std::string text;
  };
  const Case cases[] = {
      {"a$%", {46, 10, 45, 13, 45, 14}, "a$%"},
      {"A~013B", {10, 43, 22, 11}, "AB"},  // carriage return: ($)M, M 22
      {"~000~127", {44, 30, 44, 29}, ""},  // (%)U, (%)T
      {"x-. 9", {46, 33, 36, 37, 38, 9}, "x-. 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    linear_symbol::Apply(Code93(c.data, true));
    std::string why;
    auto symbol = BuildCode93(linearSettings, why);
    ASSERT_TRUE(symbol) << why;
    ASSERT_EQ(symbol->values.size(), c.values.size() + 2);
    EXPECT_EQ(std::vector<uint8_t>(symbol->values.begin(), symbol->values.end() - 2), c.values);
    EXPECT_EQ(symbol->text, c.text);
  }
}

TEST(Code93, TextLeavesOutTheCheckCharacters) {
  for (bool full : {false, true}) {
    Symbol s = Code93("TEST93", full);
    s.showText = true;
    s.showChecksum = true;  // even when asked: C and K are never shown
    auto r = Record(s);
    ASSERT_EQ(r.drawn, 1);
    ASSERT_EQ(r.surface.texts.size(), 1u);
    EXPECT_EQ(r.surface.texts[0].text, u"TEST93");
  }
}

TEST(Code93, RefusesWhatTheFormCannotExpress) {
  struct Case {
    std::string data;
    bool full;
    std::string message;
  };
  const Case cases[] = {
      {"Test", false,
       "Code 93 takes digits, capital letters A-Z, space and - . $ / + %; use Code 93 Full ASCII "
       "for other characters"},
      {"A*B", false,
       "Code 93 takes digits, capital letters A-Z, space and - . $ / + %; use Code 93 Full ASCII "
       "for other characters"},
      {"A\xE9", true, "Code 93 Full ASCII takes codes 0 to 127, not 233"},
      {"A~200", true, "Code 93 Full ASCII takes codes 0 to 127, not 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Symbol s = Code93(c.data, c.full);
    s.showText = true;
    auto r = Record(s);
    EXPECT_EQ(r.drawn, 0);
    EXPECT_TRUE(r.surface.fills.empty());
    EXPECT_EQ(renderTarget.refusal.detail, c.message);
  }
}

// Both forms through zxing-cpp and ZBar at several module sizes and
// resolutions, with and without text.
TEST(Code93, RoundTripThroughZxingAndZbar) {
  std::mt19937 random(93);
  const std::string plain = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  std::string ascii;
  for (int c = 32; c < 127; ++c) {
    if (c != '~') ascii += static_cast<char>(c);
  }
  for (const auto& condition : linear_symbol::RoundTripConditions()) {
    if (condition.ratio != 2.0f) continue;  // Code 93 has no ratio
    for (bool full : {false, true}) {
      const size_t length = 1 + random() % 20;
      const std::string data = linear_symbol::RandomText(random, full ? ascii : plain, length);
      SCOPED_TRACE(linear_symbol::Describe(condition) + ", data " + data);
      Symbol s = Code93(data, full);
      s.moduleWidth = condition.moduleWidth;
      s.moduleHeight = 1000;
      s.showText = random() % 2 == 0;
      linear_symbol::Apply(s);
      QImage image = RenderActive(condition.dpi);
      ASSERT_FALSE(image.isNull());
      const int quiet = linear_symbol::QuietZone(condition);
      auto zxing = DecodeZxing(image, ZXing::BarcodeFormat::Code93, {}, quiet);
      ASSERT_TRUE(zxing);
      EXPECT_EQ(zxing->text, data);
      auto zbar = DecodeZbar(image, quiet);
      ASSERT_TRUE(zbar);
      EXPECT_EQ(zbar->symbologyIdentifier, "CODE-93");
      EXPECT_EQ(zbar->text, data);
    }
  }
}

}  // namespace
}  // namespace qm::test
