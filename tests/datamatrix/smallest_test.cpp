// SPDX-License-Identifier: Apache-2.0
// The fewest-codewords encodation, the rectangular and DMRE sizes, the size
// choice and the legacy 144 x 144 order: exact codewords of hand-derived
// cases, a brute-force minimum, and round trips read by libdmtx, zxing-cpp
// and the newer zxing-cpp reader.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "datamatrix/datamatrix_renderer.h"
#include "datamatrix/encodation.h"
#include "datamatrix/minimal_encodation.h"
#include "datamatrix/size_table.h"
#include "output/gray_raster.h"
#include "tests/support/decoders.h"
#include "tests/support/wasm_reader.h"

namespace qm {
namespace {

// The record of one symbol: `bytes` stored as typed, so a tilde must be
// doubled by the caller.
DataMatrixSettings Settings(const std::string& bytes) {
  LinearSettings l{};
  Pdf417Settings p{};
  DataMatrixSettings d{};
  QrCodeSettings q{};
  SetDefaultSettings(l, p, d, q);
  d.data.assign(bytes.begin(), bytes.end());
  d.data.resize(bytes.size() + 5, 0);
  d.dataLength = static_cast<int32_t>(bytes.size());
  d.smallest = 1;
  d.moduleSize = 34;  // four pixels a module at 300 dpi
  return d;
}

struct Drawn {
  bool drawn = false;
  GrayRaster raster;
  SymbolReport report;
  RefusalReason refusal;
};

Drawn Draw(const DataMatrixSettings& settings) {
  Drawn out;
  std::string error;
  SymbolReport report;
  const RasterOutcome outcome = RenderSymbolRaster(
      300, 0,
      [&](RenderTarget& target) {
        const int drawn = RenderDataMatrix(target, settings);
        report = target.report;
        return drawn;
      },
      out.raster, out.refusal, error);
  out.drawn = outcome == RasterOutcome::kDrawn;
  out.report = report;
  return out;
}

QImage ToImage(const GrayRaster& raster) {
  QImage image(raster.width, raster.height, QImage::Format_Grayscale8);
  for (int y = 0; y < raster.height; ++y) {
    std::copy(raster.Row(y), raster.Row(y) + raster.width, image.scanLine(y));
  }
  return image;
}

std::string Zxing(const GrayRaster& raster) {
  auto decoded = test::DecodeZxing(ToImage(raster), ZXing::BarcodeFormat::DataMatrix);
  return decoded ? decoded->bytes : "<unread by zxing-cpp>";
}
std::string Dmtx(const GrayRaster& raster) {
  auto decoded = test::DecodeDmtx(ToImage(raster));
  return decoded ? decoded->bytes : "<unread by libdmtx>";
}

MinimalPlan Plan(const std::string& bytes, bool gs1 = false) {
  std::optional<MinimalPlan> plan = PlanMinimalEncodation(bytes, gs1);
  EXPECT_TRUE(plan.has_value());
  return plan ? *plan : MinimalPlan{};
}

std::vector<uint8_t> Emit(const std::string& bytes, int32_t capacity) {
  std::optional<std::vector<uint8_t>> codewords = EmitMinimal(Plan(bytes), capacity);
  return codewords ? *codewords : std::vector<uint8_t>{};
}

std::string Latin1(int n, int from = 0xC0) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(from + i % 60));
  return s;
}

