// SPDX-License-Identifier: Apache-2.0
#include "formats/mono_tiff.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace qm {

namespace {

// The file in memory behind libtiff's client interface.
struct MemoryFile {
  std::string bytes;
  // May lie past the end after a seek: a read there returns 0, and a write first fills the gap
  // with zeros.
  uint64_t position = 0;
  // Set where an exception was caught, so that Failure can name the cause after libtiff has
  // returned.
  bool outOfMemory = false;
  std::string message;  // libtiff's first complaint
};

tmsize_t MemoryRead(thandle_t handle, void* data, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(handle);
  if (size < 0 || f->position >= f->bytes.size()) return 0;
  // The check above keeps this subtraction from wrapping. With 10 bytes, position 8 and size 4,
  // two bytes are read.
  const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(size), f->bytes.size() - f->position);
  std::memcpy(data, f->bytes.data() + f->position, n);
  f->position += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t MemoryWrite(thandle_t handle, void* data, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(handle);
  if (size < 0) return -1;
  const uint64_t end = f->position + static_cast<uint64_t>(size);
  try {
    // Grows the file but never shrinks it, so libtiff can go back and patch earlier bytes without
    // losing what follows.
    if (end > f->bytes.size()) f->bytes.resize(end);
  } catch (const std::exception&) {
    f->outOfMemory = true;
    return -1;
  }
  std::memcpy(f->bytes.data() + f->position, data, static_cast<size_t>(size));
  f->position = end;
  return size;
}

toff_t MemorySeek(thandle_t handle, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  const uint64_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? f->bytes.size() : 0;
  // The offset is unsigned, so a negative one arrives wrapped, and the addition wraps it back: -4
  // from position 10 gives 6.
  f->position = base + offset;
  return f->position;
}

int MemoryClose(thandle_t) { return 0; }
toff_t MemorySize(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
// Reporting failure makes libtiff use the read callback instead of a mapping.
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char* format, va_list args) {
  auto* f = static_cast<MemoryFile*>(user);
  // Only the first message is kept, since later ones often just follow from it.
  if (f->message.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    // Nothing may be thrown through libtiff.
    try {
      f->message = text;
    } catch (const std::exception&) {
      f->outOfMemory = true;
    }
  }
  return 1;  // handled: libtiff's global handler stays silent
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// One bit a pixel, most significant first, 1 for black as white-is-zero
// has it: a pixel below 128 is black.
void PackMono(const uint8_t* in, int32_t width, uint8_t* out) {
  int32_t x = 0;
  for (; x + 8 <= width; x += 8, in += 8) {
    unsigned byte = 0;
    // Collects 1 for white, and the complement below makes it 1 for black: 0, 0, 255, 255, 255,
    // 255, 255, 0 gives 0x3E, stored as 0xC1.
    for (int i = 0; i < 8; ++i) byte = (byte << 1) | (in[i] >> 7);
    *out++ = static_cast<uint8_t>(~byte);
  }
  if (x < width) {
    unsigned byte = 0;
    int i = 0;
    // Inverts pixel by pixel, because a complement of the whole byte would turn the unused low
    // bits black. Three pixels 0, 255, 0 give 0xA0.
    for (; x < width; ++x, ++i) byte |= static_cast<unsigned>((in[i] >> 7) ^ 1) << (7 - i);
    *out = static_cast<uint8_t>(byte);
  }
}

// Memory is tested first, so a write that failed for lack of it is not reported as whatever
// libtiff made of the failure. The tests match libtiff's wording; a message they do not know is
// passed on in the last sentence.
std::string Failure(const MemoryFile& file) {
  // libtiff says "Out of memory" or, for its coding buffers, "No space".
  if (file.outOfMemory || file.message.find("memory") != std::string::npos ||
      file.message.find("No space") != std::string::npos) {
    return "There is not enough memory for the TIFF image.";
  }
  if (file.message.find("Maximum TIFF file size") != std::string::npos) {
    return "The image is too large for a TIFF file.";
  }
  if (file.message.empty()) return "The TIFF image cannot be made.";
  return "The TIFF image cannot be made: " + file.message + ".";
}

}  // namespace

std::string EncodeMonoTiff(const GrayRaster& raster, int32_t dpi, std::string& bytes) {
  std::string error = RasterWriteError(raster, dpi);
  if (!error.empty()) return error;
  MemoryFile file;
  std::vector<uint8_t> line;
  try {
    line.resize((static_cast<size_t>(raster.width) + 7) / 8);
  } catch (const std::bad_alloc&) {
    return "There is not enough memory for the TIFF image.";
  }
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return "There is not enough memory for the TIFF image.";
  // The handlers are set before the open, so that its own errors reach `file` as well.
  TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &file);
  TIFF* tiff = TIFFClientOpenExt("memory", "wl", &file, MemoryRead, MemoryWrite, MemorySeek,
                                 MemoryClose, MemorySize, NoMap, NoUnmap, options);
  TIFFOpenOptionsFree(options);
  if (tiff == nullptr) return Failure(file);
  const uint32_t width = static_cast<uint32_t>(raster.width);
  const uint32_t height = static_cast<uint32_t>(raster.height);
  // The chain stops at the first tag that fails; the row loop is then skipped, but the handle is
  // still closed below.
  bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) &&
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) &&
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1) &&
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) &&
            TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4) &&
            // One strip: Group 4 codes each row against the one before.
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height) &&
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi)) &&
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
  RowSources sources(raster);
  // No row has index -1, so the first row is packed.
  int32_t packed = -1;  // the source row `line` holds
  for (uint32_t row = 0; row < height && ok; ++row) {
    const int32_t source = sources.Source(static_cast<int32_t>(row));
    // A repeated row is packed once: Group 4 reads the row, never changes it.
    if (source != packed) {
      PackMono(raster.Row(source), raster.width, line.data());
      packed = source;
    }
    ok = TIFFWriteScanline(tiff, line.data(), row, 0) >= 0;
  }
  // Called explicitly because TIFFClose returns nothing: this way a failure to flush the strip or
  // write the directory shows in `ok`.
  ok = ok && TIFFWriteDirectory(tiff) != 0;
  // Runs after a failure too, to free the handle. It may still write through the callbacks, so
  // `file` is examined and its bytes are moved out only afterwards.
  TIFFClose(tiff);
  if (!ok || file.outOfMemory) return Failure(file);
  bytes = std::move(file.bytes);
  return {};
}

}  // namespace qm
