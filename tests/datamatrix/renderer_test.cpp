// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "datamatrix/datamatrix_renderer.h"
#include "datamatrix/placement.h"
#include "datamatrix/size_table.h"

namespace qm {
namespace {

// Runs the Data Matrix renderer against a surface that records its drawing calls, then checks the
// module squares, the printed text and the extent written back to the target. A test stores its
// data with Store, adjusts the shared settings if it needs to, calls Render and reads the recorded
// calls from the fixture's surface and target. The settings outlive a test, so the fixture resets
// them before and after each one. FilledModules turns the recorded squares back into grid
// positions, so that a drawing can be compared with the module matrix.
class DataMatrixRenderer : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultSettings(); }
  void TearDown() override {
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    SetDefaultSettings();
  }

  void Store(const std::string& bytes) {
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, FromAnsi(bytes));
  }

  // Renders onto the recording surface at `dpi` from `origin`; the target
  // starts with a recognisable extent so that an untouched one shows.
  int Render(int dpi, std::pair<int, int> origin = {0, 0}) {
    // A new surface each time keeps the calls of an earlier round out of the counts, since several
    // tests render in a loop. It is assigned to the same member, so the pointer given to the
    // target stays good after the call returns.
    surface = RecordingSurface(static_cast<float>(dpi));
    target = RenderTarget{};
    target.graphics = &surface;
    target.originX = origin.first;
    target.originY = origin.second;
    target.width = -7;
    target.height = -9;
    target.margin = 10;
    target.dpi = dpi;
    // The resolution is held both here and in the target; the two must agree.
    renderDpi = dpi;
    return RenderDataMatrix(target, dataMatrixSettings);
  }

  RecordingSurface surface;
  RenderTarget target;
};

// The modules the fills cover, as (row, column), from the module size.
std::set<std::pair<int, int>> FilledModules(const RecordingSurface& surface, float o, int x0,
                                            int y0) {
  std::set<std::pair<int, int>> out;
  for (const auto& fill : surface.fills) {
    EXPECT_EQ(fill.width, o);
    EXPECT_EQ(fill.height, o);
    // Rounding finds the nearest grid index; the exact comparisons below then demand that the
    // position is origin plus index times module size in float, which a sum built up step by step
    // could miss.
    int col = static_cast<int>(std::lround((fill.x - static_cast<float>(x0)) / o));
    int row = static_cast<int>(std::lround((fill.y - static_cast<float>(y0)) / o));
    EXPECT_EQ(fill.x, static_cast<float>(x0) + static_cast<float>(col) * o);
    EXPECT_EQ(fill.y, static_cast<float>(y0) + static_cast<float>(row) * o);
    EXPECT_TRUE(out.insert({row, col}).second) << "module filled twice";
  }
  return out;
}

TEST_F(DataMatrixRenderer, DrawsTheSmallestSymbolAtTrueSize) {
  Store("123456");
  const DataMatrixSymbolSize& size = DataMatrixSizeTable()[0];
  // 12, 34 and 56 give 130 + 12, 130 + 34 and 130 + 56; the other five codewords are the error
  // correction. Writing them out keeps the encoder out of the expected picture, though the
  // placement code is shared with it.
  std::vector<uint8_t> modules = BuildSymbolModules(size, {142, 164, 186, 114, 25, 5, 88, 102});
  std::set<std::pair<int, int>> expected;
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      if (modules[r * 10 + c]) expected.insert({r, c});
    }
  }
  struct Case {
    int dpi;
    float o;
    int extent;
  };
  // The extent is the ten modules plus two more, truncated: 12 * 5.905512 = 70.87 gives 70, and 12
  // * 1.8897638 = 22.68 gives 22.
  for (Case c : {Case{300, 5.905512f, 70}, Case{96, 1.8897638f, 22}}) {
    ASSERT_EQ(Render(c.dpi, {3, 4}), 1);
    EXPECT_EQ(target.width, c.extent) << c.dpi;
    EXPECT_EQ(target.height, c.extent) << c.dpi;
    EXPECT_EQ(FilledModules(surface, c.o, 3, 4), expected) << c.dpi;
    EXPECT_TRUE(surface.texts.empty());
  }
}

