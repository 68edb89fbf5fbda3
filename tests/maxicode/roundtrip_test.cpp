// SPDX-License-Identifier: Apache-2.0
// Symbols read back by Debian's zxing-cpp and by the newer zxing-cpp of
// the npm reader: every mode, the carrier header, structured append, all
// bytes, at 6 to 21 pixels a module.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "maxicode/encoder.h"
#include "tests/maxicode/maxicode_oracles.h"
#include "tests/support/wasm_reader.h"

namespace qm {
namespace {

using test::DrawMaxi;
using test::ReadZxing;

// The data as the settings take it: a tilde doubled.
std::string Typed(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    out += c;
    if (c == '~') out += '~';
  }
  return out;
}

const std::string kGs = "\x1d";

struct Case {
  const char* label;
  MaxiCodeSettings settings;
  std::string read;  // what a reader gives back
  int mode;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  auto add = [&](const char* label, auto change, std::string read, int mode) {
    MaxiCodeSettings s;
    change(s);
    cases.push_back({label, s, std::move(read), mode});
  };
  const std::string header =
      "[)>\x1e"
      "01\x1d"
      "96";
  const std::string ups = "1Z00004951" + kGs + "UPSN" + kGs + "06X610" + kGs + "159" + kGs +
                          "1234567" + kGs + "1/1" + kGs + kGs + "Y" + kGs + "634 ALPHA DR" + kGs +
                          "PITTSBURGH" + kGs + "PA\x1e\x04";
  // The reader puts the primary's fields after the header.
  add(
      "mode 2, header",
      [&](auto& s) { s.data = header + "152382802" + kGs + "840" + kGs + "001" + kGs + ups; },
      header + "152382802" + kGs + "840" + kGs + "001" + kGs + ups, 2);
  // Without the header they come first.
  add(
      "mode 2, fields",
      [](auto& s) {
        s.data = "Parcel 42";
        s.postalCode = "1234";
        s.country = 276;
        s.serviceClass = 7;
      },
      "1234" + kGs + "276" + kGs + "007" + kGs + "Parcel 42", 2);
  // The primary message alone.
  add(
      "mode 2, no secondary data",
      [](auto& s) {
        s.postalCode = "123456789";
        s.country = 840;
        s.serviceClass = 999;
      },
      "123456789" + kGs + "840" + kGs + "999" + kGs, 2);
  // A mode 3 postal code is six characters, padded with spaces.
  add(
      "mode 3, header",
      [&](auto& s) { s.data = header + "B1050" + kGs + "056" + kGs + "999" + kGs + "ABC"; },
      header + "B1050 " + kGs + "056" + kGs + "999" + kGs + "ABC", 3);
  add(
      "mode 4", [](auto& s) { s.data = "Standard symbol: 0123456789012345678 abc XYZ"; },
      "Standard symbol: 0123456789012345678 abc XYZ", 4);
  add(
      "mode 4 full",
      [](auto& s) {
        s.data =
            std::string(45, 'M') + "abcdefghijklmnopqrstuvwxyz" + "1234567890" + "......abcdef";
      },
      std::string(45, 'M') + "abcdefghijklmnopqrstuvwxyz" + "1234567890" + "......abcdef", 4);
  add(
      "mode 5",
      [](auto& s) {
        s.mode = 5;
        s.data = "Full EEC " + std::string(60, '9');
      },
      "Full EEC " + std::string(60, '9'), 5);
  add(
      "mode 6",
      [](auto& s) {
        s.mode = 6;
        s.data = "READER SETUP 1";
      },
      "READER SETUP 1", 6);
  // Every code set: lower case, C, D and E bytes, controls.
  add(
      "sets C D E",
      [](auto& s) {
        s.data =
            "Gr\xfc\xdf"
            "e \xe0\xe1\xe2\xe3 \xc0\xc1\xc2 \x01\x02\x03\x04 \xa9\xae~~";
      },
      "Gr\xfc\xdf"
      "e \xe0\xe1\xe2\xe3 \xc0\xc1\xc2 \x01\x02\x03\x04 \xa9\xae~",
      4);
  return cases;
}

TEST(MaxiCodeRoundTrip, EveryModeReadByZxing) {
  for (const Case& c : Cases()) {
    for (const int dpi : {200, 300, 600}) {
      const auto image = DrawMaxi(c.settings, dpi);
      ASSERT_FALSE(image.grey.empty()) << c.label << ": " << image.refusal.detail;
      EXPECT_EQ(image.report.mode, c.mode) << c.label;
      const auto read = ReadZxing(image);
      ASSERT_TRUE(read) << c.label << " at " << dpi << " dpi";
      EXPECT_EQ(read->bytes, c.read) << c.label << " at " << dpi << " dpi";
      EXPECT_EQ(read->ecLevel, std::to_string(c.mode)) << c.label;
    }
  }
}

TEST(MaxiCodeRoundTrip, EveryModeReadByTheNewerReader) {
  ASSERT_TRUE(test::WasmReaderAvailable());
  for (const Case& c : Cases()) {
    const auto image = DrawMaxi(c.settings, 300);
    ASSERT_FALSE(image.grey.empty()) << c.label;
    const auto read = test::DecodeWasmOne(image.grey, image.width, image.height, "MaxiCode");
    ASSERT_TRUE(read) << c.label;
    EXPECT_EQ(read->bytes, c.read) << c.label;
    EXPECT_EQ(read->ecLevel, std::to_string(c.mode)) << c.label;
  }
}

// Module pitches of 0.5 to 1.2 mm at 300 dpi: 5.9 to 14.2 pixels.
TEST(MaxiCodeRoundTrip, ModuleSizes) {
  MaxiCodeSettings s;
  s.data = "Module size 1234567890";
  for (const int size : {50, 60, 75, 100, 120}) {
    s.moduleSize = size;
    const auto image = DrawMaxi(s, 300);
    ASSERT_FALSE(image.grey.empty());
    const auto read = ReadZxing(image);
    ASSERT_TRUE(read) << size;
    EXPECT_EQ(read->bytes, s.data) << size;
  }
}

TEST(MaxiCodeRoundTrip, RandomBytes) {
  std::mt19937 random(16023);
  int drawn = 0;
  for (int round = 0; round < 20; ++round) {
    std::string bytes;
    const int n = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < n; ++i) {
      // Half the time a run of digits, for NS.
      if (random() % 4 == 0) {
        for (int k = static_cast<int>(random() % 12); k > 0; --k) {
          bytes += static_cast<char>('0' + random() % 10);
        }
      } else {
        bytes += static_cast<char>(random() % 256);
      }
    }
    MaxiCodeSettings s;
    s.data = Typed(bytes);
    const auto image = DrawMaxi(s, 300);
    if (image.grey.empty()) {
      // Only data over the capacity is refused.
      EXPECT_EQ(image.refusal.kind, Refusal::kTooMuchData) << image.refusal.detail;
      continue;
    }
    ++drawn;
    const auto read = ReadZxing(image);
    ASSERT_TRUE(read) << round;
    EXPECT_EQ(read->bytes, bytes) << round;
  }
  EXPECT_GE(drawn, 10);
}

