// SPDX-License-Identifier: Apache-2.0
#include "formats/png_writer.h"

#include <png.h>

#include <array>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace qm {

namespace {

// Level 1 of zlib: the rows that repeat are runs of zeros after the Up
// filter, which the fastest level packs nearly as tightly as the default
// does (an EAN-13 at 300 dpi: 345 bytes against 262, in 42 us against 100;
// the 144 x 144 Data Matrix: 6.6 KB against 5.2, in 0.38 ms against 1.1;
// bench/formats_bench.cpp).
constexpr int kZlibLevel = 1;

enum class PngKind { kMono, kGrey, kRgb, kRgba };

// Everything the writing needs, set up before libpng may jump out of it.
struct PngJob {
  const GrayRaster* raster = nullptr;
  PngKind kind = PngKind::kGrey;
  uint32_t dotsPerMetre = 0;
  std::array<uint8_t, 256 * 4> colours{};  // grey to RGB (kRgb) or RGBA (kRgba)
  std::vector<uint8_t> line;               // one converted row
  std::string* out = nullptr;
  std::string message;  // libpng's reason, when it stopped
  bool outOfMemory = false;
};

void OnError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  // Nothing may be thrown through libpng: a message that does not fit is
  // a lack of memory.
  try {
    if (job->message.empty() && message != nullptr) job->message = message;
  } catch (const std::exception&) {
    job->outOfMemory = true;
  }
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, size_t size) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    job->out->append(reinterpret_cast<const char*>(data), size);
  } catch (const std::exception&) {
    ok = false;  // bad_alloc or length_error: the file does not fit
  }
  if (!ok) {
    job->outOfMemory = true;
    png_error(png, "out of memory");
  }
}

void OnFlush(png_structp) {}

// One bit a pixel, most significant first, 1 for white as PNG's grey has
// it: a pixel below 128 is black.
void PackMono(const uint8_t* in, int32_t width, uint8_t* out) {
  int32_t x = 0;
  for (; x + 8 <= width; x += 8, in += 8) {
    unsigned byte = 0;
    for (int i = 0; i < 8; ++i) byte = (byte << 1) | (in[i] >> 7);
    *out++ = static_cast<uint8_t>(byte);
  }
  if (x < width) {
    unsigned byte = 0;
    int i = 0;
    for (; x < width; ++x, ++i) byte |= static_cast<unsigned>(in[i] >> 7) << (7 - i);
    *out = static_cast<uint8_t>(byte);
  }
}

void SpreadRgb(const uint8_t* in, int32_t width, const std::array<uint8_t, 1024>& colours,
               unsigned channels, uint8_t* out) {
  for (int32_t x = 0; x < width; ++x, out += channels)
    std::memcpy(out, &colours[in[x] * channels], channels);
}

// Whether every pixel is 0 or 255, looking at each distinct row once.
bool PureBlackAndWhite(const GrayRaster& raster) {
  RowSources sources(raster);
  int32_t last = -1;
  for (int32_t y = 0; y < raster.height; ++y) {
    const int32_t source = sources.Source(y);
    if (source == last) continue;
    last = source;
    const uint8_t* row = raster.Row(y);
    // 0 and 255 are the two values that wrap to 1 and 0 when one is added.
    unsigned other = 0;
    for (int32_t x = 0; x < raster.width; ++x) other |= static_cast<uint8_t>(row[x] + 1) > 1;
    if (other != 0) return false;
  }
  return true;
}

// The libpng calls, in a frame that holds nothing with a destructor, as
// its error jump demands.
bool WritePng(png_structp png, png_infop info, PngJob& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  const GrayRaster& raster = *job.raster;
  png_set_write_fn(png, &job, OnWrite, OnFlush);
  // Sizes are the raster's, which the drawing already bounded.
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  const int depth = job.kind == PngKind::kMono ? 1 : 8;
  const int type = job.kind == PngKind::kRgb    ? PNG_COLOR_TYPE_RGB
                   : job.kind == PngKind::kRgba ? PNG_COLOR_TYPE_RGB_ALPHA
                                                : PNG_COLOR_TYPE_GRAY;
  png_set_IHDR(png, info, static_cast<png_uint_32>(raster.width),
               static_cast<png_uint_32>(raster.height), depth, type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, job.dotsPerMetre, job.dotsPerMetre, PNG_RESOLUTION_METER);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, kZlibLevel);
  png_write_info(png, info);
  RowSources sources(raster);
  int32_t converted = -1;  // the source row `job.line` holds
  for (int32_t y = 0; y < raster.height; ++y) {
    const int32_t source = sources.Source(y);
    const uint8_t* row = raster.Row(source);
    if (job.kind != PngKind::kGrey && source != converted) {
      if (job.kind == PngKind::kMono) {
        PackMono(row, raster.width, job.line.data());
      } else {
        SpreadRgb(row, raster.width, job.colours, job.kind == PngKind::kRgba ? 4 : 3,
                  job.line.data());
      }
      converted = source;
    }
    png_write_row(png, job.kind == PngKind::kGrey ? row : job.line.data());
  }
  png_write_end(png, info);
  return true;
}