// Hand-derived codewords (C40 and X12 pack 1600 a + 40 b + c + 1 into two
// codewords; EDIFACT packs four six-bit values into three).
TEST(DataMatrixSmallest, WritesTheHandDerivedCodewords) {
  struct Case {
    const char* what;
    std::string data;
    int32_t capacity;
    std::vector<uint8_t> codewords;
  };
  const Case cases[] = {
      // 'A' is 65 + 1; "12" is 130 + 12, "34" is 130 + 34: 10 x 10 holds it.
      {"ASCII digit pairs", "A1234", 3, {66, 142, 164}},
      // Latch 230; A B C = 14 15 16: 22400 + 600 + 16 + 1 = 23017 = 89 * 256
      // + 233; D E F 27940 = 109, 36; G H I 32863 = 128, 95; "12" is one
      // ASCII codeword, 142, which the one codeword left of 14 x 14 takes
      // without an unlatch.
      {"C40, the last one ASCII", "ABCDEFGHI12", 8, {230, 89, 233, 109, 36, 128, 95, 142}},
      // With room the unlatch 254 comes first.
      {"C40, unlatch with room", "ABCDEFGHI12", 12, {230, 89, 233, 109, 36, 128, 95, 254, 142}},
      // Ten letters: 'A' in ASCII (66), then B C D = 15 16 17: 24658 = 96,
      // 82; E F G 29581 = 115, 141; H I J 34504 = 134, 200; as few as C40
      // first with J in ASCII, and found first.
      {"ASCII, then C40 to the end", "ABCDEFGHIJ", 8, {66, 230, 96, 82, 115, 141, 134, 200}},
      // Latch 238; A B * = 14 15 1: 23002 = 89, 218; C D > = 16 17 2: 26283 =
      // 102, 171; E F * = 18 19 1: 29562 = 115, 122; G H > = 20 21 2: 32843 =
      // 128, 75; then the unlatch, since 16 x 16 has room.
      {"X12", "AB*CD>EF*GH>", 12, {238, 89, 218, 102, 171, 115, 122, 128, 75, 254}},
      // Latch 240; A . B . = 1 46 2 46: 000001 101110 000010 101110 = 6, 224,
      // 174; C . D . = 3 46 4 46: 000011 101110 000100 101110 = 14, 225, 46;
      // E . F . = 5 46 6 46: 22, 225, 174 ... and with two codewords left at the
      // group's start no unlatch.
      {"EDIFACT", "A.B.C.D.E.F.", 12, {240, 6, 224, 174, 14, 225, 46, 22, 225, 174}},
      // "he" in ASCII (105, 102) as cheap as in Text, then latch 239; l l o
      // = 25 25 28: 40000 + 1000 + 28 + 1 = 41029 = 160, 69; space w o = 3
      // 36 28: 4800 + 1440 + 29 = 6269 = 24, 125; r l d = 31 25 17: 49600 +
      // 1000 + 18 = 50618 = 197, 186; then the unlatch.
      {"ASCII, then Text", "hello world", 12, {105, 102, 239, 160, 69, 24, 125, 197, 186, 254}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Emit(c.data, c.capacity), c.codewords);
    // Drawn at the size of that capacity, both readers agree (the unlatch
    // left out where the symbol ends or two codewords remain).
    DataMatrixSettings settings = Settings(c.data);
    settings.sizeChoice = kDataMatrixFixedSize;
    for (const DataMatrixSymbolSize& size : DataMatrixSizeTable()) {
      if (size.dataCapacity == c.capacity)
        settings.fixedRows = settings.fixedColumns = size.symbolRows;
    }
    Drawn d = Draw(settings);
    ASSERT_TRUE(d.drawn) << d.refusal.detail;
    EXPECT_EQ(Zxing(d.raster), c.data);
    EXPECT_EQ(Dmtx(d.raster), c.data);
  }
  // Base 256: latch 231, then the length 20 randomised at position 2 by
  // (149 * 2) mod 255 + 1 = 44 to 64; 22 codewords fill 20 x 20.
  const std::vector<uint8_t> field = Emit(Latin1(20), 22);
  ASSERT_EQ(field.size(), 22u);
  EXPECT_EQ(field[0], 231);
  EXPECT_EQ(field[1], 64);
  // 300 bytes: the length in two codewords, 300 / 250 + 249 = 250 and 300
  // mod 250 = 50, randomised at positions 2 (+44: 294 - 256 = 38) and 3
  // ((149 * 3) mod 255 + 1 = 193: 243).
  const std::vector<uint8_t> longField = Emit(Latin1(300), 368);
  ASSERT_EQ(longField.size(), 303u);
  EXPECT_EQ(longField[0], 231);
  EXPECT_EQ(longField[1], 38);
  EXPECT_EQ(longField[2], 243);
}

