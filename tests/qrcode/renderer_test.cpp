// SPDX-License-Identifier: Apache-2.0
// RenderQrCode: geometry, merged runs, text, refusals, and the whole output
// path read back by zxing-cpp.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "output/symbol_bitmap.h"
#include "qrcode/encoder.h"
#include "qrcode/qrcode_renderer.h"
#include "tests/support/decoders.h"
#include "tests/support/qt_bitmap.h"

namespace qm {
namespace {

// Drives RenderQrCode from the global qrCodeSettings and checks what it leaves behind: the fills
// and texts recorded by the surface, and the size and refusal written to the target. A test stores
// its data, adjusts the settings and calls Render, then inspects surface and target. Because the
// settings are global, they are reset before and after each test. The last test goes through the
// bitmap output instead and has real decoders read the picture.
class QrRenderer : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultSettings(); }
  void TearDown() override {
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
    SetDefaultSettings();
  }
  void Store(const std::string& bytes) {
    StoreSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength, FromAnsi(bytes));
  }
  int Render(int dpi, int originX = 0, int originY = 0) {
    // Surface and target are rebuilt on each call, so a second Render in the same test sees no
    // fills, texts or refusal from the one before.
    surface = RecordingSurface(static_cast<float>(dpi));
    target = RenderTarget{};
    target.graphics = &surface;
    target.originX = originX;
    target.originY = originY;
    // Impossible sizes serve as markers: a successful render overwrites them, and a refused one
    // must leave -7 and -9 standing.
    target.width = -7;
    target.height = -9;
    target.margin = 10;
    target.dpi = dpi;
    return RenderQrCode(target, qrCodeSettings);
  }
  RecordingSurface surface;
  RenderTarget target;
};

TEST_F(QrRenderer, StartValues) {
  const QrCodeSettings& q = qrCodeSettings;
  EXPECT_EQ(q.moduleSize, 50);
  EXPECT_EQ(q.eccLevel, kQrLevelM);
  EXPECT_EQ(q.version, 0);
  EXPECT_EQ(q.mask, -1);
  EXPECT_EQ(q.eci + q.raiseLevel + q.gs1 + q.showText, 0);
  EXPECT_EQ(FontFaceName(q.fontFace), u"Arial");
  EXPECT_EQ(q.fontSize, 10);
}

TEST_F(QrRenderer, DarkRunsOfARowAreOneRectangleEach) {
  Store("HELLO WORLD");
  ASSERT_EQ(Render(300, 12, 34), 1);
  QrEncodeResult encoded = EncodeQrCode("HELLO WORLD", {});
  ASSERT_TRUE(encoded.symbol);
  const QrMatrix& m = encoded.symbol->matrix;
  // 50 stands for 0.5 mm: 0.5 / 25.4 x 300 is about 5.9055 pixels, and 21 modules make 124.02, cut
  // to 124.
  const float o = MmToPixels(50, 300);
  EXPECT_EQ(target.width, static_cast<int32_t>(21 * o));  // 124 at 300 dpi
  EXPECT_EQ(target.width, 124);
  EXPECT_EQ(target.height, target.width);

  // Rebuild the matrix from the fills: each is a whole run, with light or
  // the edge on both sides.
  std::vector<uint8_t> painted(m.dark.size(), 0);
  // Rounding recovers the grid position from each fill; the exact comparisons then require the
  // edge to be the origin plus a whole multiple of the unrounded module size, with no rounding to
  // pixels.
  for (const auto& fill : surface.fills) {
    const int row = static_cast<int>(std::lround((fill.y - 34.0f) / o));
    const int col = static_cast<int>(std::lround((fill.x - 12.0f) / o));
    const int length = static_cast<int>(std::lround(fill.width / o));
    EXPECT_EQ(fill.x, 12.0f + static_cast<float>(col) * o);
    EXPECT_EQ(fill.y, 34.0f + static_cast<float>(row) * o);
    EXPECT_EQ(fill.height, o);
    ASSERT_GE(length, 1);
    EXPECT_TRUE(col == 0 || !m.Dark(row, col - 1));
    EXPECT_TRUE(col + length == m.size || !m.Dark(row, col + length));
    for (int k = 0; k < length; ++k) {
      // The increment yields the old count, so a module covered by a second rectangle fails here.
      EXPECT_EQ(painted[static_cast<size_t>(row) * m.size + col + k]++, 0) << "painted twice";
    }
  }
  // Equality covers both directions: a dark module left out and a light one painted over would
  // each show up.
  EXPECT_EQ(painted, m.dark);
  EXPECT_TRUE(surface.texts.empty());
}

