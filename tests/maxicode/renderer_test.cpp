// SPDX-License-Identifier: Apache-2.0
// The drawn symbol: its nominal size, the hexagons and the bull's-eye as
// pixels, fills inside the extent, refusals that leave the target alone,
// the report and the dispatch.
#include <gtest/gtest.h>

#include <string>

#include "core/recording_surface.h"
#include "core/symbology.h"
#include "output/active_symbol.h"
#include "tests/maxicode/maxicode_oracles.h"

namespace qm {
namespace {

struct Drawn {
  int result = 0;
  RecordingSurface surface;
  RenderTarget target;
  MaxiCodeReport report;
};

// The target starts with a recognisable extent so that an untouched one
// shows.
Drawn Record(const MaxiCodeSettings& s, int dpi, int originX = 0, int originY = 0) {
  Drawn d;
  d.surface = RecordingSurface(static_cast<float>(dpi));
  d.target.graphics = &d.surface;
  d.target.originX = originX;
  d.target.originY = originY;
  d.target.width = -7;
  d.target.height = -9;
  d.target.dpi = dpi;
  d.result = RenderMaxiCode(d.target, s, &d.report);
  return d;
}

MaxiCodeSettings Data(const std::string& data) {
  MaxiCodeSettings s;
  s.data = data;
  return s;
}

// At 2540 dpi a hundredth of a millimetre is one pixel: the default pitch
// is 88 pixels, the symbol 30 pitches wide (26.40 mm) and 32 row pitches of
// 88 x sqrt(3) / 2 plus one hexagon of 88 x 2 / sqrt(3) high (25.40 mm);
// between the outer module centres 29 x 0.88 = 25.52 by 32 x 0.762 = 24.39
// mm, the nominal size.
TEST(MaxiCodeRenderer, NominalSizeAndFillsInside) {
  for (const auto& [dpi, width, height] :
       {std::tuple{2540, 2640, 2540}, {300, 311, 300}, {96, 99, 96}}) {
    const Drawn d = Record(Data("NOMINAL"), dpi, 13, 17);
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.target.width, width) << dpi;
    EXPECT_EQ(d.target.height, height) << dpi;
    ASSERT_FALSE(d.surface.fills.empty());
    for (const auto& f : d.surface.fills) {
      EXPECT_GE(f.x, 13 - 1e-3f);
      EXPECT_GE(f.y, 17 - 1e-3f);
      EXPECT_LE(f.x + f.width, 13 + static_cast<float>(d.target.width) + 1.0f);
      EXPECT_LE(f.y + f.height, 17 + static_cast<float>(d.target.height) + 1.0f);
      EXPECT_GT(f.width, 0);
      EXPECT_GT(f.height, 0);
    }
  }
  EXPECT_EQ(kMaxiDefaultModuleSize, 88);
}

// The pixels of the two dark modules at the right end of row 0: across
// their middle they make one run of two pitches; near their top points two
// narrow runs around their centres.
TEST(MaxiCodeRenderer, ModulesAreHexagons) {
  const auto image = test::DrawMaxi(Data("HEX"), 2540);
  ASSERT_FALSE(image.grey.empty());
  auto runs = [&](int y) {
    std::vector<std::pair<int, int>> out;  // [begin, end) of dark pixels
    for (int x = 28 * 88; x < image.width; ++x) {
      if (image.grey[static_cast<size_t>(y) * image.width + x] != 0) continue;
      if (out.empty() || out.back().second != x) out.push_back({x, x});
      out.back().second = x + 1;
    }
    return out;
  };
  const int middle = 51;  // half a hexagon down, 88 / sqrt(3) = 50.8
  EXPECT_EQ(runs(middle), (std::vector<std::pair<int, int>>{{28 * 88, 30 * 88}}));
  const auto tips = runs(4);
  ASSERT_EQ(tips.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const int centre = (28 + k) * 88 + 44;
    EXPECT_LT(tips[k].first, centre);
    EXPECT_GT(tips[k].second, centre);
    EXPECT_LT(tips[k].second - tips[k].first, 30);
  }
}

// Along the finder's middle row, from its centre (14.5 pitches across, on
// row 16) outwards: light, dark, light, dark, light, dark in six equal
// bands of 4.5 / 7 pitch, then light up to the first module.
TEST(MaxiCodeRenderer, BullseyeRings) {
  const auto image = test::DrawMaxi(Data("RINGS"), 2540);
  ASSERT_FALSE(image.grey.empty());
  const double pitch = 88;
  const int cx = static_cast<int>(14.5 * pitch);
  const int cy = static_cast<int>(16 * pitch * 0.8660254 + pitch / 1.7320508);
  const double band = pitch * 4.5 / 7;
  for (const int direction : {-1, 1}) {
    for (int k = 0; k < 7; ++k) {
      // The middle of each band, and of the light one beyond the last ring.
      const int x = cx + direction * static_cast<int>((k + 0.5) * band);
      const bool dark = image.grey[static_cast<size_t>(cy) * image.width + x] == 0;
      EXPECT_EQ(dark, k % 2 == 1) << "band " << k << " direction " << direction;
    }
  }
  // Vertically the same.
  for (int k = 0; k < 7; ++k) {
    const int y = cy - static_cast<int>((k + 0.5) * band);
    EXPECT_EQ(image.grey[static_cast<size_t>(y) * image.width + cx] == 0, k % 2 == 1) << k;
  }
}

TEST(MaxiCodeRenderer, RefusalsLeaveTheExtent) {
  struct Case {
    MaxiCodeSettings settings;
    int dpi;
    Refusal kind;
  };
  auto with = [](auto change) {
    MaxiCodeSettings s = Data("ABC");
    change(s);
    return s;
  };
  const Case cases[] = {
      {with([](auto& s) { s.data.clear(); }), 300, Refusal::kNoData},
      {with([](auto& s) { s.moduleSize = 0; }), 300, Refusal::kModuleSize},
      {with([](auto&) {}), 0, Refusal::kModuleSize},
      {with([](auto& s) { s.data = std::string(94, 'A'); }), 300, Refusal::kTooMuchData},
      {with([](auto& s) { s.data = std::string(5000, '1'); }), 300, Refusal::kTooMuchData},
      {with([](auto& s) { s.mode = 9; }), 300, Refusal::kInvalidData},
      {with([](auto& s) { s.moduleSize = 2000000000; }), 100000, Refusal::kExtentTooLarge},
      {with([](auto& s) { s.moduleSize = 1; }), 10, Refusal::kExtentTooSmall},
  };
  for (const Case& c : cases) {
    const Drawn d = Record(c.settings, c.dpi);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.target.refusal.kind, c.kind) << d.target.refusal.detail;
    EXPECT_EQ(d.target.width, -7);
    EXPECT_EQ(d.target.height, -9);
    EXPECT_TRUE(d.surface.fills.empty());
  }
  const Drawn over = Record(with([](auto& s) { s.data = std::string(94, 'A'); }), 300);
  EXPECT_NE(over.target.refusal.detail.find("mode 4 holds 93 codewords"), std::string::npos);