TEST_F(DataMatrixRenderer, PrintsTheTextBelowTheSymbol) {
  Store("12~0293");  // three codewords: 10 x 10
  dataMatrixSettings.showText = 1;
  ASSERT_EQ(Render(300, {5, 7}), 1);
  ASSERT_EQ(surface.texts.size(), 1u);
  const auto& text = surface.texts[0];
  EXPECT_EQ(text.text, u"12\n3");
  EXPECT_FALSE(text.atPoint);
  EXPECT_EQ(text.layout.x, 5.0f);
  EXPECT_EQ(text.layout.y, 77.0f);  // origin + 70: two modules below, less the truncation
  EXPECT_EQ(text.align, StringAlignment::kNear);
  EXPECT_EQ(text.font.family, u"Arial");
  EXPECT_FLOAT_EQ(text.font.emPoints, 41.666668f);
  // Two characters of 86.8 units are wider than the symbol's 70: the block
  // takes the text's width, whole units, and the modules move right by half
  // the difference.
  EXPECT_EQ(text.layout.width, 174.0f);
  EXPECT_EQ(target.width, 174);
  // The finder's left column is dark from top to bottom, so the leftmost fill marks the symbol's
  // edge: (174 - 70) / 2 = 52 from the origin.
  float left = surface.fills.front().x;
  for (const auto& fill : surface.fills) left = std::min(left, fill.x);
  EXPECT_EQ(left, 5.0f + 52.0f);
  // The extent grows by the box measured in the block's width, truncated.
  SizeF box = surface.MeasureString(text.text, text.font, RectF{0, 0, 174.0f, 1000.0f},
                                    StringAlignment::kNear);
  // Without a box taller than one unit, the height check below could pass with no room added for
  // the text.
  ASSERT_GT(box.height, 1.0f);
  EXPECT_EQ(target.height, 70 + static_cast<int>(box.height));
}

TEST_F(DataMatrixRenderer, CutsLongTextForDisplayButEncodesAllOfIt) {
  std::string data;
  for (int i = 0; i < 300; ++i) data.push_back(static_cast<char>('a' + i % 26));
  Store(data);
  dataMatrixSettings.showText = 1;
  ASSERT_EQ(Render(96), 1);
  ASSERT_EQ(surface.texts.size(), 1u);
  EXPECT_EQ(surface.texts[0].text, FromAnsi(data.substr(0, 253)));
  // 300 Text values need 200 codewords plus latch and unlatch: 52 x 52.
  EXPECT_EQ(target.report.rows, 52);
  EXPECT_EQ(target.report.columns, 52);
}

TEST_F(DataMatrixRenderer, ChoosesTheSizeByTheCodewordCount) {
  // '!' stays one ASCII codeword each.
  const std::pair<int, int> cases[] = {{3, 10}, {4, 12}, {1558, 144}};
  for (auto [count, rows] : cases) {
    Store(std::string(count, '!'));
    ASSERT_EQ(Render(300), 1) << count;
    // Four codewords take 12 x 12, for example: 14 * 5.905512 = 82.68, truncated to 82.
    EXPECT_EQ(target.width, static_cast<int>(static_cast<float>(rows + 2) * 5.905512f)) << count;
  }
}

TEST_F(DataMatrixRenderer, DrawsNothingForWhatItCannotEncode) {
  struct Case {
    const char* what;
    std::string data;
    int32_t moduleSize;
    int dpi;
  };
  // The 3001 digits would make 1501 codewords, which 144 x 144 could hold, so that case tests the
  // input limit and not the symbol's capacity. In the last case twelve modules come to about 6.1e9
  // units, past the int32 maximum of about 2.1e9.
  const Case cases[] = {
      {"no data", "", 50, 300},
      {"1559 codewords", std::string(1559, '!'), 50, 300},
      {"over the work area", std::string(3001, '7'), 50, 300},
      {"module size zero", "123456", 0, 300},
      {"negative module size", "123456", -50, 300},
      {"no resolution", "123456", 50, 0},
      {"extent beyond int32", "123456", std::numeric_limits<int32_t>::max(), 600},
  };
  for (const Case& c : cases) {
    Store(c.data);
    dataMatrixSettings.moduleSize = c.moduleSize;
    // With the text switched on, an empty text list shows that the refusal stopped the text as
    // well as the modules.
    dataMatrixSettings.showText = 1;
    EXPECT_EQ(Render(c.dpi), 0) << c.what;
    EXPECT_TRUE(surface.fills.empty()) << c.what;
    EXPECT_TRUE(surface.texts.empty()) << c.what;
    EXPECT_EQ(target.width, -7) << c.what;
    EXPECT_EQ(target.height, -9) << c.what;
  }
}

}  // namespace
}  // namespace qm
