// SPDX-License-Identifier: Apache-2.0
#include "formats/mono_tiff.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "output/qt_image.h"
#include "output/raster_formats.h"
#include "output/symbol_bitmap.h"
#include "tests/formats/fixtures.h"

namespace qm {
namespace {

// The tags the 1-bit file must carry, and its pixels as libtiff decodes
// them (0 black, 255 white).
struct Tiff {
  // Stays false when libtiff cannot open the file and turns false again at the first row it cannot
  // decode, so check it before the other fields.
  bool read = false;
  uint32_t width = 0, height = 0;
  uint16_t bits = 0, samples = 0, compression = 0, photometric = 0, unit = 0;
  float xres = 0, yres = 0;
  std::vector<uint8_t> pixels;
};

// The bytes go through a temporary file because TIFFOpen takes a path. The stream is a temporary
// closed at the end of its own statement, so everything is on disk before libtiff opens it.
Tiff Read(const std::string& bytes) {
  Tiff t;
  const std::string path = test::TempPath("read.tiff");
  { std::ofstream(path, std::ios::binary) << bytes; }
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return t;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &t.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &t.height);
  TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &t.bits);
  TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &t.samples);
  TIFFGetField(tiff, TIFFTAG_COMPRESSION, &t.compression);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &t.photometric);
  TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &t.unit);
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &t.xres);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &t.yres);
  std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(tiff)));
  t.read = true;
  // Group 4 codes each row against the one above it, so rows are read in order from 0, stopping
  // after the first failure.
  for (uint32_t y = 0; y < t.height && t.read; ++y) {
    t.read = TIFFReadScanline(tiff, line.data(), y, 0) >= 0;
    for (uint32_t x = 0; x < t.width; ++x) {
      // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of byte 1.
      const bool set = (line[x / 8] >> (7 - x % 8)) & 1;
      // White is zero.
      t.pixels.push_back(set ? 0 : 255);
    }
  }
  TIFFClose(tiff);
  return t;
}

// The expected pixels, cut between 127 and 128: 127 becomes 0 and 128 becomes 255.
std::vector<uint8_t> Thresholded(const GrayRaster& raster) {
  std::vector<uint8_t> out(raster.pixels);
  for (uint8_t& p : out) p = p < 128 ? 0 : 255;
  return out;
}

