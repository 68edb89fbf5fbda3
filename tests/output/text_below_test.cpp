// SPDX-License-Identifier: Apache-2.0
// The text under a two-dimensional symbol: broken only where it was typed
// and between GS1 element strings, never inside a field; a line wider than
// the symbol widens the block, symbol and text centred on each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "aztec/aztec_renderer.h"
#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "databar/databar.h"
#include "datamatrix/datamatrix_renderer.h"
#include "pdf417/pdf417_renderer.h"
#include "qrcode/micro_renderer.h"
#include "qrcode/qrcode_renderer.h"
#include "tests/support/decoders.h"
#include "tests/support/qt_bitmap.h"

namespace qm {
namespace {

constexpr char kGs1[] = "(01)09501101530003(17)250630(10)ABC123";

enum class Kind { kDataMatrix, kQrCode, kAztec, kDataBarExpanded, kPdf417, kMicroQr };

struct Case {
  const char* name;
  Kind kind;
  std::string data;
  bool gs1;
  int fontSize;
  std::u16string lines;  // the text as drawn
};

// One renderer with its text on or off, on records of its own (the
// process-wide ones for the core families, put back by the fixture).
class TextBelowTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultSettings(); }
  void TearDown() override {
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
    ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
    ReleaseSymbolText(dataBar.data, dataBar.dataLength);
    SetDefaultSettings();
  }

  std::function<int(RenderTarget&)> Painter(const Case& c, bool text) {
    const std::u16string data = FromAnsi(c.data);
    switch (c.kind) {
      case Kind::kDataMatrix:
        StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, data);
        dataMatrixSettings.gs1 = c.gs1;
        dataMatrixSettings.showText = text;
        dataMatrixSettings.fontSize = c.fontSize;
        return [](RenderTarget& t) { return RenderDataMatrix(t, dataMatrixSettings); };
      case Kind::kQrCode:
        StoreSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength, data);
        qrCodeSettings.gs1 = c.gs1;
        qrCodeSettings.showText = text;
        qrCodeSettings.fontSize = c.fontSize;
        return [](RenderTarget& t) { return RenderQrCode(t, qrCodeSettings); };
      case Kind::kAztec:
        aztec = AztecSettings{};
        aztec.data = c.data;
        aztec.gs1 = c.gs1;
        aztec.showText = text;
        aztec.fontSize = c.fontSize;
        return [this](RenderTarget& t) { return RenderAztec(t, aztec); };
      case Kind::kDataBarExpanded:
        StoreSymbolText(dataBar.data, dataBar.dataLength, data);
        dataBar.codeType = kDataBarExpanded;
        dataBar.showText = text;
        dataBar.fontSize = c.fontSize;
        return [this](RenderTarget& t) { return RenderDataBar(t, dataBar); };
      case Kind::kPdf417:
        StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, data);
        pdf417Settings.showText = text;
        pdf417Settings.fontSize = c.fontSize;
        return [](RenderTarget& t) { return RenderPdf417(t, pdf417Settings); };
      case Kind::kMicroQr:
        micro = MicroQrSettings{};
        micro.data = c.data;
        micro.showText = text;
        micro.fontSize = c.fontSize;
        return [this](RenderTarget& t) { return RenderMicroQr(t, micro); };
    }
    return {};
  }

  struct Recorded {
    int result = 0;
    RenderTarget target;
    RecordingSurface surface;
  };
  Recorded Record(const Case& c, bool text) {
    Recorded r;
    r.surface = RecordingSurface(300.0f);
    r.target.graphics = &r.surface;
    r.target.originX = 5;
    r.target.originY = 7;
    r.target.dpi = 300;
    renderDpi = 300;
    r.result = Painter(c, text)(r.target);
    r.target.graphics = nullptr;
    return r;
  }

  AztecSettings aztec;
  DataBarSettings dataBar;
  MicroQrSettings micro;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Every element string is wider than the symbol: one a line, whole.
      {"datamatrix gs1", Kind::kDataMatrix, kGs1, true, 10,
       u"(01)09501101530003\n(17)250630\n(10)ABC123"},
      // In a tiny font the two short ones share the second line.
      {"datamatrix gs1 small", Kind::kDataMatrix, "(01)09501101530003(10)A(21)B", true, 1,
       u"(01)09501101530003\n(10)A(21)B"},
      {"qrcode gs1", Kind::kQrCode, kGs1, true, 10, u"(01)09501101530003\n(17)250630\n(10)ABC123"},
      {"aztec gs1", Kind::kAztec, kGs1, true, 10, u"(01)09501101530003\n(17)250630\n(10)ABC123"},
      // Wider than all of its text: nothing moves.
      {"databar expanded", Kind::kDataBarExpanded, "(01)09501101530003(10)AB", true, 2,
       u"(01)09501101530003(10)AB"},
      // Words are not broken apart: the line widens the block.
      {"datamatrix words", Kind::kDataMatrix, "made by quellmark in one line", false, 10,
       u"made by quellmark in one line"},
      {"pdf417 words", Kind::kPdf417, "a line of words longer than the symbol is wide", false, 10,
       u"a line of words longer than the symbol is wide"},
      // A typed break is kept; its lines are not broken further.
      {"microqr typed break", Kind::kMicroQr, "12345\n67890", false, 10, u"12345\n67890"},
  };
  return cases;
}

