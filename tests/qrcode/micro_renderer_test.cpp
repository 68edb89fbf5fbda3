// SPDX-License-Identifier: Apache-2.0
// RenderMicroQr: the extent and runs it draws, the text, the quiet zone,
// the choice it reports, the dispatch by code, and every refusal with its
// reason.
#include "qrcode/micro_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/recording_surface.h"
#include "core/symbology.h"
#include "output/active_symbol.h"
#include "qrcode/micro_encoder.h"
#include "qrcode/rmqr_encoder.h"

namespace qm {
namespace {

// Draws Micro QR and rMQR symbols onto a recording surface and checks the recorded fills and
// texts, the extent, the quiet zone, the reported choice and the refusals. Settings builds a
// record, Render prepares a fresh surface and target and calls RenderMicroQr, and the tests then
// read the outcome from Rendered. Geometry is checked in device units, five to a module, from an
// origin that is not zero. Two tests also build a target by hand, to go through RenderSymbol or to
// leave the surface out.
struct Rendered {
  int drawn = 0;
  RenderTarget target;
  // The target points at this member once Render has run, so a Rendered is passed by reference; a
  // copy would still draw on the surface of the first.
  RecordingSurface surface;
  MicroQrChoice choice;
};

// 254 dpi and 0.5 mm: five device units a module.
void Render(Rendered& r, const MicroQrSettings& s, bool quietZones = false) {
  // A new surface and target for each call drop the fills, refusal and quiet zone of an earlier
  // one, so a test can render twice into the same Rendered.
  r.surface = RecordingSurface(254);
  r.target = RenderTarget{};
  r.target.graphics = &r.surface;
  r.target.dpi = 254;
  // The two origins differ from each other and from zero, so an offset left out or swapped moves
  // the fills off the expected modules.
  r.target.originX = 10;
  r.target.originY = 20;
  // Extents no symbol can have: a refusal must leave them as they are, and a drawn symbol must
  // replace them.
  r.target.width = -7;
  r.target.height = -9;
  r.target.quietZones = quietZones;
  r.drawn = RenderMicroQr(r.target, s, &r.choice);
}

// Fields not set here keep the defaults of MicroQrSettings, among them the module size that
// Render's five units rest on.
MicroQrSettings Settings(int16_t code, std::string data) {
  MicroQrSettings s;
  s.codeType = code;
  s.data = std::move(data);
  return s;
}

TEST(MicroQrRenderer, DrawsTheMatrixAsRunsInItsExtent) {
  for (const int16_t code : {kMicroQrCode, kRmqrCode}) {
    Rendered r;
    Render(r, Settings(code, "MICRO 2026"));
    ASSERT_EQ(r.drawn, 1) << r.target.refusal.detail;
    MicroMatrix m;
    if (code == kMicroQrCode) {
      // The encoder is asked directly for the symbol that the default settings should give, level
      // M with the rest automatic. The last value means different things: a mask here, where -1 is
      // automatic, and a height for rMQR, where 0 is any.
      m = EncodeMicroQr("MICRO 2026", {QrLevel::kM, 0, -1}).symbol->matrix;
    } else {
      m = EncodeRmqr("MICRO 2026", {QrLevel::kM, 0, 0}).symbol->matrix;
    }
    EXPECT_EQ(r.target.width, 5 * m.width);
    EXPECT_EQ(r.target.height, 5 * m.height);
    // Every fill is one run of dark modules of one row, and together they
    // are the dark modules.
    std::vector<uint8_t> painted(m.dark.size(), 0);
    for (const auto& f : r.surface.fills) {
      // Takes the origin off and divides by the module size: a fill at y = 35 lies in row (35 -
      // 20) / 5 = 3.
      const int row = static_cast<int>((f.y - 20) / 5);
      const int col = static_cast<int>((f.x - 10) / 5);
      EXPECT_FLOAT_EQ(f.height, 5);
      // Counting instead of marking lets the comparison below also catch a module painted twice,
      // which would hold 2 where the matrix has 1.
      for (int c = col; c < col + static_cast<int>(f.width / 5); ++c) ++painted[m.At(row, c)];
      // A dark module to the left of a run's start would mean that one run was drawn in two
      // pieces, which can leave a hairline between them when scaled.
      EXPECT_FALSE(col > 0 && m.Dark(row, col - 1)) << "a run split at " << row << " " << col;
    }
    EXPECT_EQ(painted, m.dark);
    EXPECT_TRUE(r.surface.texts.empty());
  }
}

TEST(MicroQrRenderer, ReportsTheVersionAndLevelChosen) {
  struct Case {
    int16_t code;
    const char* data;
    int level;
    // 1 to 4 stand for M1 to M4, and for rMQR 1 to 32 count the sizes by height and then width; 0
    // is automatic.
    int version;
    int height;
    const char* name;
    // D stands for M1, which only detects errors.
    char letter;
  };
  // The same five digits give M1 at L but M2 at M, as M1 has no level M. Size 16 is R11x139: five
  // sizes of height 7, five of height 9, then the sixth of height 11.
  const Case cases[] = {
      {kMicroQrCode, "12345", kQrLevelL, 0, 0, "M1", 'D'},
      {kMicroQrCode, "12345", kQrLevelM, 0, 0, "M2-M", 'M'},
      {kMicroQrCode, "12345", kQrLevelL, 3, 0, "M3-L", 'L'},
      {kMicroQrCode, "hello", kQrLevelQ, 0, 0, "M4-Q", 'Q'},
      // R11x27 (297 modules) is smaller than R7x43 (301).
      {kRmqrCode, "12345", kQrLevelM, 0, 0, "R11x27-M", 'M'},
      {kRmqrCode, "12345", kQrLevelM, 0, 7, "R7x43-M", 'M'},
      {kRmqrCode, "12345", kQrLevelH, 0, 17, "R17x43-H", 'H'},
      {kRmqrCode, "12345", kQrLevelM, 16, 0, "R11x139-M", 'M'},
  };
  for (const Case& c : cases) {
    MicroQrSettings s = Settings(c.code, c.data);
    s.eccLevel = c.level;
    s.version = c.version;
    s.rmqrHeight = c.height;
    Rendered r;
    Render(r, s);
    ASSERT_EQ(r.drawn, 1) << c.name << ": " << r.target.refusal.detail;
    EXPECT_EQ(r.choice.name, c.name);
    EXPECT_EQ(r.choice.level, c.letter) << c.name;
  }
}

TEST(MicroQrRenderer, QuietZoneIsTwoModules) {
  for (const int16_t code : {kMicroQrCode, kRmqrCode}) {
    Rendered r;
    Render(r, Settings(code, "QUIET"), true);
    ASSERT_EQ(r.drawn, 1);
    // Two modules of five units each.
    EXPECT_FLOAT_EQ(r.target.quiet.left, 10);
    EXPECT_FLOAT_EQ(r.target.quiet.right, 10);
    EXPECT_FLOAT_EQ(r.target.quiet.top, 10);
    EXPECT_FLOAT_EQ(r.target.quiet.bottom, 10);
    // Without the flag the zone must be 0, even though the run before asked for one.
    Render(r, Settings(code, "QUIET"), false);
    EXPECT_FLOAT_EQ(r.target.quiet.left, 0);
  }
}

TEST(MicroQrRenderer, TextGoesOneModuleBelow) {
  MicroQrSettings s = Settings(kRmqrCode, "R7 TEXT");
  // Text is off by default, which the test of the runs relies on when it expects none.
  s.showText = 1;
  Rendered r;
  Render(r, s);
  ASSERT_EQ(r.drawn, 1);
  // An assertion that stops the test, since the lines below index the first text.
  ASSERT_EQ(r.surface.texts.size(), 1u);
  EXPECT_EQ(r.surface.texts[0].text, u"R7 TEXT");
  EXPECT_GE(r.surface.texts[0].layout.y, 20 + 5 * 7 + 5);
  EXPECT_GT(r.target.height, 5 * 7 + 5);
}

// The record's code picks the kind; RenderSymbol hands the code it
// dispatches on.
TEST(MicroQrRenderer, DispatchPicksTheKindByCode) {
  const MicroQrSettings record = Settings(kMicroQrCode, "12345");
  for (const int16_t code : {kMicroQrCode, kRmqrCode}) {
    RecordingSurface surface(254);
    RenderTarget target;
    target.graphics = &surface;
    target.dpi = 254;
    SymbolSettings settings;
    settings.codeType = code;
    settings.microQr = &record;
    ASSERT_EQ(RenderSymbol(target, settings), 1) << code;
    // At the default level M the digits take M2, 13 modules high, or R11x27, 11 high. Had the
    // record's own code been followed, the second pass would give 13 too.
    EXPECT_EQ(target.height, code == kMicroQrCode ? 5 * 13 : 5 * 11);
    EXPECT_EQ(FindSymbology(code)->family, SymbolFamily::kMicroQr);
  }
  // This target has no surface either, so the detail also shows that missing settings are reported
  // before a missing surface.
  RenderTarget target;
  SymbolSettings none;
  none.codeType = kRmqrCode;
  EXPECT_EQ(RenderSymbol(target, none), 0);
  EXPECT_EQ(target.refusal.detail, "there are no rMQR settings");
}

TEST(MicroQrRenderer, RefusesWithTheRule) {
  struct Case {
    int16_t code;
    std::string data;
    int level;
    int version;
    // -1 is automatic; Micro QR has the masks 0 to 3.
    int mask;
    int height;
    Refusal kind;
    // Compared as a whole, not as a part, so any change of wording in the renderer or the encoders
    // has to be made here too.
    const char* detail;
  };
  const std::string lower = "abcdefghijklmnop";  // 16 bytes, one more than M4-L holds
  // Too much data is worded in three ways. If a larger symbol at the level would do, it is named:
  // 13 digits take 3 + 4 + 44 = 51 bits, more than the 48 of R7x43-M, so R11x27 is needed. If none
  // would, the text says so and adds the largest symbol's capacity, unless that was the one asked
  // for. With an automatic size it gives the limit of the largest allowed, which for height 7 at H
  // is R7x139-H.
  const Case cases[] = {
      {kMicroQrCode, "", kQrLevelL, 0, -1, 0, Refusal::kNoData, ""},
      {kMicroQrCode, "1", kQrLevelH, 0, -1, 0, Refusal::kInvalidData,
       "the Micro QR error-correction level is L, M or Q"},
      {kMicroQrCode, "1", 7, 0, -1, 0, Refusal::kInvalidData,
       "the Micro QR error-correction level is L, M or Q"},
      {kMicroQrCode, "1", kQrLevelL, 5, -1, 0, Refusal::kInvalidData,
       "the Micro QR version is M1 to M4, or automatic"},
      {kMicroQrCode, "1", kQrLevelL, 0, 4, 0, Refusal::kInvalidData,
       "the Micro QR mask is 0 to 3, or automatic"},
      {kMicroQrCode, "1", kQrLevelM, 1, -1, 0, Refusal::kInvalidData,
       "M1 has level L (error detection only)"},
      {kMicroQrCode, "1", kQrLevelQ, 3, -1, 0, Refusal::kInvalidData, "M3 has level L and M"},
      {kMicroQrCode, lower, kQrLevelL, 0, -1, 0, Refusal::kTooMuchData,
       "Micro QR takes at most what M4-L holds 35 digits, 21 alphanumeric characters or 15 "
       "bytes"},
      {kMicroQrCode, "12345678901", kQrLevelL, 2, -1, 0, Refusal::kTooMuchData,
       "M2-L holds 10 digits or 6 alphanumeric characters; this data needs M3-L"},
      {kMicroQrCode, "a", kQrLevelL, 2, -1, 0, Refusal::kTooMuchData,
       "M2-L holds 10 digits or 6 alphanumeric characters; this data needs M3-L"},
      {kMicroQrCode, "A", kQrLevelL, 1, -1, 0, Refusal::kTooMuchData,
       "M1 holds 5 digits; this data needs M2-L"},
      {kMicroQrCode, lower, kQrLevelQ, 4, -1, 0, Refusal::kTooMuchData,
       "M4-Q holds 21 digits, 13 alphanumeric characters or 9 bytes; no Micro QR at this level "
       "holds it"},
      {kMicroQrCode, lower, kQrLevelL, 3, -1, 0, Refusal::kTooMuchData,
       "M3-L holds 23 digits, 14 alphanumeric characters or 9 bytes; no Micro QR at this level "
       "holds it (M4-L holds 35 digits, 21 alphanumeric characters or 15 bytes)"},
      {kRmqrCode, std::string(151, 'a'), kQrLevelM, 5, -1, 0, Refusal::kTooMuchData,
       "R7x139-M holds 102 digits, 62 alphanumeric characters or 42 bytes; no rMQR at this level "
       "holds it (R17x139-M holds 361 digits, 219 alphanumeric characters or 150 bytes)"},
      {kRmqrCode, "1", kQrLevelL, 0, -1, 0, Refusal::kInvalidData,
       "the rMQR error-correction level is M or H"},
      {kRmqrCode, "1", kQrLevelM, 33, -1, 0, Refusal::kInvalidData,
       "the rMQR size is R7x43 to R17x139 (1 to 32), or automatic"},
      {kRmqrCode, "1", kQrLevelM, 0, -1, 8, Refusal::kInvalidData,
       "the rMQR height is 7, 9, 11, 13, 15 or 17, or any"},
      {kRmqrCode, "1", kQrLevelM, 1, -1, 9, Refusal::kInvalidData,
       "R7x43 is 7 modules high, not 9"},
      {kRmqrCode, std::string(151, 'a'), kQrLevelM, 0, -1, 0, Refusal::kTooMuchData,
       "rMQR takes at most what R17x139-M holds 361 digits, 219 alphanumeric characters or 150 "
       "bytes"},
      {kRmqrCode, std::string(47, 'a'), kQrLevelH, 0, -1, 7, Refusal::kTooMuchData,
       "rMQR takes at most what R7x139-H holds 54 digits, 33 alphanumeric characters or 22 "
       "bytes"},
      {kRmqrCode, std::string(800, '1'), kQrLevelM, 0, -1, 0, Refusal::kTooMuchData,
       "rMQR takes at most what R17x139-M holds 361 digits, 219 alphanumeric characters or 150 "
       "bytes"},
      {kRmqrCode, "1234567890123", kQrLevelM, 1, -1, 0, Refusal::kTooMuchData,
       "R7x43-M holds 12 digits, 7 alphanumeric characters or 5 bytes; this data needs R11x27"},
  };
  for (const Case& c : cases) {
    MicroQrSettings s = Settings(c.code, c.data);
    s.eccLevel = c.level;
    s.version = c.version;
    s.mask = c.mask;
    s.rmqrHeight = c.height;
    Rendered r;
    Render(r, s);
    EXPECT_EQ(r.drawn, 0) << c.detail;
    EXPECT_EQ(r.target.refusal.kind, c.kind) << c.detail;
    EXPECT_EQ(r.target.refusal.detail, c.detail);
    // The values Render put in: a caller's extent survives a refusal, and no fill may come before
    // the check that refuses.
    EXPECT_EQ(r.target.width, -7);
    EXPECT_EQ(r.target.height, -9);
    EXPECT_TRUE(r.surface.fills.empty());
  }
}

TEST(MicroQrRenderer, RefusesWithoutSurfaceModuleOrKind) {
  MicroQrSettings s = Settings(kMicroQrCode, "1");
  RenderTarget target;
  target.dpi = 300;
  // The choice pointer may be left out, as it is here.
  EXPECT_EQ(RenderMicroQr(target, s), 0);
  EXPECT_EQ(target.refusal.detail, "there is no surface to draw on");
  Rendered r;
  s.moduleSize = 0;
  Render(r, s);
  EXPECT_EQ(r.target.refusal.kind, Refusal::kModuleSize);
  // A new record also brings back the default module size, so the zero set above cannot be the
  // reason for this refusal.
  s = Settings(kQrCode, "1");
  Render(r, s);
  EXPECT_EQ(r.target.refusal.detail, "the code is neither Micro QR nor rMQR");
}

}  // namespace
}  // namespace qm
