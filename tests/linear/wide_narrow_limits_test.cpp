// SPDX-License-Identifier: Apache-2.0
// Settings no page would normally produce must neither crash an encoder nor
// yield an extent that has no integer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "linear/linear_frame.h"
#include "tests/linear/linear_symbol_fixture.h"

namespace qm::test {
namespace {

using linear_symbol::Record;
using linear_symbol::Symbol;

struct Type {
  int16_t codeType;
  const char* data;
  bool usesRatio;
};

const Type kTypes[] = {
    {kCode39, "Code 39", true},        {kCodabar, "1234567", true},
    {kInterleaved25, "1234567", true}, {kIndustrial25, "1234567", true},
    {kPostnet, "12345", false},        {kCode128, "Code 128", false},
    {kEan8, "1234567", false},         {kEan13, "123456789012", false},
    {kUpcA, "03600029145", false},     {kUpcE, "0425261", false},
};

TEST(WideNarrowLimits, ExtentsBeyondAnIntegerDrawNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const Type& t : kTypes) {
    SCOPED_TRACE(t.codeType);
    Symbol s;
    s.codeType = t.codeType;
    s.data = t.data;
    if (t.usesRatio) {
      for (float ratio : {std::nanf(""), inf, -inf, 1e30f}) {
        s.ratio = ratio;
        auto r = Record(s);
        EXPECT_EQ(r.drawn, 0) << ratio;
        EXPECT_TRUE(r.surface.fills.empty());
      }
      s.ratio = 3.0f;
    }
    // 327.67 mm modules at two billion dpi are far wider than any int32.
    s.moduleWidth = 32767;
    s.moduleHeight = 32767;
    auto huge = Record(s, 2000000000);
    EXPECT_EQ(huge.drawn, 0);
    EXPECT_TRUE(huge.surface.fills.empty());
  }
}

TEST(WideNarrowLimits, LengthBeyondTheDataFieldDrawsNothing) {
  for (const Type& t : kTypes) {
    for (int32_t length : {100, 150, -1}) {
      SCOPED_TRACE(testing::Message() << t.codeType << " length " << length);
      Symbol s;
      s.codeType = t.codeType;
      s.data = t.data;
      Apply(s);
      linearSettings.dataLength = length;
      RecordingSurface surface;
      EXPECT_EQ(RecordActive(surface, 300), 0);
      EXPECT_TRUE(surface.fills.empty());
    }
  }
}

TEST(WideNarrowLimits, ModulesAndBarsOfZeroOrLessDrawNothing) {
  // A width or height stored as typed but of no pixels is refused before a
  // bar is drawn (a negative width once mirrored the symbol to -867 pixels).
  for (const Type& t : kTypes) {
    for (int16_t width : {int16_t{-50}, int16_t{0}, int16_t{50}}) {
      for (int16_t height : {int16_t{-2400}, int16_t{0}, int16_t{2400}}) {
        if (width > 0 && height > 0) continue;
        SCOPED_TRACE(testing::Message() << t.codeType << " " << width << " x " << height);
        Symbol s;
        s.codeType = t.codeType;
        s.data = t.data;
        s.moduleWidth = width;
        s.moduleHeight = height;
        auto r = Record(s);
        EXPECT_EQ(r.drawn, 0);
        EXPECT_EQ(r.width, -1);
        EXPECT_TRUE(r.surface.fills.empty());
        EXPECT_TRUE(r.surface.texts.empty());
      }
    }
  }
}

}  // namespace
}  // namespace qm::test
