// SPDX-License-Identifier: Apache-2.0
#include "output/qt_surface.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "core/recording_surface.h"
#include "output/qt_image.h"
#include "output/symbol_bitmap.h"
#include "tests/support/images.h"

namespace qm {
namespace {

TEST(QtSurface, FillsWholePixelsWithoutGrey) {
  QImage image = NewBitmap(20, 10);
  {
    // The inner block destroys the surface and then the painter, so drawing has ended before the
    // pixels are read.
    QPainter painter(&image);
    QtSurface surface(painter);
    // The side edges at 5.4 and 9.3 fall inside pixels, where smoothing would leave grey columns.
    // Four full columns by five rows are expected, 20 black pixels.
    surface.FillRectangle(5.4f, 2.0f, 3.9f, 5.0f);
  }
  int black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      QRgb p = image.pixel(x, y);
      ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << "," << y;
      if (p == qRgb(0, 0, 0)) ++black;
    }
  }
  EXPECT_EQ(black, 4 * 5);
}

TEST(QtSurface, UnknownFamilyStillDrawsText) {
  QImage image = NewBitmap(200, 60);
  {
    QPainter painter(&image);
    QtSurface surface(painter);
    surface.DrawStringAt(u"12345", FontSpec{u"No Such Family Anywhere", 24.0f}, 2, 2);
  }
  bool dark = false;
  for (int y = 0; y < image.height() && !dark; ++y) {
    // Both loops stop at the first dark pixel. Which face stands in for the missing family depends
    // on the machine, so neither shape nor position is checked.
    for (int x = 0; x < image.width() && !dark; ++x) dark = test::IsDark(image, x, y);
  }
  EXPECT_TRUE(dark);
}

TEST(QtSurface, NarrowLayoutWrapsToMoreLines) {
  QImage image = NewBitmap(10, 10);
  // The bitmap can be far smaller than the layouts because this test measures and draws nothing.
  QPainter painter(&image);
  QtSurface surface(painter);
  FontSpec font{u"Arial", 10.0f};
  SizeF wide = surface.MeasureString(u"12345", font, {0, 0, 1000, 1000}, StringAlignment::kNear);
  SizeF narrow =
      surface.MeasureString(u"12345", font, {0, 0, wide.width / 2, 1000}, StringAlignment::kNear);
  ASSERT_GT(wide.height, 0);
  // Half the width of the unwrapped line cannot hold all five digits, so at least two lines are
  // needed; the half pixel allows for rounding.
  EXPECT_GE(narrow.height, 2 * wide.height - 0.5f);
  EXPECT_LE(narrow.width, wide.width / 2);
  // Points are scaled by the bitmap's own 96 dpi: 10 points is 13.3 pixels
  // of em, so a line is between one and two ems high.
  EXPECT_GT(wide.height, 13.0f);
  EXPECT_LT(wide.height, 27.0f);
}

// A line feed, or a carriage return with a line feed, ends a line on both
// surfaces the renderers measure with; a lone carriage return does not.
TEST(QtSurface, LineBreaksEndLinesOnEverySurface) {
  struct Case {
    std::u16string text;
    int lines;
  };
  // Empty lines count: "12\n" has two lines because the feed opens an empty one, and "1\n\n2" has
  // three.
  const Case cases[] = {
      {u"1234", 1}, {u"12\n34", 2}, {u"12\r\n34", 2},       {u"1\n\n2", 3},
      {u"12\n", 2}, {u"12\r34", 1}, {u"1\r\n2\n3\r\n4", 4},
  };
  QImage image = NewBitmap(10, 10);
  QPainter painter(&image);
  QtSurface qt(painter);
  RecordingSurface recording(96);
  const FontSpec font{u"Arial", 10.0f};
  // Each surface is compared with its own one-line height, so the two need not agree on font
  // metrics. The casts give the braced list a single element type.
  for (Surface* surface : {static_cast<Surface*>(&qt), static_cast<Surface*>(&recording)}) {
    const RectF layout{0, 0, 1000, 1000};
    const SizeF one = surface->MeasureString(u"1234", font, layout, StringAlignment::kNear);
    ASSERT_GT(one.height, 0);
    for (const Case& c : cases) {
      SizeF box = surface->MeasureString(c.text, font, layout, StringAlignment::kNear);
      EXPECT_NEAR(box.height, one.height * static_cast<float>(c.lines), 0.5f)
          << (surface == &qt ? "Qt " : "recording ") << c.lines;
      // No line is wider than the four characters of the widest.
      if (c.lines > 1) {
        EXPECT_LE(box.width, one.width + 0.5f);
      }
    }
  }
}

TEST(QtSurface, UndrawableSizesDrawNothing) {
  QImage image = NewBitmap(50, 50);
  QPainter painter(&image);
  QtSurface surface(painter);
  for (float em : {0.0f, -3.0f, 1e9f}) {
    SizeF box = surface.MeasureString(u"x", FontSpec{u"Arial", em}, {0, 0, 40, 1000},
                                      StringAlignment::kNear);
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
    surface.DrawStringAt(u"x", FontSpec{u"Arial", em}, 1, 1);
  }
  // If the negative width were turned round, the rectangle would run from -4 to 1 and darken
  // column 0.
  surface.FillRectangle(1, 1, -5, 5);
  painter.end();
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_FALSE(test::IsDark(image, x, y));
}

}  // namespace
}  // namespace qm