// The sizes the run rule missed, now the smallest that hold the data.
TEST(DataMatrixSmallest, ReachesTheSmallerSymbols) {
  struct Case {
    std::string data;
    int rows;
    int codewords;
  };
  const Case cases[] = {
      {"A1234", 10, 3},
      {Latin1(20), 20, 22},
      {"ABCDEFGHIJ", 14, 8},
      // 278 bytes: latch, two length bytes and the data are 281, one more
      // than 64 x 64 holds; the one length byte 0 ("to the end") fits it.
      {Latin1(278), 64, 280},
      // 1556 bytes: latch and the one length byte 0, running to the end.
      {Latin1(1556), 144, 1558},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Drawn d = Draw(Settings(c.data));
    ASSERT_TRUE(d.drawn) << d.refusal.detail;
    EXPECT_EQ(d.report.rows, c.rows);
    EXPECT_EQ(d.report.columns, c.rows);
    EXPECT_EQ(d.report.dataCodewords, c.codewords);
    EXPECT_EQ(Dmtx(d.raster), c.data);
    // zxing-cpp 1.4 reads 144 x 144 only in the legacy order.
    if (c.rows != 144) {
      EXPECT_EQ(Zxing(d.raster), c.data);
    }
  }
  Drawn over = Draw(Settings(Latin1(1557)));
  EXPECT_FALSE(over.drawn);
  EXPECT_EQ(over.refusal.kind, Refusal::kTooMuchData);
}

// An independent count: every assignment of a scheme to each byte, the
// runs priced by their own rules, the cheapest kept.
int BruteForce(const std::string& data) {
  const size_t n = data.size();
  auto byteAt = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
  auto values = [&](size_t i, char scheme) {
    uint8_t v[4];
    return scheme == 'X' ? 1 : SchemeValues(byteAt(i), scheme == 'T', v);
  };
  auto allowed = [&](uint8_t b, char scheme) {
    if (scheme == 'X')
      return b == 13 || b == '*' || b == '>' || b == ' ' || std::isdigit(b) ||
             (b >= 'A' && b <= 'Z');
    if (scheme == 'E') return b >= 32 && b <= 94;
    return true;
  };
  const std::string schemes = "ACTXEB";
  std::vector<int> pick(n, 0);
  int best = 1 << 30;
  for (;;) {
    bool valid = true;
    for (size_t i = 0; i < n && valid; ++i) valid = allowed(byteAt(i), schemes[pick[i]]);
    int total = 0;
    for (size_t i = 0; i < n && valid;) {
      const char scheme = schemes[pick[i]];
      size_t j = i;
      while (j < n && schemes[pick[j]] == scheme) ++j;
      const bool last = j == n;
      // A final ASCII run of one codeword needs no unlatch after a triple,
      // one of up to two none after an EDIFACT group.
      int tailAscii = -1;
      if (j < n && schemes[pick[j]] == 'A') {
        size_t k = j;
        while (k < n && schemes[pick[k]] == 'A') ++k;
        if (k == n) {
          tailAscii = 0;
          for (size_t m = j; m < n; ++m) {
            if (std::isdigit(byteAt(m)) && m + 1 < n && std::isdigit(byteAt(m + 1))) ++m;
            tailAscii += byteAt(m) >= 128 ? 2 : 1;
          }
        }
      }
      if (scheme == 'A') {
        for (size_t m = i; m < j; ++m) {
          if (std::isdigit(byteAt(m)) && m + 1 < j && std::isdigit(byteAt(m + 1))) ++m;
          total += byteAt(m) >= 128 ? 2 : 1;
        }
      } else if (scheme == 'B') {
        total += 1 + (j - i > 249 ? 2 : 1) + static_cast<int>(j - i);
      } else if (scheme == 'E') {
        const int v = static_cast<int>(j - i);
        const int groups = v / 4;
        const int over = v % 4;
        total += 1 + 3 * groups;
        if (last) {
          // One value and the unlatch take two codewords but need three of
          // room to be read as EDIFACT.
          total += over == 0 ? 0 : 3;
        } else {
          const bool free = over == 0 && tailAscii >= 0 && tailAscii <= 2;
          total += free ? 0 : (6 * (over + 1) + 7) / 8;
        }
      } else {
        int v = 0;
        for (size_t m = i; m < j; ++m) v += values(m, scheme);
        if (last) {
          if (v % 3 == 1 || (v % 3 == 2 && scheme == 'X')) valid = false;
          total += 1 + 2 * ((v + 2) / 3);
        } else {
          if (v % 3 != 0) valid = false;
          total += 1 + 2 * (v / 3) + (tailAscii == 1 ? 0 : 1);
        }
      }
      i = j;
    }
    if (valid) best = std::min(best, total);
    size_t k = 0;
    while (k < n && ++pick[k] == static_cast<int>(schemes.size())) pick[k++] = 0;
    if (k == n) break;
  }
  return best;
}