TEST(MonoTiff, ReadsBackThresholdedWithItsTags) {
  struct Case {
    const char* name;
    GrayRaster raster;
    int32_t dpi;
  };
  // The 1x1 rasters sit on either side of the cut. Widths 100003 and 13 are no multiples of 8 and
  // leave 3 and 5 pixels in a row's last byte.
  const Case cases[] = {
      {"ean13 at 300 dpi", test::Ean13Raster(300), 300},
      {"grey text", test::GreyRaster(), 203},
      {"1x1 just black", test::Raster(1, 1, 127), 72},
      {"1x1 just white", test::Raster(1, 1, 128), 72},
      {"very wide", test::NoiseRaster(100003, 3, 2), 600},
      {"very tall", test::Raster(1, 70001, 0), 1},
      {"13 wide", test::NoiseRaster(13, 9, 4), 2400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Content already in the string must be replaced, not appended to; the signature check at
    // offset 0 would see it.
    std::string bytes = "old";
    ASSERT_EQ(EncodeMonoTiff(c.raster, c.dpi, bytes), "");
    // The explicit length 4 keeps the zero byte, which would otherwise end the literal.
    EXPECT_EQ(bytes.compare(0, 4, std::string("II*\0", 4)), 0);  // little-endian
    const Tiff t = Read(bytes);
    ASSERT_TRUE(t.read);
    EXPECT_EQ(t.width, static_cast<uint32_t>(c.raster.width));
    EXPECT_EQ(t.height, static_cast<uint32_t>(c.raster.height));
    EXPECT_EQ(t.bits, 1);
    EXPECT_EQ(t.samples, 1);
    EXPECT_EQ(t.compression, COMPRESSION_CCITTFAX4);
    EXPECT_EQ(t.photometric, PHOTOMETRIC_MINISWHITE);
    EXPECT_EQ(t.unit, RESUNIT_INCH);
    EXPECT_EQ(t.xres, static_cast<float>(c.dpi));
    EXPECT_EQ(t.yres, static_cast<float>(c.dpi));
    EXPECT_TRUE(t.pixels == Thresholded(c.raster));
    std::string said;
    EXPECT_EQ(test::RunOnFile("tiffinfo -D", bytes, "check.tiff", &said), 0) << said;
    // Matches both "Error" and "error"; RunOnFile adds stderr to the text it returns.
    EXPECT_EQ(said.find("rror"), std::string::npos) << said;
  }
}

// The file the Qt export makes of the same pixels, byte for byte, with or
// without the drawing's shared rows.
TEST(MonoTiff, TheQtExportsFile) {
  GrayRaster plain = test::Ean13Raster(300);
  ASSERT_FALSE(plain.rowSource.empty());
  // Copied before the clear below, so the two rasters differ in rowSource alone. The assertion
  // above makes sure there are shared rows to drop.
  const GrayRaster shared = plain;
  plain.rowSource.clear();
  for (const GrayRaster& raster : {shared, plain, test::GreyRaster()}) {
    std::string ours, qt;
    ASSERT_EQ(EncodeMonoTiff(raster, 300, ours), "");
    ASSERT_EQ(EncodeMonoTiff(RasterImage(raster), 300, qt), "");
    EXPECT_EQ(ours, qt);
  }
}

// Several batch workers at once, each with its own raster.
TEST(MonoTiff, WorkersWriteAtOnce) {
  const GrayRaster raster = test::Ean13Raster(300);
  std::string expected;
  ASSERT_EQ(EncodeMonoTiff(raster, 300, expected), "");
  // Sized before any thread starts: each worker keeps a reference to its own element, which
  // growing the vector would invalidate.
  std::vector<std::string> files(6);
  std::vector<std::thread> workers;
  for (std::string& file : files) {
    // All six threads read the one raster through the reference, and each writes only its own
    // string.
    workers.emplace_back([&raster, &file] {
      for (int i = 0; i < 20; ++i) EncodeMonoTiff(raster, 300, file);
    });
  }
  // Joining comes before the comparison, which would otherwise race with the workers.
  for (std::thread& w : workers) w.join();
  for (const std::string& file : files) EXPECT_EQ(file, expected);
}

TEST(MonoTiff, WhatCannotBeWrittenIsAReason) {
  GrayRaster torn = test::Raster(10, 10, 255);
  // One byte more than 10 by 10 pixels need.
  torn.pixels.resize(101);
  struct Case {
    GrayRaster raster;
    int32_t dpi;
  };
  const Case cases[] = {
      {GrayRaster{}, 300},
      {test::Raster(5, 0, 255), 300},
      {torn, 300},
      {test::Raster(2, 2, 0), -3},
  };
  for (const Case& c : cases) {
    std::string bytes = "kept";
    const std::string error = EncodeMonoTiff(c.raster, c.dpi, bytes);
    EXPECT_NE(error, "");
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A refusal leaves the caller's string as it was.
    EXPECT_EQ(bytes, "kept");
  }
}

// Noise codes to more than its own bits; the file's room is capped.
[[noreturn]] void EncodeWithTooLittleMemory() {
  // Built before the cap: 64,000,000 bytes in memory, 8,000,000 when packed to one bit a pixel.
  const GrayRaster raster = test::NoiseRaster(8000, 8000, 7);
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  // The first number in statm is the process's size in pages, so the cap leaves 4 MiB above what
  // is already mapped, half of what the packed pixels alone would take.
  const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (4 << 20);
  const rlimit cap{limit, limit};
  setrlimit(RLIMIT_AS, &cap);
  std::string bytes;
  const std::string error = EncodeMonoTiff(raster, 300, bytes);
  std::fprintf(stderr, "%s\n", error.c_str());
  // Leaves at once, without static destructors or exit handlers running under the cap. Status 0
  // means the reason spoke of memory.
  std::_Exit(error.find("memory") != std::string::npos ? 0 : 1);
}

TEST(MonoTiffDeathTest, OutOfMemoryIsAReasonNotACrash) {
  if (test::kAddressSanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
  // This style runs the test binary afresh for the child instead of only forking, so the cap stays
  // out of the parent and the child starts without earlier tests' memory.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EncodeWithTooLittleMemory(), testing::ExitedWithCode(0), "not enough memory");
}

}  // namespace
}  // namespace qm