TEST_F(QrRenderer, TextStartsOneModuleBelowTheSymbol) {
  Store("Hi~~there");
  qrCodeSettings.showText = 1;
  ASSERT_EQ(Render(300), 1);
  ASSERT_EQ(surface.texts.size(), 1u);
  const auto& text = surface.texts[0];
  EXPECT_EQ(text.text, u"Hi~there");
  const float o = MmToPixels(50, 300);
  // The gap is added before the cut to whole pixels: 22 x 5.9055 = 129.92, so the text starts at
  // 129.
  const auto top = static_cast<int32_t>(21 * o + o);
  EXPECT_EQ(text.layout.y, static_cast<float>(top));
  EXPECT_EQ(text.layout.width, static_cast<float>(target.width));
  // The text is measured at the symbol's width with ample height, and only the box height, cut to
  // whole pixels, is added to the top.
  const SizeF box = surface.MeasureString(
      text.text, text.font, RectF{0, 0, static_cast<float>(target.width), 1000.0f}, text.align);
  EXPECT_GT(box.height, 0);
  EXPECT_EQ(target.height, top + static_cast<int32_t>(box.height));
}

TEST_F(QrRenderer, Utf8TextIsShownAsItsCharacters) {
  // The UTF-8 bytes of "é€" stored as they are.
  const std::string utf8 = "\xC3\xA9\xE2\x82\xAC";
  // The buffer is filled directly because Store would pass the bytes through FromAnsi as single
  // ANSI characters. The five extra bytes stay zero and are not counted in dataLength.
  qrCodeSettings.data.assign(utf8.size() + 5, 0);
  std::copy(utf8.begin(), utf8.end(), qrCodeSettings.data.begin());
  qrCodeSettings.dataLength = static_cast<int32_t>(utf8.size());
  qrCodeSettings.eci = 1;
  qrCodeSettings.showText = 1;
  ASSERT_EQ(Render(300), 1);
  ASSERT_EQ(surface.texts.size(), 1u);
  EXPECT_EQ(surface.texts[0].text, u"\u00E9\u20AC");
}

// The literal is split because b is a hex digit and would otherwise be taken into the \xA9 escape.
TEST_F(QrRenderer, Utf8TextCutByAnEscapeShowsAReplacementCharacter) {
  // ~195 stands for the lead byte of "é" in the data but is not shown, so
  // the text holds a lone continuation byte (the data itself is UTF-8).
  const std::string typed =
      "a~195\xA9"
      "b";
  qrCodeSettings.data.assign(typed.size() + 5, 0);
  std::copy(typed.begin(), typed.end(), qrCodeSettings.data.begin());
  qrCodeSettings.dataLength = static_cast<int32_t>(typed.size());
  qrCodeSettings.eci = 1;
  qrCodeSettings.showText = 1;
  ASSERT_EQ(Render(300), 1);
  ASSERT_EQ(surface.texts.size(), 1u);
  EXPECT_EQ(surface.texts[0].text, u"a\uFFFDb");
}