TEST(DataMatrixSmallest, EqualsTheBruteForceMinimum) {
  const std::string alphabet = std::string("Aa1.*\xE9 ");
  int checked = 0;
  for (size_t length = 1; length <= 4; ++length) {
    std::vector<size_t> digit(length, 0);
    for (;;) {
      std::string s;
      for (size_t d : digit) s.push_back(alphabet[d]);
      ASSERT_EQ(MinimalCodewords(Plan(s)), BruteForce(s)) << s;
      ++checked;
      size_t k = 0;
      while (k < length && ++digit[k] == alphabet.size()) digit[k++] = 0;
      if (k == length) break;
    }
  }
  // Longer ones drawn at random from classes that favour each scheme.
  std::mt19937 random(1618);
  const std::string pool = "AAAABBCDaabbc1234567..,*>\r \xC4";
  for (int i = 0; i < 60; ++i) {
    std::string s;
    const int length = 5 + static_cast<int>(random() % 3);
    for (int j = 0; j < length; ++j) s.push_back(pool[random() % pool.size()]);
    ASSERT_EQ(MinimalCodewords(Plan(s)), BruteForce(s)) << s;
    ++checked;
  }
  EXPECT_EQ(checked, 2800 + 60);
}

// Segments that favour one scheme each, so that the path enters and leaves
// every scheme; the tails are the end-of-data cases of each.
std::vector<std::string> Segments() {
  return {"ABCDEFGHIJKLMNOP",
          "abcdefghijklmnop",
          "AB*CD>EF*GH>IJ*KL>",
          "A.B,C-D/E:F;G=H?I.J,K-L",
          Latin1(9),
          "1234567890123456",
          "Hello, World!",
          std::string("\x01\x02\x7F"),
          "x"};
}

TEST(DataMatrixSmallest, EverySchemeAndSwitchRoundTrips) {
  std::vector<std::string> inputs;
  const std::vector<std::string> segments = Segments();
  // Each segment followed by each other: every pair of schemes in turn.
  for (const std::string& a : segments) {
    for (const std::string& b : segments) inputs.push_back(a + b);
  }
  // End-of-data cases: each scheme's segment cut one to four short.
  for (const std::string& a : segments) {
    for (size_t cut = 1; cut <= 4 && cut < a.size(); ++cut)
      inputs.push_back(a.substr(0, a.size() - cut));
  }
  // Base 256 over 249 bytes, in the middle and at the end.
  inputs.push_back("ABCDEFGH" + Latin1(300) + "abcdefgh");
  inputs.push_back("abcdefgh" + Latin1(260));
  std::set<std::string> entered;
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    std::string typed;
    for (char c : input) typed += c == '~' ? std::string("~~") : std::string(1, c);
    const std::string schemes = SchemesOf(Plan(input).padded);
    for (size_t i = 0; i + 1 < schemes.size(); ++i) entered.insert(schemes.substr(i, 2));
    // The smallest size and the next square one: the end without room and
    // with it.
    DataMatrixSettings settings = Settings(typed);
    for (int larger = 0; larger < 2; ++larger) {
      Drawn d = Draw(settings);
      ASSERT_TRUE(d.drawn) << d.refusal.detail;
      EXPECT_EQ(Zxing(d.raster), input) << schemes;
      EXPECT_EQ(Dmtx(d.raster), input) << schemes;
      const auto sizes = DataMatrixSizeTable();
      for (size_t k = 0; k + 1 < sizes.size(); ++k) {
        if (sizes[k].symbolRows == d.report.rows) {
          settings.sizeChoice = kDataMatrixFixedSize;
          settings.fixedRows = settings.fixedColumns = sizes[k + 1].symbolRows;
        }
      }
    }
  }
  for (const char* pair : {"AC", "CA", "AT", "TA", "AX", "XA", "AE", "EA", "AB", "BA"}) {
    EXPECT_TRUE(entered.count(pair)) << pair;
  }
}

