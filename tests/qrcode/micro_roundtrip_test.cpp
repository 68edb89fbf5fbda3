// SPDX-License-Identifier: Apache-2.0
// Micro QR and rMQR read back by the newer zxing-cpp reader: every version
// and size at every level filled to capacity in one mode (the modes taking
// turns), at a few module sizes. (The reader takes rMQR's format from the
// block beside the finder and does not fall back to the one beside the
// sub-pattern, so that block is checked against the table's positions
// only, in the standard tests.)
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "qrcode/micro_encoder.h"
#include "qrcode/rmqr_encoder.h"
#include "tests/qrcode/micro_raster.h"

namespace qm {
namespace {

// The most characters of one mode a single segment carries in `bits`
// after a header of `header` bits: digits 10 bits a triple, 4 or 7 for the
// rest; alphanumeric 11 a pair, 6 for one; bytes 8.
int CapacityOf(QrMode mode, int bits, int header) {
  const int left = bits - header;
  switch (mode) {
    case QrMode::kNumeric:
      return 3 * (left / 10) + (left % 10 >= 7 ? 2 : left % 10 >= 4 ? 1 : 0);
    case QrMode::kAlphanumeric:
      return 2 * (left / 11) + (left % 11 >= 6 ? 1 : 0);
    case QrMode::kByte:
      return left / 8;
  }
  return 0;
}

// Characters only their own mode takes cheapest: digits, capitals and
// symbols (no digits), bytes outside the alphanumeric set.
std::string Filler(QrMode mode, int n, std::mt19937& random) {
  static const std::string kAlpha = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  std::string s;
  for (int i = 0; i < n; ++i) {
    switch (mode) {
      case QrMode::kNumeric:
        s.push_back(static_cast<char>('0' + random() % 10));
        break;
      case QrMode::kAlphanumeric:
        s.push_back(kAlpha[random() % kAlpha.size()]);
        break;
      case QrMode::kByte:
        s.push_back(static_cast<char>(0x80 + random() % 128));
        break;
    }
  }
  return s;
}

const char* const kModeNames[] = {"digits", "alphanumeric", "bytes"};

// Module sizes in 1/100 mm at 300 dpi: about 4, 5, 6 and 7 pixels.
constexpr int kModuleSizes[] = {34, 42, 50, 60};

// Micro QR by symbol number, with the mode each is filled in, the
// indicator and count lengths of that mode, and its data bits.
struct MicroCase {
  int symbolNumber;
  QrLevel level;
  QrMode mode;
  int header;  // mode indicator and count bits
  int dataBits;
  const char* name;
};
constexpr MicroCase kMicroCases[] = {
    {0, QrLevel::kL, QrMode::kNumeric, 0 + 3, 20, "M1"},
    {1, QrLevel::kL, QrMode::kAlphanumeric, 1 + 3, 40, "M2-L"},
    {2, QrLevel::kM, QrMode::kNumeric, 1 + 4, 32, "M2-M"},
    {3, QrLevel::kL, QrMode::kByte, 2 + 4, 84, "M3-L"},
    {4, QrLevel::kM, QrMode::kAlphanumeric, 2 + 4, 68, "M3-M"},
    {5, QrLevel::kL, QrMode::kNumeric, 3 + 6, 128, "M4-L"},
    {6, QrLevel::kM, QrMode::kByte, 3 + 5, 112, "M4-M"},
    {7, QrLevel::kQ, QrMode::kAlphanumeric, 3 + 5, 80, "M4-Q"},
};

void PrintTo(const MicroCase& c, std::ostream* os) { *os << c.name; }

class MicroQrFilled : public ::testing::TestWithParam<MicroCase> {};

TEST_P(MicroQrFilled, ReadsBackAtCapacityAndRefusesOneMore) {
  ASSERT_TRUE(test::WasmReaderAvailable()) << "tools/install-deps installs the reader";
  const MicroCase& c = GetParam();
  std::mt19937 random(static_cast<unsigned>(c.symbolNumber) + 7);
  const int n = CapacityOf(c.mode, c.dataBits, c.header);
  const std::string data = Filler(c.mode, n, random);
  const int version = MicroQrSymbolTable(c.symbolNumber).version;

  // The automatic choice takes this symbol; one character more does not fit.
  const MicroQrEncodeResult fits = EncodeMicroQr(data, {c.level, 0, -1});
  ASSERT_TRUE(fits.symbol) << c.name;
  EXPECT_EQ(MicroQrName(fits.symbol->symbolNumber), c.name);
  const std::string more = data + Filler(c.mode, 1, random);
  const MicroQrEncodeResult over = EncodeMicroQr(more, {c.level, version, -1});
  EXPECT_EQ(over.failure, QrFailure::kVersionTooSmall) << c.name;
  EXPECT_NE(over.detail.find(std::string(c.name) + " holds "), std::string::npos) << over.detail;
  EXPECT_NE(over.detail.find(std::to_string(n) + " " + kModeNames[static_cast<int>(c.mode)]),
            std::string::npos)
      << over.detail;

  MicroQrSettings s;
  s.codeType = kMicroQrCode;
  s.data = data;
  s.eccLevel = static_cast<int32_t>(c.level);
  s.moduleSize = kModuleSizes[c.symbolNumber % 4];
  const auto read = test::RenderAndRead(s, 300);
  ASSERT_TRUE(read) << c.name;
  EXPECT_EQ(read->choice.name, c.name);
  ASSERT_TRUE(read->decoded) << c.name << " not read";
  EXPECT_EQ(read->decoded->bytes, data) << c.name;
  EXPECT_EQ(read->decoded->version, "M" + std::to_string(version));
  if (version > 1) {
    EXPECT_EQ(read->decoded->ecLevel, std::string(1, QrLevelLetter(c.level)));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryVersionAndLevel, MicroQrFilled, ::testing::ValuesIn(kMicroCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

// rMQR: every size at M and H, the mode by turns.
struct RmqrCase {
  int version;
  QrLevel level;
};

std::vector<RmqrCase> AllRmqr() {
  std::vector<RmqrCase> cases;
  for (int v = 1; v <= kRmqrVersions; ++v) {
    cases.push_back({v, QrLevel::kM});
    cases.push_back({v, QrLevel::kH});
  }
  return cases;
}

// The count lengths of the standard's table, numeric, alphanumeric, byte.
constexpr int kRmqrCount[32][3] = {
    {4, 3, 3}, {5, 5, 4}, {6, 5, 5}, {7, 6, 5}, {7, 6, 6}, {5, 5, 4}, {6, 5, 5}, {7, 6, 5},
    {7, 6, 6}, {8, 7, 6}, {4, 4, 3}, {6, 5, 5}, {7, 6, 5}, {7, 6, 6}, {8, 7, 6}, {8, 7, 7},
    {5, 5, 4}, {6, 6, 5}, {7, 6, 6}, {7, 7, 6}, {8, 7, 7}, {8, 8, 7}, {7, 6, 6}, {7, 7, 6},
    {8, 7, 7}, {8, 7, 7}, {9, 8, 7}, {7, 6, 6}, {8, 7, 6}, {8, 7, 7}, {8, 8, 7}, {9, 8, 8},
};
// Data codewords at M and H.
constexpr int kRmqrData[32][2] = {
    {6, 3},   {12, 7},  {20, 10},  {28, 14}, {44, 24}, {12, 7},   {21, 11},  {31, 17},
    {42, 22}, {63, 33}, {7, 5},    {19, 11}, {31, 15}, {43, 23},  {57, 29},  {84, 42},
    {12, 7},  {27, 13}, {38, 20},  {53, 29}, {73, 35}, {106, 54}, {33, 15},  {48, 26},
    {67, 31}, {88, 48}, {127, 69}, {39, 21}, {56, 28}, {78, 38},  {100, 56}, {152, 76},
};

void PrintTo(const RmqrCase& c, std::ostream* os) {
  *os << RmqrName(c.version) << "-" << QrLevelLetter(c.level);
}

class RmqrFilled : public ::testing::TestWithParam<RmqrCase> {};

TEST_P(RmqrFilled, ReadsBackAtCapacityAndRefusesOneMore) {
  ASSERT_TRUE(test::WasmReaderAvailable()) << "tools/install-deps installs the reader";
  const RmqrCase& c = GetParam();
  const int h = c.level == QrLevel::kH ? 1 : 0;
  const auto mode = static_cast<QrMode>((c.version + h) % 3);
  const int m = static_cast<int>(mode);
  std::mt19937 random(static_cast<unsigned>(c.version * 2 + h));
  const int n = CapacityOf(mode, 8 * kRmqrData[c.version - 1][h], 3 + kRmqrCount[c.version - 1][m]);
  const std::string data = Filler(mode, n, random);
  const std::string name = RmqrName(c.version) + "-" + QrLevelLetter(c.level);

  const RmqrEncodeResult over = EncodeRmqr(data + Filler(mode, 1, random), {c.level, c.version, 0});
  EXPECT_EQ(over.failure, QrFailure::kVersionTooSmall) << name;
  EXPECT_NE(over.detail.find(name + " holds "), std::string::npos) << over.detail;
  EXPECT_NE(over.detail.find(std::to_string(n) + " " + kModeNames[m]), std::string::npos)
      << over.detail;

  MicroQrSettings s;
  s.codeType = kRmqrCode;
  s.data = data;
  s.eccLevel = static_cast<int32_t>(c.level);
  s.version = c.version;
  s.moduleSize = kModuleSizes[c.version % 4];
  const auto read = test::RenderAndRead(s, 300);
  ASSERT_TRUE(read) << name;
  EXPECT_EQ(read->choice.name, name);
  ASSERT_TRUE(read->decoded) << name << " not read";
  EXPECT_EQ(read->decoded->bytes, data) << name;
  EXPECT_EQ(read->decoded->version, RmqrName(c.version));
  EXPECT_EQ(read->decoded->ecLevel, std::string(1, QrLevelLetter(c.level)));
}

INSTANTIATE_TEST_SUITE_P(EverySizeAndLevel, RmqrFilled, ::testing::ValuesIn(AllRmqr()),
                         [](const auto& info) {
                           return RmqrName(info.param.version) + QrLevelLetter(info.param.level);
                         });

// The automatic size is the smallest by area that holds the data, among
// every height or the one asked for: against a search over the table here,
// for numeric, alphanumeric and byte data of every length up to the
// largest capacity.
TEST(RmqrChoice, SmallestAreaThatHolds) {
  int heights[32];
  int widths[32];
  {
    constexpr int kFive[] = {43, 59, 77, 99, 139};
    constexpr int kSix[] = {27, 43, 59, 77, 99, 139};
    int v = 0;
    for (int h : {7, 9, 11, 13, 15, 17}) {
      const bool six = h == 11 || h == 13;
      for (int i = 0; i < (six ? 6 : 5); ++i, ++v) {
        heights[v] = h;
        widths[v] = six ? kSix[i] : kFive[i];
      }
    }
  }
  for (int m = 0; m < 3; ++m) {
    const auto mode = static_cast<QrMode>(m);
    std::mt19937 random(static_cast<unsigned>(m));
    for (int level = 0; level < 2; ++level) {
      for (int height : {0, 7, 11, 17}) {
        for (int n = 1; n <= 362; n += 1 + n / 16) {
          const std::string data = Filler(mode, n, random);
          int expected = 0;
          for (int v = 0; v < 32; ++v) {
            if (height != 0 && heights[v] != height) continue;
            const int count = kRmqrCount[v][m];
            if (n >= (1 << count) || n > CapacityOf(mode, 8 * kRmqrData[v][level], 3 + count)) {
              continue;
            }
            if (expected == 0 ||
                heights[v] * widths[v] < heights[expected - 1] * widths[expected - 1]) {
              expected = v + 1;
            }
          }
          const RmqrEncodeResult r =
              EncodeRmqr(data, {level == 0 ? QrLevel::kM : QrLevel::kH, 0, height});
          if (expected == 0) {
            EXPECT_EQ(r.failure, QrFailure::kTooMuchData) << n << " " << height;
            continue;
          }
          ASSERT_TRUE(r.symbol) << n << " " << kModeNames[m] << " height " << height;
          EXPECT_EQ(RmqrName(r.symbol->version), RmqrName(expected))
              << n << " " << kModeNames[m] << " height " << height;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qm
