// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/linear/linear_symbol_fixture.h"

namespace qm::test {
namespace {

using linear_symbol::Record;
using linear_symbol::Symbol;

Symbol Postnet(const std::string& data) {
  Symbol s;
  s.codeType = kPostnet;
  s.data = data;
  // What the linear page forces for Postnet.
  s.checksum = true;
  s.showChecksum = false;
  return s;
}

// Reads Postnet back from the recorded bars: evenly spaced bars of one
// width on a common bottom edge, tall or half as tall, a tall frame bar at
// each end, five bars per digit of which two are tall, valued by the
// weights 7, 4, 2, 1, 0 (7 + 4 standing for 0). Returns every digit, the
// check digit included, or nothing when the bars are not such a symbol.
std::optional<std::string> ReadPostnet(const std::vector<RecordingSurface::Fill>& fills) {
  if (fills.size() < 2 || (fills.size() - 2) % 5 != 0) return std::nullopt;
  const float width = fills[0].width;
  const float tall = fills[0].height;
  const float bottom = fills[0].y + fills[0].height;
  const float pitch = fills[1].x - fills[0].x;
  std::string full;
  for (size_t i = 0; i < fills.size(); ++i) {
    const auto& f = fills[i];
    if (f.width != width || std::abs(f.y + f.height - bottom) > 1e-3f) return std::nullopt;
    if (std::abs(f.x - (fills[0].x + static_cast<float>(i) * pitch)) > 1e-3f * pitch)
      return std::nullopt;
    if (f.height == tall) {
      full += 'F';
    } else if (std::abs(2 * f.height - tall) < 1e-3f) {
      full += 'H';
    } else {
      return std::nullopt;
    }
  }
  if (full.front() != 'F' || full.back() != 'F') return std::nullopt;
  const int weights[5] = {7, 4, 2, 1, 0};
  std::string digits;
  for (size_t d = 1; d + 1 < full.size(); d += 5) {
    int value = 0;
    int tallBars = 0;
    for (int i = 0; i < 5; ++i) {
      if (full[d + i] == 'F') {
        value += weights[i];
        ++tallBars;
      }
    }
    if (tallBars != 2) return std::nullopt;
    if (value == 11) value = 0;
    if (value > 9) return std::nullopt;
    digits += static_cast<char>('0' + value);
  }
  return digits;
}

TEST(Postnet, FiguresAtThreeHundredDpi) {
  struct Case {
    std::string data;
    std::string bars;  // digits the bars carry, check included
    int32_t width;
  };
  const Case cases[] = {
      {"12345", "123455", 383},  // n = 6: frame, 25 data bars, 5 check bars, frame
      {"555551237", "5555512372", 620},
      {"12345678901", "123456789014", 738},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    auto r = Record(Postnet(c.data));
    ASSERT_EQ(r.drawn, 1);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, 566);
    EXPECT_EQ(r.surface.fills.size(), 2 + 5 * c.bars.size());
    EXPECT_EQ(ReadPostnet(r.surface.fills), c.bars);
    // Tall bars from the top of the symbol; all share the bottom edge.
    EXPECT_EQ(r.surface.fills.front().x, 0.0f);
    EXPECT_EQ(r.surface.fills.front().y, 0.0f);
    EXPECT_FLOAT_EQ(r.surface.fills.front().height, 2 * 283.46457f);
  }
}

TEST(Postnet, CheckDigitIsAlwaysDrawnButShownOnlyWhenAsked) {
  struct Case {
    bool checksum, showChecksum;
    std::u16string text;
  };
  const Case cases[] = {
      {true, false, u"12345"},
      {true, true, u"123455"},
      {false, true, u"12345"},
      {false, false, u"12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.checksum << c.showChecksum);
    Symbol s = Postnet("12345");
    s.checksum = c.checksum;
    s.showChecksum = c.showChecksum;
    s.showText = true;
    auto r = Record(s);
    ASSERT_EQ(r.drawn, 1);
    EXPECT_EQ(ReadPostnet(r.surface.fills), "123455");
    ASSERT_EQ(r.surface.texts.size(), 1u);
    EXPECT_EQ(r.surface.texts[0].text, c.text);
  }
}

TEST(Postnet, RejectsOtherLengthsAndNonDigits) {
  for (std::string data :
       {"1234", "123456", "1234567890", "123456789012", "1234a", "1234 5678", "12-345678"}) {
    SCOPED_TRACE(data);
    Symbol s = Postnet(data);
    s.showText = true;
    auto r = Record(s);
    EXPECT_EQ(r.drawn, 0);
    EXPECT_TRUE(r.surface.fills.empty());
    EXPECT_TRUE(r.surface.texts.empty());
    EXPECT_EQ(r.width, -1);
  }
}

TEST(Postnet, RoundTripThroughTheBarReader) {
  std::mt19937 random(1963);
  for (const auto& condition : linear_symbol::RoundTripConditions()) {
    if (condition.ratio != 2.0f) continue;  // Postnet has no wide elements
    for (size_t length : {5u, 9u, 11u}) {
      std::string data = linear_symbol::RandomText(random, "0123456789", length);
      SCOPED_TRACE(linear_symbol::Describe(condition) + ", data " + data);
      Symbol s = Postnet(data);
      s.moduleWidth = condition.moduleWidth;
      s.moduleHeight = 150 + static_cast<int16_t>(random() % 300);
      auto r = Record(s, condition.dpi);
      ASSERT_EQ(r.drawn, 1);
      auto read = ReadPostnet(r.surface.fills);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->substr(0, length), data);
      int sum = 0;
      for (char d : *read) sum += d - '0';
      EXPECT_EQ(sum % 10, 0);
      const auto& last = r.surface.fills.back();
      EXPECT_GE(static_cast<float>(r.width), last.x + last.width);
    }
  }
}

}  // namespace
}  // namespace qm::test