// Exactly a size's capacity: digit pairs, one codeword each.
std::string DigitsFor(int capacity) {
  std::string s;
  for (int i = 0; i < capacity; ++i) s += std::to_string(10 + (7 * i) % 90);
  return s;
}

TEST(DataMatrixSmallest, EveryRectangularSizeFilledToCapacityReadsBack) {
  for (const DataMatrixSymbolSize& size : DataMatrixRectangularSizes()) {
    SCOPED_TRACE(std::to_string(size.symbolRows) + " x " + std::to_string(size.symbolColumns));
    // Both encodations: digit pairs take one codeword in each.
    for (int smallest : {1, 0}) {
      DataMatrixSettings settings = Settings(DigitsFor(size.dataCapacity));
      settings.smallest = smallest;
      settings.sizeChoice = kDataMatrixRectangular;
      Drawn d = Draw(settings);
      ASSERT_TRUE(d.drawn) << d.refusal.detail;
      EXPECT_EQ(d.report.rows, size.symbolRows);
      EXPECT_EQ(d.report.columns, size.symbolColumns);
      EXPECT_EQ(d.report.dataCodewords, size.dataCapacity);
      EXPECT_EQ(Zxing(d.raster), DigitsFor(size.dataCapacity));
      EXPECT_EQ(Dmtx(d.raster), DigitsFor(size.dataCapacity));
    }
  }
}

// One symbol a run of the reader: with several in one image it misses the
// thin 8 x 144 one.
TEST(DataMatrixSmallest, EveryDmreSizeFilledToCapacityReadsBack) {
  ASSERT_TRUE(test::WasmReaderAvailable());
  for (const DataMatrixSymbolSize& size : DataMatrixDmreSizes()) {
    const std::string name =
        std::to_string(size.symbolRows) + "x" + std::to_string(size.symbolColumns);
    SCOPED_TRACE(name);
    const std::string data = DigitsFor(size.dataCapacity);
    DataMatrixSettings settings = Settings(data);
    settings.sizeChoice = kDataMatrixFixedSize;
    settings.fixedRows = size.symbolRows;
    settings.fixedColumns = size.symbolColumns;
    Drawn d = Draw(settings);
    ASSERT_TRUE(d.drawn) << d.refusal.detail;
    EXPECT_EQ(d.report.dataCodewords, size.dataCapacity);
    auto read = test::DecodeWasmOne(d.raster.pixels, d.raster.width, d.raster.height, "DataMatrix");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->bytes, data);
    EXPECT_EQ(read->version, name);
  }
}

TEST(DataMatrixSmallest, ChoosesTheShapeAsAsked) {
  struct Case {
    int32_t choice;
    int32_t dmre;
    int codewords;  // digit pairs
    int rows, columns;
  };
  const Case cases[] = {
      {kDataMatrixSquare, 0, 6, 14, 14},        {kDataMatrixRectangular, 0, 6, 8, 32},
      {kDataMatrixAnyShape, 0, 6, 14, 14},      {kDataMatrixAnyShape, 0, 10, 8, 32},
      {kDataMatrixRectangular, 0, 49, 16, 48},  {kDataMatrixRectangular, 1, 17, 8, 48},
      {kDataMatrixRectangular, 1, 118, 26, 64}, {kDataMatrixAnyShape, 1, 11, 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codewords);
    DataMatrixSettings settings = Settings(DigitsFor(c.codewords));
    settings.sizeChoice = c.choice;
    settings.dmre = c.dmre;
    Drawn d = Draw(settings);
    ASSERT_TRUE(d.drawn) << d.refusal.detail;
    EXPECT_EQ(d.report.rows, c.rows);
    EXPECT_EQ(d.report.columns, c.columns);
  }
}

