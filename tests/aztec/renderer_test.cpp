// SPDX-License-Identifier: Apache-2.0
// RenderAztec and RenderAztecRunes through the program's dispatch: the
// whole raster path read back by both readers at several module sizes,
// GS1 and ECI with their symbology identifiers, the runes, the geometry of
// the fills, the size reported and the refusals.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <tuple>
#include <vector>

#include "aztec/aztec_renderer.h"
#include "aztec/tables.h"
#include "core/recording_surface.h"
#include "output/active_symbol.h"
#include "output/gray_raster.h"
#include "tests/support/decoders.h"
#include "tests/support/wasm_reader.h"

namespace qm {
namespace {

AztecSettings WithData(std::string data) {
  AztecSettings s;
  s.data = std::move(data);
  return s;
}

GrayRaster Raster(int16_t code, const AztecSettings& s, int dpi, bool snap) {
  GrayRaster raster;
  RefusalReason refusal;
  std::string error;
  OutputSettings output;
  output.snapToDots = snap ? 1 : 0;
  SymbolSettings symbol;
  symbol.codeType = code;
  symbol.aztec = &s;
  symbol.output = &output;
  const RasterOutcome outcome = RenderSymbolRaster(
      dpi, 10, [&](RenderTarget& t) { return RenderSymbol(t, symbol); }, raster, refusal, error);
  EXPECT_EQ(outcome, RasterOutcome::kDrawn) << refusal.detail << error;
  return raster;
}

QImage ToImage(const GrayRaster& r) {
  QImage image(r.width, r.height, QImage::Format_Grayscale8);
  for (int y = 0; y < r.height; ++y) std::copy_n(r.Row(y), r.width, image.scanLine(y));
  return image;
}

struct Reading {
  std::string label;
  int16_t code;
  AztecSettings settings;
  std::string bytes;       // what both readers must give
  std::string text;        // and as text, in UTF-8
  std::string identifier;  // the symbology identifier
  bool zxing = true;       // the installed zxing-cpp reads no runes
};

// Both readers report ]z0 for an Aztec symbol with ECI and turn its bytes
// into text by the ECI: ISO 8859-5 (ECI 7) makes C0 C1 Cyrillic, UTF-8
// (ECI 26) keeps the characters; read as Latin-1 they would be others.
std::vector<Reading> Readings() {
  std::vector<Reading> out;
  out.push_back({"text with escapes", kAztecCode, WithData("Aztec ~065~~ 2026, \r\n:)"),
                 "Aztec A~ 2026, \r\n:)", "Aztec A~ 2026, \r\n:)", "]z0"});
  AztecSettings gs1 = WithData("(01)09501101530003(10)AB-123(21)XYZ");
  gs1.gs1 = 1;
  // FNC1 first, and the separator after the lot number as FLG(0).
  out.push_back({"GS1", kAztecCode, gs1,
                 "010950110153000310AB-123\x1D"
                 "21XYZ",
                 "", "]z1"});
  AztecSettings utf8 = WithData(
      "Gr\xC3\xBC\xC3\x9F"
      "e, \xE2\x82\xAC 5");
  utf8.eci = 26;
  out.push_back({"ECI 26", kAztecCode, utf8, utf8.data, utf8.data, "]z0"});
  AztecSettings cyrillic = WithData("\xC0\xC1 ok");
  cyrillic.eci = 7;
  cyrillic.layers = 6;
  cyrillic.compact = 0;
  cyrillic.eccPercent = 50;
  out.push_back(
      {"ECI 7, full 6 layers", kAztecCode, cyrillic, cyrillic.data, "\xD0\xA0\xD0\xA1 ok", "]z0"});
  // The runes' numbers, in three digits.
  for (const char* rune : {"0", "1", "127", "255"}) {
    const std::string value = std::string(3 - std::string(rune).size(), '0') + rune;
    out.push_back(
        {std::string("rune ") + rune, kAztecRunes, WithData(rune), value, value, "]zC", false});
  }
  return out;
}

// 0.25 mm at 300 dpi is 2.95 pixels a module, 0.5 mm at 200 dpi 3.94,
// 0.33 mm at 600 dpi 7.8. The installed zxing-cpp misses some compact
// symbols at such fractions (3.94 pixels) that the npm reader reads; it
// reads them at whole pixels, the output's choice of whole dots.
TEST(AztecRenderer, ReadBackThroughTheRasterAtSeveralSizes) {
  ASSERT_TRUE(test::WasmReaderAvailable());
  struct Scale {
    int moduleSize, dpi;
    bool snap;
  };
  for (const Scale& scale : {Scale{25, 300, false}, Scale{50, 200, false}, Scale{33, 600, false},
                             Scale{25, 300, true}, Scale{50, 200, true}}) {
    std::vector<Reading> readings = Readings();
    for (Reading& r : readings) {
      r.settings.moduleSize = scale.moduleSize;
      const std::string label = r.label + " at " + std::to_string(scale.moduleSize) + "/100 mm, " +
                                std::to_string(scale.dpi) + " dpi" +
                                (scale.snap ? ", whole dots" : "");
      const GrayRaster raster = Raster(r.code, r.settings, scale.dpi, scale.snap);
      if (r.zxing && scale.snap) {
        const auto zxing = test::DecodeZxing(ToImage(raster), ZXing::BarcodeFormat::Aztec);
        ASSERT_TRUE(zxing) << label << ": unread by zxing-cpp";
        EXPECT_EQ(zxing->bytes, r.bytes) << label;
        if (!r.text.empty()) {
          EXPECT_EQ(zxing->text, r.text) << label;
        }
        EXPECT_EQ(zxing->symbologyIdentifier, r.identifier) << label;
      }
      const auto wasm = test::DecodeWasmOne(raster.pixels, raster.width, raster.height, "Aztec");
      ASSERT_TRUE(wasm) << label << ": unread by the npm reader";
      EXPECT_EQ(wasm->bytes, r.bytes) << label;
      if (!r.text.empty()) {
        EXPECT_EQ(wasm->text, r.text) << label;
      }
      EXPECT_EQ(wasm->symbologyIdentifier, r.identifier) << label;
    }
  }
}

TEST(AztecRenderer, OneRectangleForEveryRunOfDarkModules) {
  const AztecSettings s = WithData("Quellmark");
  RecordingSurface surface(300);
  RenderTarget target;
  target.graphics = &surface;
  target.dpi = 300;
  target.originX = 7;
  target.originY = 11;
  target.quietZones = true;
  ASSERT_EQ(RenderAztec(target, s), 1);
  const auto size = AztecSizeOf(s);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->text, "compact, 1 layer, 15 x 15 modules");
  const float o = 0.5f / 25.4f * 300;  // 0.50 mm
  EXPECT_EQ(target.width, static_cast<int32_t>(15 * o));
  EXPECT_EQ(target.height, static_cast<int32_t>(15 * o));
  // No quiet zone asked for even when the output wants the standard's.
  EXPECT_EQ(target.quiet.left + target.quiet.top + target.quiet.right + target.quiet.bottom, 0);
  float area = 0;
  for (size_t i = 0; i < surface.fills.size(); ++i) {
    const auto& f = surface.fills[i];
    area += f.width * f.height;
    EXPECT_GE(f.x, 7);
    EXPECT_GE(f.y, 11);
    EXPECT_LE(f.x + f.width, 7 + 15 * o + 0.01f);
    // Runs of one row never touch: each one ends at a light module.
    if (i > 0 && surface.fills[i - 1].y == f.y) {
      EXPECT_GT(f.x, surface.fills[i - 1].x + surface.fills[i - 1].width + o / 2);
    }
  }
  // The bull's-eye alone (compact): 1 + 16 + 32 dark modules of the rings
  // at distances 0, 2 and 4; the rest is data, marks and mode message.
  EXPECT_GT(area, 49 * o * o);
  EXPECT_LT(area, 15 * 15 * o * o);
}

// The text one module below the symbol: GS1 data with its identifiers in
// brackets, a rune as its number, UTF-8 data as its characters.
TEST(AztecRenderer, TextBelow) {
  AztecSettings gs1 = WithData("(01)09501101530003(10)AB");
  gs1.gs1 = 1;
  AztecSettings utf8 = WithData("\xC3\xBC");
  utf8.eci = 26;
  for (const auto& [code, settings, text] :
       {std::tuple{kAztecCode, gs1, std::u16string(u"(01)09501101530003\n(10)AB")},
        {kAztecRunes, WithData("42"), u"42"},
        {kAztecCode, utf8, u"\u00FC"}}) {
    AztecSettings s = settings;
    s.showText = 1;
    RecordingSurface surface(300);
    RenderTarget target;
    target.graphics = &surface;
    target.dpi = 300;
    ASSERT_EQ(code == kAztecRunes ? RenderAztecRunes(target, s) : RenderAztec(target, s), 1);
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].text, text);
    const float o = 0.5f / 25.4f * 300;
    const auto side = AztecSizeOf(s, code == kAztecRunes)->modules;
    EXPECT_EQ(surface.texts[0].layout.y, static_cast<float>(static_cast<int32_t>(side * o + o)));
    EXPECT_GT(target.height, static_cast<int32_t>(side * o + o));
    // The block is the symbol's width, or the text's where that is wider.
    EXPECT_GE(surface.texts[0].layout.width, static_cast<float>(static_cast<int32_t>(side * o)));
    EXPECT_EQ(target.width, static_cast<int32_t>(surface.texts[0].layout.width));
  }
}

