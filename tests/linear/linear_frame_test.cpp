// SPDX-License-Identifier: Apache-2.0
#include "linear/linear_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"

namespace qm {
namespace {

// Drives RenderLinear on a local target and a recording surface, to pin down what it leaves behind
// when it draws and when it does not. SetUp gives each test fresh settings, a text and 300 dpi; a
// test then changes the shared linearSettings or the target and renders. A return of 1 means
// drawn; on 0 the tests expect the old extent and an untouched surface.
class LinearFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    StoreLinearText(linearSettings, u"1234567", u"");
    target.graphics = &surface;
    target.dpi = 300;
  }
  RecordingSurface surface{300};
  RenderTarget target;
};

TEST_F(LinearFrame, NoDataKeepsThePreviousExtent) {
  ASSERT_EQ(RenderLinear(target, linearSettings), 1);
  const int32_t w = target.width;
  const int32_t h = target.height;
  ASSERT_GT(w, 0);

  StoreLinearText(linearSettings, u"", u"");
  // Drops the bars of the first rendering, so that the empty check below speaks for the second one
  // only.
  surface.fills.clear();
  EXPECT_EQ(RenderLinear(target, linearSettings), 0);
  EXPECT_EQ(target.width, w);
  EXPECT_EQ(target.height, h);
  EXPECT_TRUE(surface.fills.empty());
}

TEST_F(LinearFrame, ATargetWithoutASurfaceIsRefused) {
  target.graphics = nullptr;
  // No drawing yields a negative width, so finding -7 afterwards shows that the field was not
  // written.
  target.width = -7;
  for (int16_t type : {kEan8, kCode39, kCode128, kPostnet}) {
    linearSettings.codeType = type;
    EXPECT_EQ(RenderLinear(target, linearSettings), 0) << type;
    EXPECT_EQ(target.refusal.detail, "there is no surface to draw on");
    EXPECT_EQ(target.width, -7);
  }
}

TEST_F(LinearFrame, CodeTypesOutsideTheListDrawNothing) {
  for (int16_t type : {int16_t{-1}, int16_t{13}, int16_t{14}, int16_t{300}}) {
    linearSettings.codeType = type;
    target.width = -7;
    EXPECT_EQ(RenderLinear(target, linearSettings), 0) << type;
    EXPECT_EQ(target.width, -7);
  }
  EXPECT_TRUE(surface.fills.empty());
  EXPECT_TRUE(surface.texts.empty());
}

TEST_F(LinearFrame, EanReportsItsOwnExtentAndTheFrameAddsNoText) {
  linearSettings.codeType = kEan13;
  // Twelve digits go in; the check digit makes the thirteenth text counted below.
  StoreLinearText(linearSettings, u"123456789012", u"");
  ASSERT_EQ(RenderLinear(target, linearSettings), 1);
  // Only the EAN digits, each drawn at a point; no text block from the frame.
  ASSERT_EQ(surface.texts.size(), 13u);
  for (const auto& t : surface.texts) EXPECT_TRUE(t.atPoint);
}

// The text is laid out before a bar is drawn: one that no extent holds is
// refused with the surface untouched and the extent kept.
TEST_F(LinearFrame, TextBeyondTheExtentsIsRefusedBeforeAnythingIsDrawn) {
  struct Case {
    std::u16string data;
    const char* detail;
  };
  // Many short lines overflow the height, while the other case is one long line that overflows the
  // width, so each reaches its own message.
  std::u16string lines;
  for (int i = 0; i < 40; ++i) lines += u"7\n";
  for (const Case& c :
       {Case{u"Quellmark Code 128 with a very large font",
             "the text is wider than 32-bit extents hold; choose a smaller font"},
        Case{lines, "the text is taller than 32-bit extents hold; choose a smaller font"}}) {
    linearSettings.codeType = kCode128;
    StoreLinearText(linearSettings, c.data, u"");
    linearSettings.fontSize = 32767;
    target.dpi = 100000;
    target.width = -7;
    target.height = -9;
    // Assigning replaces the contents but not the object, so target.graphics still points at it
    // and each case starts with nothing recorded.
    surface = RecordingSurface(300);
    EXPECT_EQ(RenderLinear(target, linearSettings), 0) << c.detail;
    EXPECT_EQ(target.refusal.kind, Refusal::kExtentTooLarge);
    EXPECT_EQ(target.refusal.detail, c.detail);
    EXPECT_EQ(target.width, -7);
    EXPECT_EQ(target.height, -9);
    EXPECT_TRUE(surface.fills.empty());
    EXPECT_TRUE(surface.texts.empty());
  }
}

}  // namespace
}  // namespace qm
