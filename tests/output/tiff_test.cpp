// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text_codec.h"
#include "output/symbol_bitmap.h"
#include "output/tiff_export.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"

namespace qm {
namespace {

// A file that can't be opened yields an empty vector, the same as an empty file.
std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The zero defaults matter: a tag that libtiff can't supply leaves its field at 0, which then
// fails the comparison with the expected value. rgb is packed at three bytes a pixel with no row
// padding.
struct TiffFacts {
  uint32_t width = 0, height = 0;
  uint16_t samples = 0, bits = 0, unit = 0, photometric = 0;
  float xres = 0, yres = 0;
  std::vector<uint8_t> rgb;
};

// The result tells only whether the file opened. The pixel layout assumes three interleaved 8-bit
// samples, which the caller checks through samples and bits.
bool ReadTiff(const std::string& path, TiffFacts& f) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (t == nullptr) return false;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &f.width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &f.height);
  TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
  TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &f.bits);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &f.photometric);
  TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &f.unit);
  TIFFGetField(t, TIFFTAG_XRESOLUTION, &f.xres);
  TIFFGetField(t, TIFFTAG_YRESOLUTION, &f.yres);
  f.rgb.resize(static_cast<size_t>(f.width) * f.height * 3);
  for (uint32_t row = 0; row < f.height; ++row) {
    TIFFReadScanline(t, f.rgb.data() + static_cast<size_t>(row) * f.width * 3, row, 0);
  }
  TIFFClose(t);
  return true;
}

// Settings are global, so each test starts by resetting them and storing seven digits that can be
// encoded. Tests that need other data store it again themselves, without affecting the next one.
class TiffExport : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    StoreLinearText(linearSettings, u"1234567", u"");
  }
};

