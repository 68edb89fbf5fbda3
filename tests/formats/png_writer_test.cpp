// SPDX-License-Identifier: Apache-2.0
#include "formats/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "output/qt_image.h"
#include "output/raster_formats.h"
#include "output/symbol_bitmap.h"
#include "tests/formats/fixtures.h"

namespace qm {
namespace {

// Reads a big-endian number, as PNG stores them: 00 00 2E 23 gives 11811. Each char goes through
// uint8_t first, since a signed char above 0x7F would otherwise smear ones over the higher bytes.
// The caller must have four bytes left at `at`.
uint32_t Big32(const std::string& b, size_t at) {
  return (uint32_t{static_cast<uint8_t>(b[at])} << 24) |
         (uint32_t{static_cast<uint8_t>(b[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(b[at + 2])} << 8) | static_cast<uint8_t>(b[at + 3]);
}

// What the file says of itself, and its pixels as libpng reads them
// (grey, or RGB for a colour file).
struct Png {
  // Set last in Read, so both stay 0 when libpng rejects the file, even if the header fields below
  // were filled.
  uint32_t width = 0, height = 0;
  // -1 because 0 is a real colour type, grey.
  int depth = 0, colourType = -1;
  uint32_t ppmX = 0, ppmY = 0;
  // -1 because 0 is a real value here too, the unknown unit; it means that no pHYs chunk was
  // found.
  int unit = -1;
  std::vector<uint8_t> pixels;
};

Png Read(const std::string& bytes) {
  Png png;
  // 33 bytes are the 8 of the signature and the 25 of a whole header chunk, so the fixed offsets
  // below stay inside the string.
  if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return png;
  // The header chunk comes first; pHYs anywhere before the data.
  png.depth = static_cast<uint8_t>(bytes[24]);
  // The signature, the chunk's length and type, and the two dimensions take 8 bytes each, which
  // puts the depth at 24 and the colour type at 25.
  png.colourType = static_cast<uint8_t>(bytes[25]);
  // Walks the chunks from just after the signature; the condition keeps each length and type
  // within the bytes.
  for (size_t at = 8; at + 8 <= bytes.size();) {
    const uint32_t length = Big32(bytes, at);
    // Nine bytes of data: two 4-byte densities and one byte for the unit.
    if (bytes.compare(at + 4, 4, "pHYs") == 0 && length == 9) {
      png.ppmX = Big32(bytes, at + 8);
      png.ppmY = Big32(bytes, at + 12);
      png.unit = static_cast<uint8_t>(bytes[at + 16]);
    }
    // The 12 are the length, type and checksum around the data. Widening the length first keeps a
    // huge one from wrapping in 32 bits.
    at += 12 + size_t{length};
  }
  png_image image{};
  // libpng refuses the read unless the version is set beforehand.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return png;
  // Both formats give 8 bits a channel, so a 1-bit file comes back as 0 and 255. That is why the
  // depth is taken from the header and not from here.
  image.format = png.colourType == PNG_COLOR_TYPE_RGB ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
  png.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.pixels.data(), 0, nullptr)) {
    png.pixels.clear();
    return png;
  }
  png.width = image.width;
  png.height = image.height;
  return png;
}

std::vector<uint8_t> Thresholded(const GrayRaster& raster) {
  std::vector<uint8_t> out(raster.pixels);
  for (uint8_t& p : out) p = p < 128 ? 0 : 255;
  return out;
}

// Each raster as the file holds it: the pixels (thresholded for one bit),
// the depth chosen, the resolution, and a file pngcheck accepts.
TEST(PngWriter, ReadsBackWithThePixelsDepthAndResolution) {
  GrayRaster forward = test::GreyRaster();
  // Shared rows that point forward are no drawing's: the writer ignores them.
  forward.rowSource.assign(static_cast<size_t>(forward.height), forward.height - 1);
  struct Case {
    const char* name;
    GrayRaster raster;
    int32_t dpi;
    int bits;
    // The depth expected in the file, which can be lower than the bits asked for: a raster of pure
    // black and white gets 1 even when 24 are asked, while a single grey pixel needs 8.
    int depth;
  };
  const Case cases[] = {
      {"ean13 at 300 dpi, 24 asked", test::Ean13Raster(300), 300, 24, 1},
      {"ean13, 1 bit", test::Ean13Raster(300), 300, 1, 1},
      {"ean13 at 254 dpi, 8 asked", test::Ean13Raster(254), 254, 8, 1},
      {"grey text, 24 asked", test::GreyRaster(), 300, 24, 8},
      {"grey text, 8 asked", test::GreyRaster(), 600, 8, 8},
      {"grey text, 1 bit", test::GreyRaster(), 300, 1, 1},
      {"grey, rows pointing forward", forward, 300, 8, 8},
      {"1x1 black", test::Raster(1, 1, 0), 72, 24, 1},
      {"1x1 just black at 1 bit", test::Raster(1, 1, 127), 96, 1, 1},
      {"1x1 just white at 1 bit", test::Raster(1, 1, 128), 96, 1, 1},
      {"1x1 grey", test::Raster(1, 1, 128), 96, 24, 8},
      {"very wide", test::NoiseRaster(100003, 2, 5), 300, 24, 1},
      {"very tall", test::Raster(1, 70001, 255), 1, 1, 1},
      {"13 wide, not a whole byte", test::NoiseRaster(13, 7, 9), 2400, 24, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "old";
    ASSERT_EQ(EncodePng(c.raster, c.dpi, c.bits, bytes), "");
    const Png png = Read(bytes);
    EXPECT_EQ(png.width, static_cast<uint32_t>(c.raster.width));
    EXPECT_EQ(png.height, static_cast<uint32_t>(c.raster.height));
    EXPECT_EQ(png.depth, c.depth);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_GRAY);
    // PNG counts pixels per metre in whole numbers, rounded to the nearest: 72 dpi is 2834.6 and
    // becomes 2835, 300 dpi becomes 11811.
    const uint32_t ppm = static_cast<uint32_t>(std::lround(c.dpi / 0.0254));
    EXPECT_EQ(png.ppmX, ppm);
    EXPECT_EQ(png.ppmY, ppm);
    EXPECT_EQ(png.unit, PNG_RESOLUTION_METER);
    EXPECT_TRUE(png.pixels == (c.bits == 1 ? Thresholded(c.raster) : c.raster.pixels));
    std::string said;
    EXPECT_EQ(test::RunOnFile("pngcheck", bytes, "check.png", &said), 0) << said;
  }
}

// One bit a pixel as the Qt export thresholds: the same pixels as its file.
TEST(PngWriter, OneBitIsTheQtExportsThreshold) {
  for (const GrayRaster& raster : {test::GreyRaster(), test::Ean13Raster(203)}) {
    std::string ours, qt;
    ASSERT_EQ(EncodePng(raster, 203, 1, ours), "");
    ASSERT_EQ(EncodePng(RasterImage(raster), 203, 1, qt), "");
    const Png a = Read(ours), b = Read(qt);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.ppmX, b.ppmX);
    // Two failed reads would both give empty pixels and compare equal.
    ASSERT_FALSE(a.pixels.empty());
    EXPECT_TRUE(a.pixels == b.pixels);
  }
}

// The drawing's shared rows only spare work: the file is the one the rows
// themselves give.
TEST(PngWriter, SharedRowsGiveTheSameFile) {
  const GrayRaster shared = test::Ean13Raster(300);
  // One entry a row; without them the comparison below would prove nothing.
  ASSERT_EQ(shared.rowSource.size(), static_cast<size_t>(shared.height));
  GrayRaster plain = shared;
  plain.rowSource.clear();
  for (int bits : {1, 24}) {
    std::string a, b;
    ASSERT_EQ(EncodePng(shared, 300, bits, a), "");
    ASSERT_EQ(EncodePng(plain, 300, bits, b), "");
    EXPECT_EQ(a, b) << bits;
  }
}

// Rows wider than zlib's window that repeat cost next to nothing: each is
// filtered against the one above.
TEST(PngWriter, RepeatedRowsCostNextToNothing) {
  // 40000 bytes a row exceed deflate's 32768-byte window, so it cannot reach back to the same spot
  // in the row above. Subtracting that row leaves zeros, which compress well.
  GrayRaster raster = test::Raster(40000, 100, 0);
  std::mt19937 random(3);
  // The index stays below the width, so this fills row 0 alone; the loop after it copies that row
  // to the other 99.
  for (int32_t x = 0; x < raster.width; ++x) raster.pixels[x] = static_cast<uint8_t>(random());
  for (int32_t y = 1; y < raster.height; ++y) {
    std::memcpy(raster.pixels.data() + static_cast<size_t>(y) * raster.width, raster.Row(0),
                raster.width);
  }
  std::string bytes;
  ASSERT_EQ(EncodePng(raster, 300, 8, bytes), "");
  EXPECT_EQ(Read(bytes).depth, 8);
  // One row of noise is 40000 bytes; all 100 rows as they are, 4 MB.
  EXPECT_LT(bytes.size(), 40000u + 100u * 1000u);
}

TEST(PngWriter, ColourPairIs24BitRgb) {
  const GrayRaster raster = test::GreyRaster();
  const RgbColour fore{10, 20, 200}, back{250, 240, 0};
  std::string bytes;
  ASSERT_EQ(EncodePngColour(raster, 300, fore, back, bytes), "");
  const Png png = Read(bytes);
  EXPECT_EQ(png.depth, 8);
  ASSERT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
  // Must hold before the loop, which reads three bytes for each grey pixel.
  ASSERT_EQ(png.pixels.size(), raster.pixels.size() * 3);
  EXPECT_EQ(test::RunOnFile("pngcheck", bytes, "colour.png"), 0);
  for (size_t i = 0; i < raster.pixels.size(); ++i) {
    const uint8_t g = raster.pixels[i];
    const uint8_t* rgb = &png.pixels[3 * i];
    // The two ends must match the colours exactly; only the greys between get room for rounding.
    if (g == 0) {
      ASSERT_EQ((std::vector<uint8_t>{rgb, rgb + 3}), (std::vector<uint8_t>{10, 20, 200}));
    } else if (g == 255) {
      ASSERT_EQ((std::vector<uint8_t>{rgb, rgb + 3}), (std::vector<uint8_t>{250, 240, 0}));
    } else {
      // Greys blend between the two, the lighter the nearer the background.
      const double t = g / 255.0;
      // For g = 51, t is 0.2 and the pixel is 58, 64, 160.
      EXPECT_NEAR(rgb[0], 10 + t * 240, 0.5);
      EXPECT_NEAR(rgb[1], 20 + t * 220, 0.5);
      EXPECT_NEAR(rgb[2], 200 - t * 200, 0.5);
    }
  }
  // Black on white is the grey file.
  std::string grey, blackOnWhite;
  ASSERT_EQ(EncodePng(raster, 300, 24, grey), "");
  // Equal bytes mean that the colour writer too must fall back to a grey file for this pair, not
  // write RGB with equal channels.
  ASSERT_EQ(EncodePngColour(raster, 300, {0, 0, 0}, {255, 255, 255}, blackOnWhite), "");
  EXPECT_EQ(grey, blackOnWhite);
}

TEST(PngWriter, WhatCannotBeWrittenIsAReason) {
  GrayRaster torn = test::Raster(10, 10, 255);
  // One byte short of 10 by 10 pixels.
  torn.pixels.resize(99);
  struct Case {
    GrayRaster raster;
    int32_t dpi;
    int bits;
  };
  // In order: an empty raster, no width, too few pixels, no resolution, and a bit count that is
  // not offered.
  const Case cases[] = {
      {GrayRaster{}, 300, 24},        {test::Raster(0, 5, 255), 300, 1}, {torn, 300, 24},
      {test::Raster(2, 2, 0), 0, 24}, {test::Raster(2, 2, 0), 300, 3},
  };
  for (const Case& c : cases) {
    std::string bytes = "kept";
    const std::string error = EncodePng(c.raster, c.dpi, c.bits, bytes);
    EXPECT_NE(error, "");
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(bytes, "kept");
  }
  std::string bytes = "kept";
  EXPECT_NE(EncodePngColour(torn, 300, {1, 2, 3}, {4, 5, 6}, bytes), "");
  EXPECT_EQ(bytes, "kept");
}

// Address space for the raster and not for its file: the writer says so.
[[noreturn]] void EncodeWithTooLittleMemory() {
  GrayRaster raster = test::Raster(4000, 4000, 0);
  std::mt19937 random(1);
  // Noise over all 256 values hardly compresses, so the file needs about the raster's own
  // 16,000,000 bytes.
  for (uint8_t& p : raster.pixels) p = static_cast<uint8_t>(random());
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  // Leaves 8 MiB above the present size, about half of what the file needs. The raster is filled
  // before this, so only the encoding runs short.
  const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (8 << 20);
  const rlimit cap{limit, limit};
  setrlimit(RLIMIT_AS, &cap);
  std::string bytes;
  const std::string error = EncodePng(raster, 300, 8, bytes);
  // EXPECT_EXIT matches its pattern against the child's stderr, so the reason has to be printed
  // there.
  std::fprintf(stderr, "%s\n", error.c_str());
  std::_Exit(error.find("memory") != std::string::npos ? 0 : 1);
}

TEST(PngWriterDeathTest, OutOfMemoryIsAReasonNotACrash) {
  if (test::kAddressSanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Both must hold: exit status 0 and the phrase in the printed reason. A crash or an uncaught
  // bad_alloc ends the child by a signal and fails the test.
  EXPECT_EXIT(EncodeWithTooLittleMemory(), testing::ExitedWithCode(0), "not enough memory");
}

}  // namespace
}  // namespace qm