  RenderTarget none;
  EXPECT_EQ(RenderMaxiCode(none, Data("A")), 0);
}

TEST(MaxiCodeRenderer, ReportsTheModeAndTheRoomUsed) {
  MaxiCodeSettings s = Data("ABC");
  EXPECT_EQ(Record(s, 300).report.mode, 4);
  EXPECT_EQ(Record(s, 300).report.messageCodewords, 3);
  EXPECT_EQ(Record(s, 300).report.capacity, 93);
  s.mode = 5;
  EXPECT_EQ(Record(s, 300).report.capacity, 77);
  s.mode = 0;
  s.postalCode = "K1A0B1";
  const Drawn d = Record(s, 300);
  EXPECT_EQ(d.report.mode, 3);
  EXPECT_EQ(d.report.capacity, 84);
}

TEST(MaxiCodeRenderer, DispatchAndQuietZone) {
  const Symbology* row = FindSymbology(kMaxiCode);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->name, "maxicode");
  EXPECT_EQ(FindSymbologyByName("maxicode"), row);

  MaxiCodeSettings s = Data("DISPATCH");
  OutputSettings output;
  output.quietZones = 1;
  RecordingSurface surface(300);
  RenderTarget target;
  target.graphics = &surface;
  target.dpi = 300;
  SymbolSettings symbol{kMaxiCode};
  symbol.output = &output;
  EXPECT_EQ(RenderSymbol(target, symbol), 0);  // no record
  symbol.maxiCode = &s;
  ASSERT_EQ(RenderSymbol(target, symbol), 1);
  EXPECT_EQ(target.width, 311);
  // One module pitch of white on every side.
  const float pitch = 88 * 300 / 2540.0f;
  EXPECT_NEAR(target.quiet.left, pitch, 0.01f);
  EXPECT_NEAR(target.quiet.top, pitch, 0.01f);
}

}  // namespace
}  // namespace qm