TEST(AztecRenderer, SizeReported) {
  AztecSettings s = WithData(std::string(500, 'Z'));
  auto size = AztecSizeOf(s);
  ASSERT_TRUE(size);
  EXPECT_FALSE(size->compact);
  EXPECT_EQ(size->text, AztecSizeText(false, size->layers));
  EXPECT_EQ(size->modules, AztecLayerTable(false, size->layers).modules);
  s.layers = 20;
  s.compact = 0;
  EXPECT_EQ(AztecSizeOf(s)->text, "full range, 20 layers, 101 x 101 modules");
  EXPECT_EQ(AztecSizeOf(WithData("77"), true)->text, "rune, 11 x 11 modules");
  EXPECT_FALSE(AztecSizeOf(WithData("256"), true));
  s.layers = 1;
  EXPECT_FALSE(AztecSizeOf(s));
}

TEST(AztecRenderer, Refusals) {
  struct Case {
    const char* label;
    int16_t code;
    AztecSettings settings;
    Refusal kind;
    std::string detail;  // the start of it
  };
  AztecSettings noModule = WithData("A");
  noModule.moduleSize = 0;
  AztecSettings eci = WithData("A");
  eci.eci = 1000000;
  AztecSettings gs1Eci = WithData("(01)09501101530003");
  gs1Eci.gs1 = 1;
  gs1Eci.eci = 26;
  AztecSettings gs1Bad = WithData("(01)09501101530004");
  gs1Bad.gs1 = 1;
  AztecSettings level = WithData("A");
  level.eccPercent = 96;
  AztecSettings compact5 = WithData("A");
  compact5.layers = 5;
  AztecSettings tooSmall = WithData(std::string(100, 'x'));
  tooSmall.layers = 1;
  const std::vector<Case> cases = {
      {"no data", kAztecCode, WithData(""), Refusal::kNoData, ""},
      {"module size 0", kAztecCode, noModule, Refusal::kModuleSize, "the module size"},
      {"ECI too large", kAztecCode, eci, Refusal::kInvalidData, "the ECI is a number"},
      {"GS1 with ECI", kAztecCode, gs1Eci, Refusal::kInvalidData, "GS1 data in Aztec Code"},
      {"GS1 check digit", kAztecCode, gs1Bad, Refusal::kInvalidData, "(01): check digit"},
      {"level 96", kAztecCode, level, Refusal::kInvalidData, "the error correction is 5 to 95"},
      {"compact 5 layers", kAztecCode, compact5, Refusal::kInvalidData, "a compact symbol has"},
      {"too small", kAztecCode, tooSmall, Refusal::kTooMuchData,
       "the Aztec Code symbol chosen (compact, 1 layer, 15 x 15 modules) holds 10 data"},
      {"too much", kAztecCode, WithData(std::string(2000, '\xF0')), Refusal::kTooMuchData,
       "the largest Aztec Code symbol (full range, 32 layers, 151 x 151 modules) holds 1278"},
      {"a megabyte", kAztecCode, WithData(std::string(1 << 20, '7')), Refusal::kTooMuchData,
       "the largest Aztec Code symbol (full range, 32 layers, 151 x 151 modules) holds 1278"},
      {"rune 256", kAztecRunes, WithData("256"), Refusal::kInvalidData,
       "an Aztec rune takes a number from 0 to 255"},
      {"rune letters", kAztecRunes, WithData("1a"), Refusal::kInvalidData, "an Aztec rune"},
      {"rune 4 digits", kAztecRunes, WithData("0001"), Refusal::kInvalidData, "an Aztec rune"},
  };
  for (const Case& c : cases) {
    RecordingSurface surface(300);
    RenderTarget target;
    target.graphics = &surface;
    target.dpi = 300;
    target.width = -7;
    target.height = -9;
    SymbolSettings symbol;
    symbol.codeType = c.code;
    symbol.aztec = &c.settings;
    EXPECT_EQ(RenderSymbol(target, symbol), 0) << c.label;
    EXPECT_EQ(target.refusal.kind, c.kind) << c.label;
    EXPECT_EQ(target.refusal.detail.rfind(c.detail, 0), 0u)
        << c.label << ": " << target.refusal.detail;
    EXPECT_EQ(target.width, -7) << c.label;
    EXPECT_EQ(target.height, -9) << c.label;
    EXPECT_TRUE(surface.fills.empty()) << c.label;
  }
  // Without a record the dispatch refuses too.
  RenderTarget target;
  RecordingSurface surface(300);
  target.graphics = &surface;
  EXPECT_EQ(RenderSymbol(target, SymbolSettings{kAztecCode}), 0);
}

}  // namespace
}  // namespace qm
