// SPDX-License-Identifier: Apache-2.0
// RenderDataBar: the extent of each type in modules, the text under it, the
// quiet zone it reports, the dispatch, and every refusal with its rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/recording_surface.h"
#include "core/symbology.h"
#include "output/active_symbol.h"
#include "tests/databar/databar_images.h"

namespace qm {
namespace {

// 4 pixels a module exactly: 0.40 mm at 254 dpi in whole dots.
constexpr int32_t kModule = 40;
constexpr float kPixels = 4.0f;

struct Drawn {
  int result = 0;
  RenderTarget target;
  RecordingSurface surface;
  float right = 0;   // of the fills, in modules
  float bottom = 0;  // of the fills, in modules
};

void Render(const DataBarSettings& s, Drawn& d, bool quietZones = false) {
  d.target.graphics = &d.surface;
  d.target.dpi = 254;
  d.target.snapToDots = true;
  d.target.quietZones = quietZones;
  d.target.width = -7;
  d.target.height = -7;
  d.result = RenderDataBar(d.target, s);
  for (const RecordingSurface::Fill& f : d.surface.fills) {
    d.right = std::max(d.right, (f.x + f.width) / kPixels);
    d.bottom = std::max(d.bottom, (f.y + f.height) / kPixels);
  }
}

// Widths and heights in X: Omnidirectional 96 x 33, Truncated 96 x 13,
// Stacked 50 x (5 + 1 + 7), Stacked Omnidirectional 50 x (33 + 3 + 33),
// Limited 74 x 10, Expanded 34 a row: (01)09501101530003(10)12 is 6 data
// characters and the check, 4 pairs (the last without its right
// character): 2 + 3 x 49 + 17 + 15 + 2 = 183 modules; stacked 4 a row,
// rows of 2 + 98 + 2 and 2 + 49 + 32 + 2 with 3 X of separator.
TEST(DataBarRenderer, ExtentOfEachType) {
  struct Case {
    int16_t type;
    const char* data;
    int widthX;
    int heightX;
  };
  const Case kCases[] = {
      {kDataBarOmni, "(01)09501101530003", 96, 33},
      {kDataBarTruncated, "(01)09501101530003", 96, 13},
      {kDataBarStacked, "(01)09501101530003", 50, 13},
      {kDataBarStackedOmni, "(01)09501101530003", 50, 69},
      {kDataBarLimited, "(01)15012345678907", 74, 10},
      {kDataBarExpanded, "(01)09501101530003(10)12", 183, 34},
      {kDataBarExpandedStacked, "(01)09501101530003(10)12", 102, 71},
  };
  for (const Case& c : kCases) {
    Drawn d;
    Render(test::DataBarOf(c.type, c.data, kModule), d);
    ASSERT_EQ(d.result, 1) << c.type << " " << d.target.refusal.detail;
    EXPECT_EQ(d.target.width, c.widthX * 4) << c.type;
    EXPECT_EQ(d.target.height, c.heightX * 4) << c.type;
    // The last bar is the right guard's (a row of Expanded ends with a
    // 1-module bar or space), the bottom row reaches the extent.
    EXPECT_GE(d.right, static_cast<float>(c.widthX) - 2) << c.type;
    EXPECT_LE(d.right, static_cast<float>(c.widthX)) << c.type;
    EXPECT_EQ(d.bottom, static_cast<float>(c.heightX)) << c.type;
    EXPECT_TRUE(d.surface.texts.empty());
  }
}

// The text in brackets one module under the symbol, as wide as it.
TEST(DataBarRenderer, TextUnderTheSymbol) {
  for (const auto& [type, data, text] :
       {std::tuple{kDataBarOmni, "0950110153000", u"(01)09501101530003"},
        std::tuple{kDataBarExpanded, "(01)09501101530003(10)AB-C",
                   u"(01)09501101530003(10)AB-C"}}) {
    DataBarSettings s = test::DataBarOf(type, data, kModule);
    s.showText = 1;
    Drawn d;
    Render(s, d);
    ASSERT_EQ(d.result, 1);
    ASSERT_EQ(d.surface.texts.size(), 1u);
    const RecordingSurface::Text& t = d.surface.texts[0];
    EXPECT_EQ(t.text, text);
    const int heightX = type == kDataBarOmni ? 33 : 34;
    EXPECT_EQ(t.layout.y, static_cast<float>((heightX + 1) * 4));
    EXPECT_EQ(t.layout.width, static_cast<float>(d.target.width));
    EXPECT_GT(d.target.height, (heightX + 1) * 4);
  }
}

// No quiet zone beyond the guards, but Limited's 1 module left and 5 right.
TEST(DataBarRenderer, QuietZones) {
  Drawn omni;
  Render(test::DataBarOf(kDataBarOmni, "(01)09501101530003", kModule), omni, true);
  EXPECT_EQ(omni.target.quiet.left, 0);
  EXPECT_EQ(omni.target.quiet.right, 0);
  Drawn limited;
  Render(test::DataBarOf(kDataBarLimited, "(01)15012345678907", kModule), limited, true);
  EXPECT_EQ(limited.target.quiet.left, 4);
  EXPECT_EQ(limited.target.quiet.right, 20);
  EXPECT_EQ(limited.target.quiet.top, 0);
}

// The dispatch draws the type the caller names with the DataBar record,
// and refuses when there is none.
TEST(DataBarRenderer, Dispatch) {
  const DataBarSettings s = test::DataBarOf(kDataBarOmni, "(01)09501101530003", kModule);
  RecordingSurface surface;
  RenderTarget t;
  t.graphics = &surface;
  t.dpi = 254;
  SymbolSettings symbol;
  symbol.codeType = kDataBarTruncated;
  symbol.dataBar = &s;
  ASSERT_EQ(RenderSymbol(t, symbol), 1);
  EXPECT_EQ(t.height, static_cast<int32_t>(13 * 0.4f * 10.0f));
  symbol.dataBar = nullptr;
  EXPECT_EQ(RenderSymbol(t, symbol), 0);
  EXPECT_EQ(t.refusal.kind, Refusal::kNoData);
  EXPECT_EQ(FindSymbology(kDataBarExpandedStacked)->name, "databar-expanded-stacked");
}

TEST(DataBarRenderer, RefusalsSayTheRule) {
  struct Case {
    int16_t type;
    std::string data;
    Refusal kind;
    const char* says;
    int32_t segments = 4;
    int32_t module = kModule;
  };
  const Case kCases[] = {
      {kDataBarLimited, "(01)25012345678904", Refusal::kInvalidData,
       "DataBar Limited takes a GTIN-14 whose first digit is 0 or 1, not 2"},
      {kDataBarLimited, "95012345678903", Refusal::kInvalidData, "first digit is 0 or 1, not 9"},
      {kDataBarOmni, "(01)09501101530004", Refusal::kInvalidData, "(01): check digit should be 3"},
      {kDataBarStacked, "09501101530004", Refusal::kInvalidData, "(01): check digit should be 3"},
      {kDataBarOmni, "123456789012", Refusal::kInvalidData,
       "GS1 DataBar takes (01) and a 14-digit GTIN, or 13 or 14 digits"},
      {kDataBarTruncated, "(01)09501101530003(10)AB", Refusal::kInvalidData,
       "holds (01) alone; DataBar Expanded takes other identifiers"},
      {kDataBarExpanded, "(01)09501101530003(91)" + std::string(57, '7'), Refusal::kTooMuchData,
       "holds at most 21 data characters (74 digits or 41 letters); the data needs 22"},
      {kDataBarExpandedStacked, "(91)" + std::string(40, 'Q'), Refusal::kTooMuchData,
       "at most 21 data characters"},
      {kDataBarExpanded, "ABC", Refusal::kInvalidData,
       "starts with an Application Identifier in brackets"},
      {kDataBarExpanded, "(10)ABC", Refusal::kInvalidData, "(10) needs (01)"},
      {kDataBarExpandedStacked, "(91)A", Refusal::kInvalidData,
       "2 to 20 segments a row, an even number", 3},
      {kDataBarExpandedStacked, "(91)A", Refusal::kInvalidData, "2 to 20 segments", 22},
      {kDataBarExpandedStacked, "(91)A", Refusal::kInvalidData, "2 to 20 segments", 0},
      {kDataBarOmni, "(01)09501101530003", Refusal::kModuleSize, "above 0 mm", 4, 0},
      {kDataBarOmni, "", Refusal::kNoData, ""},
      {23, "(01)09501101530003", Refusal::kInvalidData, "codes 24 to 30"},
  };
  for (const Case& c : kCases) {
    DataBarSettings s = test::DataBarOf(c.type, c.data, c.module);
    s.segmentsPerRow = c.segments;
    Drawn d;
    Render(s, d);
    EXPECT_EQ(d.result, 0) << c.data;
    EXPECT_EQ(d.target.refusal.kind, c.kind) << c.data;
    EXPECT_NE(d.target.refusal.detail.find(c.says), std::string::npos)
        << c.data << ": " << d.target.refusal.detail;
    EXPECT_EQ(d.target.width, -7) << c.data;
    EXPECT_TRUE(d.surface.fills.empty()) << c.data;
  }
}

// The bars lose the output's reduction; the spaces gain it.
TEST(DataBarRenderer, BarWidthReduction) {
  const DataBarSettings s = test::DataBarOf(kDataBarLimited, "(01)15012345678907", kModule);
  Drawn plain;
  Render(s, plain);
  Drawn reduced;
  reduced.target.barWidthReduction = 100;  // 1 dot at 254 dpi
  Render(s, reduced);
  ASSERT_EQ(plain.surface.fills.size(), reduced.surface.fills.size());
  for (size_t i = 0; i < plain.surface.fills.size(); ++i) {
    EXPECT_EQ(reduced.surface.fills[i].x, plain.surface.fills[i].x);
    EXPECT_EQ(reduced.surface.fills[i].width, plain.surface.fills[i].width - 1);
  }
}

}  // namespace
}  // namespace qm