std::string Encode(PngJob& job, int32_t dpi, std::string& bytes) {
  const GrayRaster& raster = *job.raster;
  job.dotsPerMetre = static_cast<uint32_t>(std::lround(dpi / 0.0254));
  std::string out;
  job.out = &out;
  try {
    const size_t width = static_cast<size_t>(raster.width);
    if (job.kind == PngKind::kMono) job.line.resize((width + 7) / 8);
    if (job.kind == PngKind::kRgb) job.line.resize(width * 3);
    if (job.kind == PngKind::kRgba) job.line.resize(width * 4);
  } catch (const std::bad_alloc&) {
    return "There is not enough memory for the PNG image.";
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool ok = info != nullptr && WritePng(png, info, job);
  png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
  if (!ok) {
    if (job.outOfMemory || info == nullptr || job.message.find("memory") != std::string::npos) {
      return "There is not enough memory for the PNG image.";
    }
    return "The PNG image cannot be made: " + job.message + ".";
  }
  bytes = std::move(out);
  return {};
}

}  // namespace

std::string EncodePng(const GrayRaster& raster, int32_t dpi, int bits, std::string& bytes) {
  std::string error = RasterWriteError(raster, dpi);
  if (!error.empty()) return error;
  if (bits != 1 && bits != 8 && bits != 24) return "A PNG image has 1, 8 or 24 bits a pixel.";
  PngJob job;
  job.raster = &raster;
  job.kind = bits == 1 || PureBlackAndWhite(raster) ? PngKind::kMono : PngKind::kGrey;
  return Encode(job, dpi, bytes);
}

std::string EncodePngColour(const GrayRaster& raster, int32_t dpi, RgbColour foreground,
                            RgbColour background, std::string& bytes) {
  const bool blackOnWhite = foreground.red == 0 && foreground.green == 0 && foreground.blue == 0 &&
                            background.red == 255 && background.green == 255 &&
                            background.blue == 255;
  if (blackOnWhite) return EncodePng(raster, dpi, 24, bytes);
  std::string error = RasterWriteError(raster, dpi);
  if (!error.empty()) return error;
  PngJob job;
  job.raster = &raster;
  job.kind = PngKind::kRgb;
  // Grey g keeps g/255 of the background and the rest of the foreground.
  auto mix = [](uint8_t fore, uint8_t back, unsigned g) {
    return static_cast<uint8_t>((back * g + fore * (255 - g) + 127) / 255);
  };
  for (unsigned g = 0; g < 256; ++g) {
    job.colours[3 * g] = mix(foreground.red, background.red, g);
    job.colours[3 * g + 1] = mix(foreground.green, background.green, g);
    job.colours[3 * g + 2] = mix(foreground.blue, background.blue, g);
  }
  return Encode(job, dpi, bytes);
}

std::string EncodePngAlpha(const GrayRaster& raster, int32_t dpi, RgbColour foreground,
                           std::string& bytes) {
  std::string error = RasterWriteError(raster, dpi);
  if (!error.empty()) return error;
  PngJob job;
  job.raster = &raster;
  job.kind = PngKind::kRgba;
  // Grey g is the foreground at an opacity of 1 - g/255: white is no ink
  // at all, and an anti-aliased edge blends with whatever lies below.
  for (unsigned g = 0; g < 256; ++g) {
    job.colours[4 * g] = foreground.red;
    job.colours[4 * g + 1] = foreground.green;
    job.colours[4 * g + 2] = foreground.blue;
    job.colours[4 * g + 3] = static_cast<uint8_t>(255 - g);
  }
  return Encode(job, dpi, bytes);
}

}  // namespace qm
