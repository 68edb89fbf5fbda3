// SPDX-License-Identifier: Apache-2.0
// The fewest-codewords compaction against an exhaustive search, read back
// by zxing-cpp; the automatic level by data codewords; the columns and
// aspect choices and their refusals; the report of what was drawn.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/settings.h"
#include "output/gray_raster.h"
#include "pdf417/compaction.h"
#include "pdf417/layout.h"
#include "pdf417/pdf417_renderer.h"
#include "tests/support/decoders.h"
#include "tests/support/wasm_reader.h"

namespace qm {
namespace {

// Bytes stored as typed (a tilde must be doubled by the caller).
Pdf417Settings Settings(const std::string& bytes, bool smallest = true) {
  LinearSettings l{};
  Pdf417Settings p{};
  DataMatrixSettings d{};
  QrCodeSettings q{};
  SetDefaultSettings(l, p, d, q);
  p.data.assign(bytes.begin(), bytes.end());
  p.data.resize(bytes.size() + 5, 0);
  p.dataLength = static_cast<int32_t>(bytes.size());
  p.smallest = smallest ? 1 : 0;
  p.moduleWidth = 25;  // three pixels a module at 300 dpi
  return p;
}

struct Drawn {
  bool drawn = false;
  GrayRaster raster;
  SymbolReport report;
  RefusalReason refusal;
};

Drawn Draw(const Pdf417Settings& settings) {
  Drawn out;
  std::string error;
  const RasterOutcome outcome = RenderSymbolRaster(
      300, 0,
      [&](RenderTarget& target) {
        const int drawn = RenderPdf417(target, settings);
        out.report = target.report;
        return drawn;
      },
      out.raster, out.refusal, error);
  out.drawn = outcome == RasterOutcome::kDrawn;
  return out;
}

std::string Zxing(const GrayRaster& raster) {
  QImage image(raster.width, raster.height, QImage::Format_Grayscale8);
  for (int y = 0; y < raster.height; ++y) {
    std::copy(raster.Row(y), raster.Row(y) + raster.width, image.scanLine(y));
  }
  auto decoded = test::DecodeZxing(image, ZXing::BarcodeFormat::PDF417);
  return decoded ? decoded->bytes : "<unread by zxing-cpp>";
}

// An independent count: every byte given one way of being written (a
// latched text sub-mode, a shift, the byte shift, byte or numeric
// compaction), the switches between them priced as a writer makes them.
// The byte shift resumes the sub-mode in force before it, so it comes in
// four kinds: latched first to A, L, M or P (the latch may take the pad's
// place).
int Exhaustive(const std::string& data) {
  enum Way { kA, kL, kM, kP, kPs, kAs, kShiftA, kShiftP = kShiftA + 3, kByte, kNum, kWays };
  // Values of a latch between text sub-modes A, L, M, P.
  const int latch[4][4] = {{0, 1, 1, 2}, {2, 0, 1, 2}, {1, 1, 0, 1}, {1, 2, 2, 0}};
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
  const std::string lower = "abcdefghijklmnopqrstuvwxyz ";
  const std::string mixed = "0123456789&\r\t,:#-.$/+%*=^ ";
  const std::string punct = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";
  auto in = [](const std::string& set, char c) { return set.find(c) != std::string::npos; };
  const size_t n = data.size();
  std::vector<int> way(n, 0);
  int best = 1 << 30;
  for (;;) {
    // Half codewords: a text value is one, every other codeword two.
    int units = 0;
    int mode = 0;  // 0 text, 1 byte, 2 numeric
    int sub = 0;
    int parity = 0;
    int run = 0;  // bytes or digits of the open byte or numeric run
    bool valid = true;
    auto closeRun = [&]() {
      if (mode == 1) units += 2 * (5 * (run / 6) + run % 6);
      if (mode == 2) units += 2 * (15 * (run / 44) + (run % 44 ? (run % 44) / 3 + 1 : 0));
      run = 0;
    };
    auto toText = [&]() {
      if (mode == 0) return;
      closeRun();
      units += 2;  // 900
      mode = 0;
      sub = 0;
      parity = 0;
    };
    auto leaveText = [&]() {
      if (mode != 0) return;
      units += parity;
      parity = 0;
    };
    for (size_t i = 0; i < n && valid; ++i) {
      const char c = data[i];
      const int w = way[i];
      if (w <= kP) {
        const std::string* set[] = {&upper, &lower, &mixed, &punct};
        if (!in(*set[w], c)) valid = false;
        toText();
        units += latch[sub][w] + 1;
        parity = (parity + latch[sub][w] + 1) % 2;
        sub = w;
      } else if (w == kPs || w == kAs) {
        if (!in(w == kPs ? punct : upper, c) || c == ' ' || (w == kAs && sub != 1) ||
            (w == kPs && sub == 3))
          valid = false;
        toText();
        units += 2;
      } else if (w >= kShiftA && w <= kShiftP) {
        toText();
        units += latch[sub][w - kShiftA];
        parity = (parity + latch[sub][w - kShiftA]) % 2;
        sub = w - kShiftA;
        if (sub == 3 && parity == 1) sub = 0;  // the pad latches back to Alpha
        leaveText();
        units += 4;
      } else {
        if (w == kNum && (c < '0' || c > '9')) valid = false;
        const int want = w == kByte ? 1 : 2;
        if (mode != want) {
          leaveText();
          closeRun();
          units += 2;
          mode = want;
        }
        ++run;
      }
    }
    if (mode == 0) {
      units += parity;
    } else {
      closeRun();
    }
    if (valid) best = std::min(best, (units + 1) / 2);
    size_t k = 0;
    while (k < n && ++way[k] == kWays) way[k++] = 0;
    if (k == n) break;
  }
  return best;
}

TEST(Pdf417Smallest, EqualsAnExhaustiveSearchOverShortInputs) {
  const std::string alphabet = std::string("Aa1;.\xE9 ", 7);
  int checked = 0;
  for (size_t length = 1; length <= 4; ++length) {
    std::vector<size_t> digit(length, 0);
    for (;;) {
      std::string s;
      for (size_t d : digit) s.push_back(alphabet[d]);
      ASSERT_EQ(static_cast<int>(CompactSmallest(s).size()), Exhaustive(s)) << s;
      ++checked;
      size_t k = 0;
      while (k < length && ++digit[k] == alphabet.size()) digit[k++] = 0;
      if (k == length) break;
    }
  }
  std::mt19937 random(4177);
  const std::string pool = "AAbbbc0123456789;:.\n@\x80";
  for (int i = 0; i < 40; ++i) {
    std::string s;
    for (int j = 0; j < 5; ++j) s.push_back(pool[random() % pool.size()]);
    ASSERT_EQ(static_cast<int>(CompactSmallest(s).size()), Exhaustive(s)) << s;
    ++checked;
  }
  EXPECT_EQ(checked, 7 + 49 + 343 + 2401 + 40);
}

// Hand-derived: Alpha is in force at the start, so "PDF" needs no latch: P
// D F = 15 3 5, latch to Mixed 28, then 4 1 7 and the pad 29: 30 x 15 + 3
// = 453, 30 x 5 + 28 = 178, 30 x 4 + 1 = 121, 30 x 7 + 29 = 239. "ab;c"
// latches to Lower (27), a b = 0 1, shifts to Punctuation for ";" (29, 0),
// c = 2: 27 0 | 1 29 | 0 2 = 810, 59, 2. Of twelve digits the first
// shares a codeword with the latch to Mixed (28 1 = 841) and the other
// eleven take 902 and 11 / 3 + 1 = 4: six, where all twelve in numeric
// compaction take six too and in Mixed seven.
TEST(Pdf417Smallest, WritesTheHandDerivedCodewords) {
  EXPECT_EQ(CompactSmallest("PDF417"), (std::vector<int32_t>{453, 178, 121, 239}));
  EXPECT_EQ(CompactSmallest("ab;c"), (std::vector<int32_t>{810, 59, 2}));
  const std::vector<int32_t> digits = CompactSmallest("123456789012");
  ASSERT_EQ(digits.size(), 6u);
  EXPECT_EQ(digits[0], 841);
  EXPECT_EQ(digits[1], 902);
  // A latch before the byte shift holds for the text after it: A = 0 and
  // the latch to Lower 27 fill one codeword, 913 and the byte, then a a =
  // 0 0.
  EXPECT_EQ(CompactSmallest("A\xE9"
                            "aa"),
            (std::vector<int32_t>{27, 913, 0xE9, 0}));
  // A single byte in text: the byte shift, 913 and the byte.
  EXPECT_EQ(CompactSmallest("AB\xE9"), (std::vector<int32_t>{1, 913, 0xE9}));
}

constexpr size_t kHandMade = 14;

// kHandMade inputs chosen for their modes, then random ones.
std::vector<std::string> Inputs() {
  std::vector<std::string> out = {
      "PDF417",
      "Hello, World! Quellmark; (text) {all} @sub-modes #1 & 'quotes' \"too\"\tTAB|x^2",
      "lower then UPPER then lower A b C d",
      "abc\xE9"
      "def\xE9\xE8ghi",
      "ORDER 12345678901234567890 SHIPPED\r\n",
      std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", 12),
      "a;b;c;d;e;f;g;h;;;;;;;i",
      "1234567890123456789012345678901234567890123456789",
      "@@@@!!!!mixed+++###===...",
      std::string(300, '\xC4') + "tail",
      // The sub-mode latched before a byte shift goes on after it, also
      // Punctuation (an even count before the shift) and Alpha (after the
      // pad latched Punctuation back).
      "A\xE9"
      "aaaa",
      "MIXED 12\xE9"
      "34+56",
      ";;;;\xE9;;;;",
      ";;;\xE9"
      "ABC;;;",
  };
  std::mt19937 random(1509);
  const std::string pool = "AAAAbbbbcc0123456789 ;:.,@!\n\t\x80\xE9";
  for (int i = 0; i < 20; ++i) {
    std::string s;
    const int length = 5 + static_cast<int>(random() % 200);
    for (int j = 0; j < length; ++j) s.push_back(pool[random() % pool.size()]);
    out.push_back(s);
  }
  return out;
}

TEST(Pdf417Smallest, RoundTripsAndNeverTakesMoreThanTheDefault) {
  ASSERT_TRUE(test::WasmReaderAvailable());
  const std::vector<std::string> inputs = Inputs();
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string& input = inputs[i];
    SCOPED_TRACE(input);
    Pdf417Settings settings = Settings(input);
    Drawn d = Draw(settings);
    ASSERT_TRUE(d.drawn) << d.refusal.detail;
    EXPECT_EQ(Zxing(d.raster), input);
    // The newer reader as a second opinion on the hand-made ones (the
    // shifts, latches and their order), one run of node each; its output
    // is read as JSON objects cut at braces, so data with braces or quotes
    // is left to the first reader.
    if (i < kHandMade && input.find_first_of("{}\"") == std::string::npos) {
      auto newer = test::DecodeWasmOne(d.raster.pixels, d.raster.width, d.raster.height, "PDF417");
      ASSERT_TRUE(newer.has_value());
      EXPECT_EQ(newer->bytes, input);
    }
    Drawn old = Draw(Settings(input, false));
    ASSERT_TRUE(old.drawn);
    EXPECT_LE(d.report.dataCodewords, old.report.dataCodewords);
  }
}

// Slots (descriptor included) from capitals: the default writes 900 and
// two capitals a codeword.
std::string CapitalsFor(int count) { return std::string(2 * (count - 2), 'Q'); }

TEST(Pdf417Smallest, AutomaticLevelFollowsTheDataCodewords) {
  struct Case {
    int slotCount;
    int level;
  };
  // The recommended minimum up to 863, then the highest level that fits
  // the 925 codewords beside the data: 861 + 64, 863 + 32, 900 + 16. The
  // old choice by typed length gave 2 for 46 to 58 codewords of bytes,
  // and 0 from 1726 characters on (865 slots).
  const Case cases[] = {{10, 2},  {40, 2},  {41, 3},  {160, 3}, {161, 4}, {320, 4},
                        {321, 5}, {861, 5}, {863, 4}, {865, 4}, {900, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slotCount);
    Drawn d = Draw(Settings(CapitalsFor(c.slotCount), false));
    ASSERT_TRUE(d.drawn) << d.refusal.detail;
    EXPECT_EQ(d.report.dataCodewords, c.slotCount);
    EXPECT_EQ(d.report.eccLevel, c.level);
  }
  // 60 bytes of byte compaction: 1 + 1 + 50 = 52 slots from 60 characters.
  Drawn bytes = Draw(Settings(std::string(60, '\xE9'), false));
  ASSERT_TRUE(bytes.drawn);
  EXPECT_EQ(bytes.report.dataCodewords, 52);
  EXPECT_EQ(bytes.report.eccLevel, 3);
}

TEST(Pdf417Smallest, ColumnsAndAspectAreDrawnAsAsked) {
  // "PDF417" by default: descriptor, 900 and four codewords, level 2 (8):
  // 14 codewords.
  struct Case {
    int32_t rows, columns;
    float aspect;
    int expectRows, expectColumns;
  };
  const Case cases[] = {
      {-1, 5, 0, 3, 5},   // three rows at least
      {-1, 1, 0, 14, 1},  // one column
      {7, 2, 0, 7, 2},    // exactly full
      // rows x 3 / (17 columns + 69): 1 column 14 rows is 42 / 86 = 0.488.
      {-1, 0, 0.5f, 14, 1},
      // 4 columns 4 rows: 12 / 137 = 0.0876, nearest 0.1 (3 columns 5 rows
      // give 0.125, 5 columns 3 rows 0.058).
      {-1, 0, 0.1f, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " " + std::to_string(c.columns) + " " +
                 std::to_string(c.aspect));
    Pdf417Settings settings = Settings("PDF417", false);
    settings.rows = c.rows;
    settings.columns = c.columns;
    settings.aspect = c.aspect;
    Drawn d = Draw(settings);
    ASSERT_TRUE(d.drawn) << d.refusal.detail;
    EXPECT_EQ(d.report.rows, c.expectRows);
    EXPECT_EQ(d.report.columns, c.expectColumns);
    EXPECT_EQ(d.report.eccLevel, 2);
    EXPECT_EQ(Zxing(d.raster), "PDF417");
  }
}

TEST(Pdf417Smallest, RefusesACombinationThatCannotHoldTheData) {
  struct Case {
    int32_t rows, columns, level;
    Refusal kind;
    std::string detail;
  };
  const std::string data = CapitalsFor(100);  // 100 slots
  const Case cases[] = {
      {3, 30, -1, Refusal::kTooMuchData,
       "with 3 rows and 30 columns a PDF417 symbol holds 88 data codewords at level 0; the "
       "data needs 100"},
      {-1, 1, 2, Refusal::kTooMuchData,
       "with 1 column a PDF417 symbol holds 82 data codewords at level 2; the data needs 100"},
      {-1, 31, -1, Refusal::kInvalidData, "PDF417 has 1 to 30 data columns, or 0 for automatic"},
  };
  for (const Case& c : cases) {
    Pdf417Settings settings = Settings(data, false);
    settings.rows = c.rows;
    settings.columns = c.columns;
    settings.eccLevel = c.level;
    Drawn d = Draw(settings);
    EXPECT_FALSE(d.drawn);
    EXPECT_EQ(d.refusal.kind, c.kind);
    EXPECT_EQ(d.refusal.detail, c.detail);
  }
  // The automatic level gives way where the grid holds no more: 10 rows of
  // 11 columns hold 100 slots only at level 2 (8), below the recommended 3.
  Pdf417Settings settings = Settings(data, false);
  settings.rows = 10;
  settings.columns = 11;
  Drawn d = Draw(settings);
  ASSERT_TRUE(d.drawn) << d.refusal.detail;
  EXPECT_EQ(d.report.eccLevel, 2);
  EXPECT_EQ(Zxing(d.raster), data);
}

}  // namespace
}  // namespace qm
