// SPDX-License-Identifier: Apache-2.0
// Symbols drawn into bitmaps as the outputs draw them, read back by
// zxing-cpp and libdmtx.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/eci.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "datamatrix/encodation.h"
#include "datamatrix/placement.h"
#include "datamatrix/reed_solomon.h"
#include "datamatrix/size_table.h"
#include "output/symbol_bitmap.h"
#include "tests/support/decoders.h"
#include "tests/support/qt_bitmap.h"

namespace qm {
namespace {

class DataMatrixDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    linearSettings.codeType = kDataMatrix;
  }
  void TearDown() override {
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    SetDefaultSettings();
  }

  // Renders `input` (bytes as typed, escapes included) and returns the
  // bitmap, null when nothing was drawn.
  static QImage Draw(const std::string& input, int32_t moduleSize, int dpi) {
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, FromAnsi(input));
    dataMatrixSettings.moduleSize = moduleSize;
    return test::RenderBitmap(dpi).image;
  }

  static std::string Zxing(const QImage& image) {
    auto decoded = test::DecodeZxing(image, ZXing::BarcodeFormat::DataMatrix);
    return decoded ? decoded->bytes : "<unread by zxing-cpp>";
  }
  static std::string Dmtx(const QImage& image) {
    auto decoded = test::DecodeDmtx(image);
    return decoded ? decoded->bytes : "<unread by libdmtx>";
  }
};

int32_t CodewordCount(const std::string& input) {
  auto encoding = EncodeDataMatrix(reinterpret_cast<const unsigned char*>(input.data()),
                                   static_cast<int32_t>(input.size()));
  return encoding ? encoding->codewordCount : -1;
}

// Data of exactly `capacity` codewords: digit pairs, bytes from 128 up
// (two codewords each) and single ASCII characters that start no run.
std::string FillTo(int capacity) {
  std::string data;
  int pairs = capacity / 4;
  for (int i = 0; i < pairs; ++i) data += std::to_string(10 + i % 90);
  int upper = capacity / 8;
  for (int i = 0; i < upper; ++i) data.push_back(static_cast<char>(0xC0 + i % 64));
  const std::string single = "aB!xY,";
  for (int i = 0; i < capacity - pairs - 2 * upper; ++i) data.push_back(single[i % single.size()]);
  return data;
}

// zxing-cpp 1.4 reads the 144 x 144 symbol only with the error correction
// of block (j + 8) mod 10 in interleave column j, where libdmtx (and our
// layout) has block j. To let it check that symbol's data, placement and
// blocks all the same, the test draws the codewords in its order itself.
QImage DrawInZxingOrder144(const std::string& data) {
  const DataMatrixSymbolSize& size = DataMatrixSizeTable()[23];
  auto encoding = EncodeDataMatrix(reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int32_t>(data.size()));
  if (!encoding) return {};
  PadCodewords(*encoding, size.dataCapacity);
  AddErrorCorrection(*encoding, size);
  std::vector<uint8_t> codewords = encoding->codewords;
  for (int l = 0; l < size.blockEcc; ++l) {
    for (int j = 0; j < 10; ++j) {
      codewords[1558 + l * 10 + j] = encoding->codewords[1558 + l * 10 + (j + 8) % 10];
    }
  }
  std::vector<uint8_t> modules = BuildSymbolModules(size, codewords);
  const int pixels = 4;
  QImage image(144 * pixels, 144 * pixels, QImage::Format_RGB888);
  image.fill(Qt::white);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (modules[(y / pixels) * 144 + x / pixels]) image.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  return image;
}

TEST_F(DataMatrixDecode, EverySizeFilledToCapacityReadsBack) {
  for (const DataMatrixSymbolSize& size : DataMatrixSizeTable()) {
    SCOPED_TRACE(size.symbolRows);
    std::string data = FillTo(size.dataCapacity);
    ASSERT_EQ(CodewordCount(data), size.dataCapacity);
    ASSERT_EQ(SmallestSymbolFor(size.dataCapacity), &size);
    // 0.30 mm at 300 dpi: 3.54 pixels per module.
    QImage image = Draw(data, 30, 300);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Dmtx(image), data);
    std::string read = Zxing(image);
    if (size.symbolRows == 144) {
      EXPECT_EQ(Zxing(DrawInZxingOrder144(data)), data);
      // A later zxing-cpp that reads this layout must read it right.
      if (read != "<unread by zxing-cpp>") {
        EXPECT_EQ(read, data);
      }
    } else {
      EXPECT_EQ(read, data);
    }
  }
  EXPECT_TRUE(Draw(FillTo(1559), 30, 300).isNull());
}

// Module sizes (1/100 mm) and resolutions, each at least two pixels a
// module and most of them not a whole number of pixels. libdmtx wants three
// pixels a module or more, and is slow: it reads a subset.
struct Scale {
  int32_t moduleSize;
  int dpi;
  bool dmtx;
};
constexpr Scale kScales[] = {{55, 96, false},  {80, 96, true},   {20, 300, false},
                             {33, 300, false}, {10, 600, false}, {25, 600, true}};

