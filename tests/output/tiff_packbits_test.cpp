// SPDX-License-Identifier: Apache-2.0
#include "output/tiff_packbits.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <QImage>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

// The image as libtiff reads it back from the file.
QImage Decode(const std::string& bytes, uint16_t& compression, uint32_t& dpi) {
  // The process id keeps test processes that run side by side off one another's file. Calls within
  // one process share the name, and "wb" empties whatever an earlier call left there.
  std::string path = "/tmp/quellmark-packbits-" + std::to_string(getpid()) + ".tiff";
  {
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  TIFF* t = TIFFOpen(path.c_str(), "r");
  // A null image differs from the encoded one, so a file libtiff rejects shows up as a failed
  // comparison in the caller.
  if (t == nullptr) return {};
  uint32_t w = 0, h = 0;
  float xres = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres);
  dpi = static_cast<uint32_t>(xres);
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
  for (uint32_t row = 0; row < h; ++row) {
    // Decoding goes straight into the QImage one row at a time because QImage pads its rows to
    // four bytes. At width 97 a row has 291 bytes of pixels but takes 292.
    if (TIFFReadScanline(t, image.scanLine(static_cast<int>(row)), row, 0) < 0) {
      TIFFClose(t);
      return {};
    }
  }
  TIFFClose(t);
  std::remove(path.c_str());
  return image;
}

// Any TIFF through libtiff's RGBA reading, as black and white.
QImage DecodeRgba(const std::string& bytes) {
  std::string path = "/tmp/quellmark-packbits-mono-" + std::to_string(getpid()) + ".tiff";
  {
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (t == nullptr) return {};
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  // Widening w first makes the product size_t, so it can't wrap at 32 bits.
  std::vector<uint32_t> rgba(size_t{w} * h);
  // The top-left orientation puts row 0 at the top, which is what the rgba[y * w + x] lookup below
  // relies on. libtiff's plain RGBA call starts at the bottom row.
  const bool ok = TIFFReadRGBAImageOriented(t, w, h, rgba.data(), ORIENTATION_TOPLEFT, 0) != 0;
  TIFFClose(t);
  std::remove(path.c_str());
  if (!ok) return {};
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      image.setPixel(static_cast<int>(x), static_cast<int>(y),
                     TIFFGetR(rgba[y * w + x]) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  return image;
}

// Builds the picture DecodeRgba should return: red below 128 turns black, so 127 is black and 128
// white. Red stands for the whole pixel, which holds for grey images only. The format matches
// DecodeRgba's because QImage equality compares formats too.
QImage Thresholded(const QImage& image) {
  QImage out(image.size(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      out.setPixel(x, y, qRed(image.pixel(x, y)) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  return out;
}

TEST(TiffPackBits, EveryPixelComesBack) {
  std::mt19937 random(7);
  // The name selects the pattern in the pixel loop as well as labelling failures. "one pixel" and
  // "one row" match no pattern there and stay white.
  struct Case {
    const char* name;
    int width;
    int height;
  };
  const Case cases[] = {{"one pixel", 1, 1}, {"one row", 300, 1}, {"one column", 1, 50},
                        {"runs", 131, 40},   {"noise", 97, 33},   {"bars", 600, 120}};
  for (const Case& c : cases) {
    QImage image(c.width, c.height, QImage::Format_RGB888);
    image.fill(Qt::white);
    const std::string name = c.name;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        QRgb v = qRgb(255, 255, 255);
        if (name == "noise") v = qRgb(random() % 256, random() % 256, random() % 2 * 255);
        // Runs of every length around PackBits' 128-byte limit, row by row.
        if (name == "runs") v = (x / (y + 120)) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        // Repeated rows, a changed row, then the first row again.
        if (name == "bars") v = (x / 7) % 3 == 0 && y > 10 && y < 100 && y != 50 ? 0 : 0xFFFFFF;
        if (name == "one column") v = y % 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        image.setPixel(x, y, v);
      }
    }
    std::string bytes;
    // An empty string means success. The checks below need the bytes, so a failure here ends the
    // test.
    ASSERT_EQ(EncodeTiffPackBits(image, 300, bytes), "") << c.name;
    uint16_t compression = 0;
    uint32_t dpi = 0;
    // Decode also fills compression and dpi, so it has to run before the two checks that follow.
    EXPECT_EQ(Decode(bytes, compression, dpi), image) << c.name;
    EXPECT_EQ(compression, COMPRESSION_PACKBITS);
    EXPECT_EQ(dpi, 300u);
    // A grey raster of the same pixels gives the same file.
    bool gray = true;
    GrayRaster raster{c.width, c.height, {}, {}, {}};
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        QRgb p = image.pixel(x, y);
        // One coloured pixel turns this false for good, which keeps the noise image out of the
        // grey and mono comparisons.
        gray = gray && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
        raster.pixels.push_back(static_cast<uint8_t>(qRed(p)));
      }
    }
    if (gray) {
      std::string fromRaster;
      ASSERT_EQ(EncodeTiffPackBits(raster, 300, fromRaster), "");
      EXPECT_EQ(fromRaster, bytes) << c.name;
      // One bit a pixel: black where the grey is below half, any width.
      std::string mono;
      ASSERT_EQ(EncodeMonoTiffPackBits(raster, 300, mono), "");
      EXPECT_EQ(DecodeRgba(mono), Thresholded(image)) << c.name;
    }
    // The limit is 1440 bytes. A barred row has 58 runs of two bytes each, 116 bytes, so writing
    // out its 88 occurrences would take 10208.
    if (name == "bars") {
      // Repeated rows are stored once: far less than one encoded row a row.
      EXPECT_LT(bytes.size(), 8u * 600 * 3 / 10) << bytes.size();
    }
  }
}

TEST(TiffPackBits, PackBitsOfKnownBytes) {
  // Three A's give 1 - 3 = -2, or 0xFE; 130 x's split into 128 (0x81) and 2 (0xFF). Strings
  // holding a zero byte need an explicit length, and the literals are broken up so that a
  // following A or B isn't read as another hex digit.
  struct Case {
    std::string in;
    std::string out;
  };
  // A run of n bytes is 1 - n and the byte; n literal bytes are n - 1 and them.
  const Case cases[] = {
      {"AAAB", std::string("\xFE"
                           "A\x00"
                           "B",
                           4)},
      {"ABCD", std::string("\x03"
                           "ABCD")},
      {std::string(130, 'x'), std::string("\x81x\xFFx", 4)},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendPackBits(reinterpret_cast<const unsigned char*>(c.in.data()), c.in.size(), out);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

}  // namespace
}  // namespace qm
