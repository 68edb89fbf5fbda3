// SPDX-License-Identifier: Apache-2.0
// The gathered fills of RenderSymbolRaster against the same fills drawn one
// by one (whose pixels gray_raster_test.cpp holds to Qt's), and the shared
// rows it reports against the rows themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/gray_raster.h"
#include "tests/support/select.h"

namespace qm {
namespace {

int Paint(RenderTarget& target) { return RenderSymbol(target, ActiveSymbolSettings()); }

// The active symbol painted fill by fill on a white raster of `like`'s size
// and margins, as RenderSymbolRaster drew it before it gathered fills.
GrayRaster DrawnFillByFill(const GrayRaster& like, int32_t dpi, int32_t margin) {
  RenderTarget target;
  target.margin = margin;
  GrayRasterSurface probe(nullptr);
  target.graphics = &probe;
  target.dpi = dpi;
  Paint(target);
  GrayRaster raster;
  raster.width = like.width;
  raster.height = like.height;
  raster.pixels.assign(like.pixels.size(), 255);
  GrayRasterSurface surface(&raster);
  target.graphics = &surface;
  target.originX = like.margins.left;
  target.originY = like.margins.top;
  target.dpi = dpi;
  Paint(target);
  return raster;
}

TEST(GrayRasterBands, SamePixelsAsFillByFillAndTheSharedRowsAreTrue) {
  struct Case {
    int codeType;
    std::u16string data;
    int32_t dpi;
  };
  const Case cases[] = {
      {kEan13, u"590123412345", 300},           {kEan13, u"590123412345", 97},
      {kCode128, u"Quellmark 0123", 203},       {kPostnet, u"555551237", 600},
      {kPdf417, u"Quellmark PDF417 rows", 300}, {kDataMatrix, u"123456 data matrix", 300},
      {kQrCode, u"HELLO WORLD", 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.codeType) + " at " + std::to_string(c.dpi));
    test::SelectSymbol(c.codeType, c.data);
    linearSettings.showText = 0;
    GrayRaster raster;
    // Stale pixels of another size where the batch's reused raster has them.
    raster.pixels.assign(1000, 77);
    RefusalReason refusal;
    std::string error;
    ASSERT_EQ(RenderSymbolRaster(c.dpi, 10, Paint, raster, refusal, error), RasterOutcome::kDrawn)
        << error;
    const GrayRaster expected = DrawnFillByFill(raster, c.dpi, 10);
    ASSERT_EQ(raster.pixels, expected.pixels);
    // rowSource names, for every row, the first row with its pixels.
    ASSERT_EQ(raster.rowSource.size(), static_cast<size_t>(raster.height));
    std::map<std::string, int32_t> first;
    int32_t distinct = 0;
    for (int32_t y = 0; y < raster.height; ++y) {
      std::string row(reinterpret_cast<const char*>(raster.Row(y)), raster.width);
      auto [at, fresh] = first.emplace(row, y);
      distinct += fresh;
      ASSERT_EQ(raster.rowSource[y], at->second) << "row " << y;
    }
    // A symbol's rows repeat: far fewer distinct rows than rows.
    EXPECT_LT(distinct * 2, raster.height);
  }
}

// What draws other than fills (text) finds the gathered fills drawn, and
// the rows it may change no longer said to be shared; a fill drawn at once
// forgets them too.
TEST(GrayRasterBands, OtherDrawingFindsTheFillsDrawnAndTheRowsUnshared) {
  GrayRaster raster{4, 3, std::vector<uint8_t>(12, 77), {}, {}};
  GrayRasterSurface surface(&raster);
  surface.GatherFills();
  surface.FillRectangle(1, 0, 2, 3);
  EXPECT_EQ(raster.Row(0)[1], 77);  // only noted so far
  surface.BeforeOtherDrawing();
  EXPECT_EQ(raster.pixels, (std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}));
  EXPECT_TRUE(raster.rowSource.empty());
  raster.pixels[0] = 128;  // as text would draw
  surface.DrawGatheredFills();
  surface.FillRectangle(3, 2, 1, 1);
  EXPECT_EQ(raster.pixels, (std::vector<uint8_t>{128, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0}));

  GrayRaster shared{2, 2, std::vector<uint8_t>(4, 255), {}, {0, 0}};
  GrayRasterSurface atOnce(&shared);
  atOnce.FillRectangle(0, 1, 1, 1);
  EXPECT_TRUE(shared.rowSource.empty());
  EXPECT_EQ(shared.pixels, (std::vector<uint8_t>{255, 255, 0, 255}));
}

}  // namespace
}  // namespace qm