// The layout's figures on the recording surface, its characters all as
// wide: the text as drawn, the block's width, the symbol's shift.
TEST_F(TextBelowTest, BreaksOnlyBetweenFieldsAndCentresSymbolAndText) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Recorded bare = Record(c, false);
    const Recorded shown = Record(c, true);
    ASSERT_EQ(bare.result, 1);
    ASSERT_EQ(shown.result, 1);
    ASSERT_EQ(shown.surface.texts.size(), 1u);
    const RecordingSurface::Text& text = shown.surface.texts[0];
    EXPECT_EQ(text.text, c.lines);

    const int32_t symbolWidth = bare.target.width;
    size_t widest = 0;
    for (size_t start = 0;;) {
      const size_t end = c.lines.find(u'\n', start);
      widest = std::max(widest, (end == std::u16string::npos ? c.lines.size() : end) - start);
      if (end == std::u16string::npos) break;
      start = end + 1;
    }
    const float natural =
        std::ceil(static_cast<float>(widest) * shown.surface.CharWidth(text.font));
    const auto block = static_cast<int32_t>(std::max(static_cast<float>(symbolWidth), natural));
    EXPECT_EQ(text.layout.x, 5.0f);
    EXPECT_EQ(text.layout.width, static_cast<float>(block));
    EXPECT_EQ(shown.target.width, block);

    // The modules are the bare symbol's, moved right by half the overhang.
    const float shift = static_cast<float>((block - symbolWidth) / 2);
    ASSERT_EQ(shown.surface.fills.size(), bare.surface.fills.size());
    for (size_t i = 0; i < bare.surface.fills.size(); ++i) {
      EXPECT_EQ(shown.surface.fills[i].x, bare.surface.fills[i].x + shift) << i;
      EXPECT_EQ(shown.surface.fills[i].y, bare.surface.fills[i].y) << i;
    }
  }
}

// On the real text engine the GS1 Data Matrix keeps its size and its few
// lines, and a reader finds it in the bitmap.
TEST_F(TextBelowTest, GS1DataMatrixBitmapReadsWithItsFieldsOnAFewLines) {
  const Case c{"datamatrix gs1", Kind::kDataMatrix, kGs1, true, 10, {}};
  const test::QtBitmap bare = test::RenderBitmap(300, 10, Painter(c, false));
  const test::QtBitmap shown = test::RenderBitmap(300, 10, Painter(c, true));
  ASSERT_FALSE(bare.image.isNull());
  ASSERT_FALSE(shown.image.isNull()) << shown.error;
  // Three lines, each as tall as a text of one: the text broken inside its
  // fields took ten.
  const Case one{"datamatrix one line", Kind::kDataMatrix, "(01)09501101530003", true, 10, {}};
  const int32_t oneBare = test::RenderBitmap(300, 10, Painter(one, false)).symbolHeight;
  const int32_t lineHeight = test::RenderBitmap(300, 10, Painter(one, true)).symbolHeight - oneBare;
  ASSERT_GT(lineHeight, 0);
  EXPECT_EQ(shown.symbolHeight, bare.symbolHeight + 3 * lineHeight);
  EXPECT_GE(shown.symbolWidth, bare.symbolWidth);
  const auto read = test::DecodeDmtx(shown.image);
  ASSERT_TRUE(read.has_value());
  EXPECT_NE(read->bytes.find("ABC123"), std::string::npos) << read->bytes;
}

}  // namespace
}  // namespace qm