TEST_F(QrRenderer, RefusesWithTheTrueReason) {
  struct Case {
    const char* name;
    std::string data;
    void (*set)(QrCodeSettings&);
    Refusal refusal;
  };
  // Each case breaks one thing against the defaults. 3000 bytes exceed the 2331 that version 40
  // holds at level M; the lone E9 after "caf" is an unfinished UTF-8 sequence; and a module size
  // of 2000000000 gives about 236 million pixels per module, so 21 of them pass the 32-bit limit.
  const Case cases[] = {
      {"no data", "", [](QrCodeSettings&) {}, Refusal::kNoData},
      {"module size 0", "A", [](QrCodeSettings& s) { s.moduleSize = 0; }, Refusal::kModuleSize},
      {"module size -5", "A", [](QrCodeSettings& s) { s.moduleSize = -5; }, Refusal::kModuleSize},
      {"level 4", "A", [](QrCodeSettings& s) { s.eccLevel = 4; }, Refusal::kInvalidData},
      {"version 41", "A", [](QrCodeSettings& s) { s.version = 41; }, Refusal::kInvalidData},
      {"mask 9", "A", [](QrCodeSettings& s) { s.mask = 9; }, Refusal::kInvalidData},
      {"forced version too small", std::string(30, 'A'),
       [](QrCodeSettings& s) {
         s.version = 1;
         s.eccLevel = kQrLevelH;
       },
       Refusal::kTooMuchData},
      {"over version 40", std::string(3000, '\xE9'), [](QrCodeSettings&) {}, Refusal::kTooMuchData},
      {"ECI with Windows-1252 bytes", "caf\xE9", [](QrCodeSettings& s) { s.eci = 1; },
       Refusal::kInvalidData},
      {"extent past 32 bits", "A", [](QrCodeSettings& s) { s.moduleSize = 2000000000; },
       Refusal::kExtentTooLarge},
  };
  for (const Case& c : cases) {
    // The reset comes first so that a setting changed by the previous case cannot cause this one's
    // refusal, and the case's own change comes last so that it stands.
    SetDefaultSettings();
    Store(c.data);
    c.set(qrCodeSettings);
    EXPECT_EQ(Render(300), 0) << c.name;
    EXPECT_EQ(target.refusal.kind, c.refusal) << c.name;
    EXPECT_EQ(target.width, -7) << c.name;
    EXPECT_EQ(target.height, -9) << c.name;
    EXPECT_TRUE(surface.fills.empty()) << c.name;
    EXPECT_TRUE(surface.texts.empty()) << c.name;
  }
  SetDefaultSettings();
  // At level H version 2 holds 20 alphanumeric characters and version 3 holds 35, so 30 letters
  // need version 3, which the detail must name even though version 1 was forced.
  Store(std::string(30, 'A'));
  qrCodeSettings.version = 1;
  qrCodeSettings.eccLevel = kQrLevelH;
  Render(300);
  EXPECT_NE(target.refusal.detail.find("needs version 3"), std::string::npos)
      << target.refusal.detail;
}

// The page's symbol through the bitmap output, escapes and all.
TEST_F(QrRenderer, BitmapOutputReadsBack) {
  linearSettings.codeType = kQrCode;
  // ~065 becomes A, ~~ a single tilde and ~233 the byte E9, the same byte that ends the text
  // unescaped, so both ways of entering it are covered.
  Store("Quellmark ~065~~ 0123456789 ~233t\xE9");
  qrCodeSettings.moduleSize = 40;
  qrCodeSettings.eccLevel = kQrLevelQ;
  const test::QtBitmap bitmap = test::RenderBitmap(300);
  ASSERT_FALSE(bitmap.image.isNull()) << bitmap.error;
  const auto read = test::DecodeZxing(bitmap.image, ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes, "Quellmark A~ 0123456789 \xE9t\xE9");
  // ZBar only has to find and read the symbol; the content is compared on the zxing-cpp reading
  // alone.
  const auto zbar = test::DecodeZbar(bitmap.image);
  EXPECT_TRUE(zbar);
}

}  // namespace
}  // namespace qm