TEST_F(TiffExport, FileCarriesTheResolutionAndTheMargin) {
  for (int dpi : {96, 300, 600, 1200}) {
    const std::string path = test::TempPath("export-" + std::to_string(dpi) + ".tiff");
    ASSERT_EQ(SaveSymbolTiff(path, dpi), "");
    // Rendering from the same settings and dpi gives the reference for both the dimensions and the
    // pixels of the saved file.
    test::QtBitmap expected = test::RenderBitmap(dpi);
    ASSERT_FALSE(expected.image.isNull());
    // The margin is 10/254 inch, which is 1 mm, rounded to whole pixels: 960/254 = 3.78 gives 4 at
    // 96 dpi, and 12000/254 = 47.2 gives 47 at 1200 dpi.
    const int32_t m = MulDiv(10, dpi, 254);
    EXPECT_EQ(expected.marginPixels, m);

    TiffFacts f;
    ASSERT_TRUE(ReadTiff(path, f));
    EXPECT_EQ(f.width, static_cast<uint32_t>(expected.symbolWidth + 2 * m));
    EXPECT_EQ(f.height, static_cast<uint32_t>(expected.symbolHeight + 2 * m));
    EXPECT_EQ(f.samples, 3);
    EXPECT_EQ(f.bits, 8);
    EXPECT_EQ(f.photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(f.unit, RESUNIT_INCH);
    EXPECT_EQ(f.xres, static_cast<float>(dpi));
    EXPECT_EQ(f.yres, static_cast<float>(dpi));

    // The file holds the bitmap's pixels; the margin is white, the symbol
    // inside it is not.
    bool darkInside = false;
    for (uint32_t y = 0; y < f.height; ++y) {
      for (uint32_t x = 0; x < f.width; ++x) {
        const uint8_t* p = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
        QRgb q = expected.image.pixel(static_cast<int>(x), static_cast<int>(y));
        ASSERT_EQ(p[0], qRed(q));
        ASSERT_EQ(p[1], qGreen(q));
        ASSERT_EQ(p[2], qBlue(q));
        // The symbol covers the half-open range from m to m + symbolWidth, and likewise down the
        // page, so the pixel at m + symbolWidth already belongs to the margin.
        bool inMargin = static_cast<int>(x) < m || static_cast<int>(y) < m ||
                        static_cast<int>(x) >= m + expected.symbolWidth ||
                        static_cast<int>(y) >= m + expected.symbolHeight;
        if (inMargin) {
          // No channel exceeds 255, so the sum reaches 765 only when all three are at full white.
          ASSERT_EQ(p[0] + p[1] + p[2], 3 * 255) << x << "," << y << " at " << dpi;
        } else if (p[0] == 0) {
          darkInside = true;
        }
      }
    }
    EXPECT_TRUE(darkInside);
  }
}

// Covers three different reasons for having nothing to draw. After each, the three bytes written
// at the start must still be there, so an export may not open or truncate its target before it has
// a bitmap.
TEST_F(TiffExport, NothingDrawnWritesNoFileAndKeepsTheOldOne) {
  const std::string path = test::TempPath("keep.tiff");
  WriteAll(path, {'o', 'l', 'd'});
  // The letter makes the text unencodable, while the empty text further down fails for a different
  // reason and must get a different message.
  StoreLinearText(linearSettings, u"12a4567", u"");
  EXPECT_EQ(SaveSymbolTiff(path, 300),
            "There is no EAN-8 symbol to output: EAN-8 takes digits only.");
  EXPECT_EQ(ReadAll(path), (std::vector<unsigned char>{'o', 'l', 'd'}));

  StoreLinearText(linearSettings, u"", u"");
  EXPECT_EQ(SaveSymbolTiff(path, 300),
            "There is no EAN-8 symbol to output: there is no data to encode.");
  EXPECT_EQ(ReadAll(path).size(), 3u);

  // The renderer's reason, not a guess: at 2000000000 dpi no int32 extent
  // holds the symbol, whatever the data.
  StoreLinearText(linearSettings, u"1234567", u"");
  // This dpi still fits in an int, whose maximum is 2147483647, so the value reaches the renderer
  // intact and appears unchanged in the message.
  EXPECT_EQ(SaveSymbolTiff(path, 2000000000),
            "There is no EAN-8 symbol to output: the resolution of 2000000000 dpi makes the "
            "symbol larger than 32-bit extents.");
  EXPECT_EQ(ReadAll(path).size(), 3u);
}

// The existence checks rely on the path being unused beforehand. They show that a refusal leaves
// no empty or partial file behind.
TEST_F(TiffExport, RefusesBadResolutionsAndUnwritableFolders) {
  const std::string path = test::TempPath("refused.tiff");
  for (int dpi : {0, -5}) {
    EXPECT_NE(SaveSymbolTiff(path, dpi), "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  }
  // 0.5 mm modules at a resolution that would need a bitmap over 32767 wide.
  std::string error = SaveSymbolTiff(path, 100000);
  // At 100000 dpi a 0.5 mm module is about 1969 pixels, so the 67 modules of an EAN-8 symbol need
  // roughly 132000.
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

  EXPECT_NE(SaveSymbolTiff("/nonexistent-folder/x.tiff", 300), "");
}

// The old content is a megabyte of 0xAB, which doesn't begin with a TIFF byte order mark. ReadTiff
// can therefore succeed only if the start of the file was replaced.
TEST_F(TiffExport, OverwritesAnExistingFileWhole) {
  const std::string path = test::TempPath("over.tiff");
  WriteAll(path, std::vector<unsigned char>(1 << 20, 0xAB));
  ASSERT_EQ(SaveSymbolTiff(path, 300), "");
  TiffFacts f;
  ASSERT_TRUE(ReadTiff(path, f));
  EXPECT_EQ(f.xres, 300.0f);
}

// 127/254 is exactly one half and goes to 1, and its negative to -1. The product 10 * 2000000000
// exceeds 32 bits, so it needs a wider intermediate: 20000000000/254 = 78740157.48. A zero divisor
// gives -1.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct Case {
    int32_t a, b, c, expected;
  };
  const Case cases[] = {{10, 300, 254, 12}, {10, 96, 254, 4},   {10, 600, 254, 24},
                        {127, 1, 254, 1},   {-127, 1, 254, -1}, {10, 2000000000, 254, 78740157},
                        {1, 1, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b;
}

// A little-endian file with one directory of three entries; the two
// resolutions are RATIONALs at offsets 50 and 58.
std::vector<unsigned char> SmallTiff() {
  // The 66 bytes are an 8-byte header, a 2-byte entry count, three 12-byte entries at 10, 22 and
  // 34, a 4-byte link at 46 and two 8-byte rationals.
  std::vector<unsigned char> b(66, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  // Two I's mark little-endian order, 42 is the TIFF magic number, and the directory starts at
  // offset 8 with its entry count.
  b[0] = 'I';
  b[1] = 'I';
  put16(2, 42);
  put32(4, 8);
  put16(8, 3);
  // 256 ImageWidth SHORT 1 = 7
  put16(10, 256), put16(12, 3), put32(14, 1), put32(18, 7);
  // 282 XResolution RATIONAL 1 at 50
  put16(22, 282), put16(24, 5), put32(26, 1), put32(30, 50);
  // 283 YResolution RATIONAL 1 at 58
  put16(34, 283), put16(36, 5), put32(38, 1), put32(42, 58);
  // A zero link ends the chain of directories. Both resolutions then start out as 72/1, numerator
  // first.
  put32(46, 0);
  put32(50, 72), put32(54, 1);
  put32(58, 72), put32(62, 1);
  return b;
}

// The top byte is cast before the shift because it would otherwise be an int, and a value of 128
// or more would reach the sign bit.
uint32_t At32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(PatchTiffResolution, RewritesBothNumeratorsOnly) {
  const std::string path = test::TempPath("patch.tiff");
  // 32767 and 40000 lie on either side of the signed 16-bit limit, so a numerator squeezed through
  // a short would show.
  for (int32_t dpi : {300, 32767, 40000}) {
    std::vector<unsigned char> before = SmallTiff();
    WriteAll(path, before);
    PatchTiffResolution(path, dpi);
    std::vector<unsigned char> after = ReadAll(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(At32(after, 50), static_cast<uint32_t>(dpi));
    EXPECT_EQ(At32(after, 58), static_cast<uint32_t>(dpi));
    for (size_t i = 0; i < after.size(); ++i) {
      // Just the four numerator bytes of each rational may change. The denominators at 54 and 62
      // are compared along with the rest.
      if ((i >= 50 && i < 54) || (i >= 58 && i < 62)) continue;
      EXPECT_EQ(after[i], before[i]) << i;
    }
  }
}

TEST(PatchTiffResolution, LeavesFilesThatFailAChecksAlone) {
  struct Case {
    const char* what;
    void (*spoil)(std::vector<unsigned char>&);
  };
  // Where a case spoils the resolution entries it spoils both, since one left valid could still be
  // rewritten. Offset 200 lies beyond the 66 bytes, while 61 starts inside but its eight bytes
  // would end at 69. Cutting at 20 stops within the first entry, which runs from 10 to 21.
  const Case cases[] = {
      {"big-endian mark", [](std::vector<unsigned char>& b) { b[0] = b[1] = 'M'; }},
      {"not a RATIONAL", [](std::vector<unsigned char>& b) { b[24] = 4, b[36] = 3; }},
      {"value outside the file", [](std::vector<unsigned char>& b) { b[30] = 200, b[42] = 61; }},
      {"directory outside the file", [](std::vector<unsigned char>& b) { b[4] = 250; }},
      {"cut short", [](std::vector<unsigned char>& b) { b.resize(20); }},
  };
  const std::string path = test::TempPath("spoiled.tiff");
  for (const Case& c : cases) {
    std::vector<unsigned char> before = SmallTiff();
    c.spoil(before);
    WriteAll(path, before);
    PatchTiffResolution(path, 300);
    EXPECT_EQ(ReadAll(path), before) << c.what;
  }
  PatchTiffResolution(test::TempPath("missing.tiff"), 300);  // no file: nothing happens
  // Patching must not create the file it failed to find.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(test::TempPath("missing.tiff"))));
}

}  // namespace
}  // namespace qm
