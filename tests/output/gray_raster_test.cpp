// SPDX-License-Identifier: Apache-2.0
#include "output/gray_raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>

#include "output/qt_surface.h"

namespace qm {
namespace {

// Edges land where QPainter's non-anti-aliased fill puts them: halves,
// values a hair either side of them, negative and clipped rectangles.
TEST(GrayRaster, FillsThePixelsQtFills) {
  const int w = 64, h = 48;
  // The fixed seed repeats the same generator sequence on each run, so a failing rectangle can be
  // reproduced.
  std::mt19937 random(11);
  // The range overshoots the 64 x 48 image on both sides, so some rectangles are clipped and some
  // miss it entirely.
  std::uniform_real_distribution<float> pos(-10.0f, 70.0f);
  std::uniform_real_distribution<float> size(0.0f, 20.0f);
  const float edges[] = {0.5f, 1.5f, 2.4999999f, 2.5000002f, -0.5f, -1.5f, 3.0f, 0.49999997f};
  int compared = 0;
  for (int i = 0; i < 2000; ++i) {
    float x = pos(random), y = pos(random), rw = size(random), rh = size(random);
    // The first 64 rounds pair each x edge with each y edge. Round 10 takes x = edges[2], y =
    // edges[1] = 1.5 and width edges[5] + 2 = 0.5; the added 2 keeps widths positive where the
    // edge is negative.
    if (i < 64) {
      x = edges[i % 8];
      y = edges[(i / 8) % 8];
      rw = edges[(i + 3) % 8] + 2.0f;
    }
    QImage qt(w, h, QImage::Format_RGB32);
    qt.fill(Qt::white);
    {
      // The painter lives in its own block so that it has finished with the image before the
      // pixels are read below.
      QPainter painter(&qt);
      QtSurface surface(painter);
      surface.FillRectangle(x, y, rw, rh);
      surface.FillRectangle(x + 30.25f, y + 0.75f, rw * 0.5f, rh);
    }
    GrayRaster raster;
    raster.width = w;
    raster.height = h;
    raster.pixels.assign(w * h, 255);
    GrayRasterSurface ours(&raster);
    ours.FillRectangle(x, y, rw, rh);
    ours.FillRectangle(x + 30.25f, y + 0.75f, rw * 0.5f, rh);
    for (int py = 0; py < h; ++py) {
      for (int px = 0; px < w; ++px) {
        // qGray turns Qt's black and white into 0 and 255, the values the raster holds, so the
        // bytes compare directly.
        ASSERT_EQ(raster.Row(py)[px], qGray(qt.pixel(px, py)))
            << "rect " << x << "," << y << " " << rw << "x" << rh << " at " << px << "," << py;
      }
    }
    ++compared;
  }
  EXPECT_EQ(compared, 2000);
}

TEST(GrayRaster, TextIsNotedAndTheBitmapIsLeftToQt) {
  GrayRaster raster;
  std::string error;
  RefusalReason refusal;
  auto withText = [](RenderTarget& t) {
    t.graphics->FillRectangle(0, 0, 2, 2);
    t.graphics->DrawStringAt(u"12", FontSpec{u"Arial", 10}, 0, 0);
    t.width = t.height = 2;
    return 1;
  };
  EXPECT_EQ(RenderSymbolRaster(300, 10, withText, raster, refusal, error), RasterOutcome::kHasText);
  auto refuses = [](RenderTarget& t) { return Refuse(t, Refusal::kInvalidData, "digits only"); };
  EXPECT_EQ(RenderSymbolRaster(300, 10, refuses, raster, refusal, error), RasterOutcome::kRefused);
  EXPECT_EQ(refusal.detail, "digits only");
  // Nothing is filled here: the reported size alone has to bring the refusal.
  auto huge = [](RenderTarget& t) {
    t.width = 40000;
    t.height = 10;
    return 1;
  };
  EXPECT_EQ(RenderSymbolRaster(300, 10, huge, raster, refusal, error), RasterOutcome::kTooLarge);
  EXPECT_NE(error, "");
  // The bar starts at the target's origin, which is what moves it inside the margin.
  auto bar = [](RenderTarget& t) {
    t.graphics->FillRectangle(static_cast<float>(t.originX), static_cast<float>(t.originY), 3, 5);
    t.width = 3;
    t.height = 5;
    return 1;
  };
  ASSERT_EQ(RenderSymbolRaster(254, 10, bar, raster, refusal, error), RasterOutcome::kDrawn);
  // 1 mm at 254 dpi is 10 pixels of margin on every side.
  EXPECT_EQ(raster.width, 23);
  EXPECT_EQ(raster.height, 25);
  // The bar covers columns 10 to 12 and rows 10 to 14: two opposite corners are black, and the
  // pixels just above and just right of it stay white.
  EXPECT_EQ(raster.Row(10)[10], 0);
  EXPECT_EQ(raster.Row(14)[12], 0);
  EXPECT_EQ(raster.Row(9)[10], 255);
  EXPECT_EQ(raster.Row(10)[13], 255);
}

}  // namespace
}  // namespace qm