TEST(MaxiCodeRoundTrip, StructuredAppend) {
  for (const auto& [position, total] : {std::pair{1, 2}, {2, 2}, {3, 8}, {8, 8}}) {
    MaxiCodeSettings s;
    s.data = "PART " + std::to_string(position);
    s.appendPosition = position;
    s.appendTotal = total;
    const auto image = DrawMaxi(s, 300);
    ASSERT_FALSE(image.grey.empty());
    const auto read = ReadZxing(image);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes, s.data);
    EXPECT_EQ(read->sequenceIndex, position - 1);
    EXPECT_EQ(read->sequenceSize, total);
    if (position == 3) {
      const auto wasm = test::DecodeWasmOne(image.grey, image.width, image.height, "MaxiCode");
      ASSERT_TRUE(wasm);
      EXPECT_EQ(wasm->bytes, s.data);
    }
  }
  // In a carrier mode the sequence opens the secondary message.
  MaxiCodeSettings s;
  s.data = "ABC";
  s.postalCode = "90210";
  s.country = 840;
  s.serviceClass = 1;
  s.appendPosition = 2;
  s.appendTotal = 3;
  const auto image = DrawMaxi(s, 300);
  const auto read = ReadZxing(image);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes, "90210" + kGs + "840" + kGs + "001" + kGs + "ABC");
  EXPECT_EQ(read->sequenceIndex, 1);
  EXPECT_EQ(read->sequenceSize, 3);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Turns codeword `k` of a drawn symbol into its complement: a square of
// half a pitch at the centre of each of its modules, where a reader
// samples, painted the other way.
void Damage(test::MaxiImage& image, const MaxiCodeSymbol& symbol, int k, float pitch) {
  const float rowPitch = pitch * 0.8660254f;
  const float half = pitch / 4;
  for (int row = 0; row < kMaxiRows; ++row) {
    for (int col = 0; col < kMaxiColumns; ++col) {
      if (kMaxiModuleGrid[row][col] < 0 || kMaxiModuleGrid[row][col] / 6 != k) continue;
      const float cx = (static_cast<float>(col) + 0.5f + (row % 2 == 1 ? 0.5f : 0)) * pitch;
      const float cy = static_cast<float>(row) * rowPitch + pitch / 1.7320508f;
      const uint8_t paint = symbol.Dark(row, col) ? 255 : 0;
      for (int y = static_cast<int>(cy - half); y <= static_cast<int>(cy + half); ++y) {
        for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
          image.grey[static_cast<size_t>(y) * image.width + x] = paint;
        }
      }
    }
  }
}

// Mode 4 corrects 10 codewords in each half of the secondary message (20
// check codewords each), mode 5 14 (28 each): twelve wrong codewords at
// even positions are read only in mode 5; five in the primary message (10
// check codewords) are read in both.
TEST(MaxiCodeRoundTrip, ErrorCorrectionOfEachMode) {
  for (const int mode : {4, 5}) {
    MaxiCodeSettings s;
    s.mode = mode;
    s.data = "Enhanced error correction";
    s.moduleSize = 100;  // 11.8 pixels at 300 dpi
    const auto symbol = EncodeMaxiCode(s.data, s).symbol;
    ASSERT_TRUE(symbol);
    const float pitch = 100 * 300 / 2540.0f;

    auto image = DrawMaxi(s, 300);
    for (int k = 0; k < 5; ++k) Damage(image, *symbol, 2 * k + 1, pitch);
    auto read = ReadZxing(image);
    ASSERT_TRUE(read) << mode;
    EXPECT_EQ(read->bytes, s.data);

    image = DrawMaxi(s, 300);
    for (int k = 0; k < 12; ++k) Damage(image, *symbol, 30 + 2 * k, pitch);
    read = ReadZxing(image);
    EXPECT_EQ(read.has_value(), mode == 5) << mode;
    if (read) {
      EXPECT_EQ(read->bytes, s.data);
    }
  }
}

}  // namespace
}  // namespace qm