TEST(DataMatrixSmallest, RefusesASizeThatCannotHoldTheData) {
  struct Case {
    int32_t choice, rows, columns;
    int codewords;
    Refusal kind;
    std::string detail;
  };
  const Case cases[] = {
      {kDataMatrixFixedSize, 10, 10, 4, Refusal::kTooMuchData,
       "the data needs 4 codewords; the 10 x 10 symbol holds 3"},
      {kDataMatrixFixedSize, 26, 64, 119, Refusal::kTooMuchData,
       "the data needs 119 codewords; the 26 x 64 symbol holds 118"},
      {kDataMatrixFixedSize, 11, 11, 1, Refusal::kInvalidData, "Data Matrix has no size 11 x 11"},
      {kDataMatrixRectangular, 0, 0, 50, Refusal::kTooMuchData,
       "the data needs 50 codewords; the largest rectangular size (16 x 48) holds 49"},
  };
  for (const Case& c : cases) {
    DataMatrixSettings settings = Settings(DigitsFor(c.codewords));
    settings.sizeChoice = c.choice;
    settings.fixedRows = c.rows;
    settings.fixedColumns = c.columns;
    Drawn d = Draw(settings);
    EXPECT_FALSE(d.drawn);
    EXPECT_EQ(d.refusal.kind, c.kind);
    EXPECT_EQ(d.refusal.detail, c.detail);
  }
  // The run rule's encodation is checked against a fixed size the same way.
  DataMatrixSettings runRule = Settings("ABCDEFGHIJ");
  runRule.smallest = 0;
  runRule.sizeChoice = kDataMatrixFixedSize;
  runRule.fixedRows = runRule.fixedColumns = 14;
  Drawn d = Draw(runRule);
  EXPECT_FALSE(d.drawn);
  EXPECT_EQ(d.refusal.detail, "the data needs 9 codewords; the 14 x 14 symbol holds 8");
}

// 144 x 144 in both orders: libdmtx reads the standard one, the installed
// zxing-cpp 1.4 the legacy one.
TEST(DataMatrixSmallest, Legacy144OrderIsReadByTheOlderReader) {
  const std::string data = DigitsFor(1400);
  DataMatrixSettings settings = Settings(data);
  Drawn standard = Draw(settings);
  ASSERT_TRUE(standard.drawn);
  EXPECT_EQ(standard.report.rows, 144);
  EXPECT_EQ(Dmtx(standard.raster), data);
  // The newer zxing-cpp reads the standard order too.
  ASSERT_TRUE(test::WasmReaderAvailable());
  auto newer = test::DecodeWasmOne(standard.raster.pixels, standard.raster.width,
                                   standard.raster.height, "DataMatrix");
  ASSERT_TRUE(newer.has_value());
  EXPECT_EQ(newer->bytes, data);
  settings.legacy144 = 1;
  Drawn legacy = Draw(settings);
  ASSERT_TRUE(legacy.drawn);
  EXPECT_EQ(Zxing(legacy.raster), data);
  EXPECT_NE(Dmtx(legacy.raster), data);
}

TEST(DataMatrixSmallest, GS1DataKeepsFnc1InAscii) {
  DataMatrixSettings settings = Settings("(01)09501101530003(10)ABC123(21)XYZ");
  settings.gs1 = 1;
  Drawn d = Draw(settings);
  ASSERT_TRUE(d.drawn) << d.refusal.detail;
  auto decoded = test::DecodeZxing(ToImage(d.raster), ZXing::BarcodeFormat::DataMatrix);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->bytes,
            "0109501101530003"
            "10ABC123\x1D"
            "21XYZ");
  EXPECT_EQ(decoded->symbologyIdentifier, "]d2");
}

}  // namespace
}  // namespace qm