struct RoundTrip {
  const char* what;
  std::string input;     // as typed
  std::string expected;  // the bytes the symbol must hold
};

std::vector<RoundTrip> SchemeChanges() {
  return {
      {"digit pairs and an odd digit", "1234567", "1234567"},
      {"upper shift", "\xE4\xF6\xFC\x80\xFF x", "\xE4\xF6\xFC\x80\xFF x"},
      {"C40 with a closing unlatch", "ABCDEFGH", "ABCDEFGH"},
      {"C40 one over", "ABCDEFG", "ABCDEFG"},
      {"C40 shift pair over", "ABCDEFGH{", "ABCDEFGH{"},
      {"C40 shift 1, 2 and 3", "ABCDEF\x01.:[_`az\x7F\x1FGHIJ", "ABCDEF\x01.:[_`az\x7F\x1FGHIJ"},
      {"C40 short lower-case run", "QUELLMARKabc12", "QUELLMARKabc12"},
      {"C40 to Text and back", "ABCDEFabcdefGHIJKL", "ABCDEFabcdefGHIJKL"},
      {"Text shift 1, 2 and 3",
       "abcdef\x02!@{`~~\x7F"
       "ABcd",
       "abcdef\x02!@{`~\x7F"
       "ABcd"},
      {"Text one over", "hello world", "hello world"},
      {"Text capital pair over", "abcdefghA123456", "abcdefghA123456"},
      {"Text digits 2 and 4 stay", "abcdef12ghi3456jk", "abcdef12ghi3456jk"},
      {"six digits leave C40", "ABCDEF123456GHIJKL7", "ABCDEF123456GHIJKL7"},
      {"high byte leaves Text", "abcdefg\xE9hijklm", "abcdefg\xE9hijklm"},
      {"high byte leaves C40", "ABCDEFG\xC4HIJ", "ABCDEFG\xC4HIJ"},
      {"mixed ASCII", "Hello World", "Hello World"},
      {"escapes", "~~x~1~12a~065~029~300~000~255", std::string("~x~1~12aA\x1D,\x00\xFF", 13)},
      {"AB12345678CD", "AB12345678CD", "AB12345678CD"},
  };
}

// libdmtx hands the ECI designator over as a byte of the data: data with a
// byte of Windows-1252's own (0x80 to 0x9F) carries ECI 000023 and reads
// with 23 in front.
std::string DmtxReading(const std::string& bytes) {
  return NeedsWindows1252Eci(bytes) ? "\x17" + bytes : bytes;
}

TEST_F(DataMatrixDecode, SchemeChangesRoundTripAtEveryScale) {
  for (const Scale& scale : kScales) {
    for (const RoundTrip& c : SchemeChanges()) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(scale.moduleSize) + "/" +
                   std::to_string(scale.dpi));
      QImage image = Draw(c.input, scale.moduleSize, scale.dpi);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(Zxing(image), c.expected);
      if (scale.dmtx) {
        EXPECT_EQ(Dmtx(image), DmtxReading(c.expected));
      }
    }
  }
}

// Random bytes 0 to 255, each typed as itself or as an escape (a tilde
// always escaped), over many lengths.
TEST_F(DataMatrixDecode, RandomBytesRoundTrip) {
  std::mt19937 random(20261218);
  const int lengths[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610};
  int n = 0;
  for (int length : lengths) {
    for (int repeat = 0; repeat < 3; ++repeat, ++n) {
      std::string bytes;
      std::string input;
      for (int i = 0; i < length; ++i) {
        // Letters, digits and spaces often, so that the schemes change.
        int pick = static_cast<int>(random() % 4);
        unsigned char b = pick == 0   ? static_cast<unsigned char>(random() % 256)
                          : pick == 1 ? static_cast<unsigned char>("0123456789 "[random() % 11])
                          : pick == 2 ? static_cast<unsigned char>('A' + random() % 26)
                                      : static_cast<unsigned char>('a' + random() % 26);
        bytes.push_back(static_cast<char>(b));
        if (b == '~' || random() % 16 == 0) {
          int value = b + (random() % 2 == 0 || b > 231 ? 0 : 256);
          char escape[5];
          std::snprintf(escape, sizeof escape, "~%03d", value);
          input += escape;
        } else {
          input.push_back(static_cast<char>(b));
        }
      }
      const Scale& scale = kScales[n % std::size(kScales)];
      SCOPED_TRACE("length " + std::to_string(length) + " at " + std::to_string(scale.moduleSize) +
                   "/" + std::to_string(scale.dpi));
      QImage image = Draw(input, scale.moduleSize, scale.dpi);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(Zxing(image), bytes);
      if (scale.dmtx && length <= 233) {
        EXPECT_EQ(Dmtx(image), DmtxReading(bytes));
      }
    }
  }
}

}  // namespace
}  // namespace qm
