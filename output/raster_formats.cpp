// SPDX-License-Identifier: Apache-2.0
#include "output/raster_formats.h"

#include <tiffio.h>

#include <QBuffer>
#include <QImageWriter>
#include <cmath>
#include <cstring>
#include <vector>

namespace qm {

namespace {

// A TIFF written into memory through libtiff's client interface, so the
// bytes go to SaveFileContents like every other format's.
struct MemoryFile {
  std::string bytes;
  // May lie past the end of `bytes` after a seek; reads then give nothing and a write fills the
  // gap.
  uint64_t position = 0;
};

tmsize_t MemoryRead(thandle_t handle, void* data, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(handle);
  if (size < 0 || f->position >= f->bytes.size()) return 0;
  // Near the end the count is cut to what is left: 10 bytes asked for at position 6 of 8 gives 2.
  const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(size), f->bytes.size() - f->position);
  std::memcpy(data, f->bytes.data() + f->position, n);
  f->position += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t MemoryWrite(thandle_t handle, void* data, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(handle);
  if (size < 0) return -1;
  const uint64_t end = f->position + static_cast<uint64_t>(size);
  // Only a write past the end grows the file, with zeros in any gap a seek left; going back to
  // fill in an earlier offset overwrites in place.
  if (end > f->bytes.size()) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->position, data, static_cast<size_t>(size));
  f->position = end;
  return size;
}

toff_t MemorySeek(thandle_t handle, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  uint64_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? f->bytes.size() : 0;
  // toff_t is unsigned, so a negative offset arrives wrapped and the sum wraps back: 10 plus "-4"
  // is 6.
  f->position = base + offset;
  return f->position;
}

// Nothing to release: the MemoryFile belongs to EncodeMonoTiff, which takes the bytes after the
// close.
int MemoryClose(thandle_t) { return 0; }
toff_t MemorySize(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
// Zero tells libtiff that the file cannot be mapped, so it uses the read callback.
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}

}  // namespace

// Grey 127 turns black and 128 white, with no dithering. A null image comes back null.
QImage ThresholdedMono(const QImage& image) {
  QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  QImage mono(grey.width(), grey.height(), QImage::Format_Mono);
  if (mono.isNull()) return mono;
  // Index 0 is white and 1 black, so a set bit means black, which the TIFF writer relies on.
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  mono.setDotsPerMeterX(image.dotsPerMeterX());
  mono.setDotsPerMeterY(image.dotsPerMeterY());
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* in = grey.constScanLine(y);
    uchar* out = mono.scanLine(y);
    // The loop below only sets bits, so the row must start all white.
    std::memset(out, 0, static_cast<size_t>(mono.bytesPerLine()));
    for (int x = 0; x < grey.width(); ++x) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
      if (in[x] < 128) out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    }
  }
  return mono;
}

// An empty string means success; `bytes` is left untouched on failure. Any `bits` other than 1
// gives 24-bit colour.
std::string EncodePng(const QImage& image, int32_t dpi, int bits, std::string& bytes) {
  QImage out = bits == 1 ? ThresholdedMono(image) : image.convertToFormat(QImage::Format_RGB888);
  if (out.isNull()) return "There is not enough memory for the image.";
  // The bitmap's own 96 dpi sized its text; the file states the resolution
  // it was drawn at, in dots per metre as PNG keeps it.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  // At 300 dpi this is 11811, from 11811.02.
  out.setDotsPerMeterX(dotsPerMeter);
  out.setDotsPerMeterY(dotsPerMeter);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(out))
    return "The PNG image cannot be made: " + writer.errorString().toStdString() + ".";
  bytes.assign(data.constData(), static_cast<size_t>(data.size()));
  return {};
}

std::string EncodeMonoTiff(const QImage& image, int32_t dpi, std::string& bytes) {
  const QImage source = ThresholdedMono(image);
  if (source.isNull()) return "There is not enough memory for the image.";
  MemoryFile file;
  // These handlers are global to libtiff, not to this file; with none set, failures show only in
  // the return values checked below.
  TIFFSetWarningHandler(nullptr);
  TIFFSetErrorHandler(nullptr);
  // "l" fixes little-endian byte order whatever the machine. `file` must outlive the handle, since
  // the callbacks write into it.
  TIFF* tiff = TIFFClientOpen("memory", "wl", &file, MemoryRead, MemoryWrite, MemorySeek,
                              MemoryClose, MemorySize, NoMap, NoUnmap);
  if (tiff == nullptr) return "The TIFF image cannot be made.";
  const uint32_t width = static_cast<uint32_t>(source.width());
  const uint32_t height = static_cast<uint32_t>(source.height());
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  // One strip: Group 4 codes each row against the one before.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
  // Ten pixels need 2 bytes. Qt pads its rows to 4, so only this many are copied from each.
  std::vector<unsigned char> line((width + 7) / 8);
  bool ok = true;
  for (uint32_t row = 0; row < height && ok; ++row) {
    // ThresholdedMono's rows are already 1 for black, most significant bit
    // first, as MINISWHITE wants them.
    std::memcpy(line.data(), source.constScanLine(static_cast<int>(row)), line.size());
    ok = TIFFWriteScanline(tiff, line.data(), row, 0) >= 0;
  }
  // Writes out the pending strip and the tags while a failure can still be seen; TIFFClose returns
  // nothing.
  ok = ok && TIFFWriteDirectory(tiff) != 0;
  // Closed on failure too, to free the handle, and before the bytes are moved out, as closing may
  // still call the callbacks.
  TIFFClose(tiff);
  if (!ok) return "The TIFF image cannot be made.";
  bytes = std::move(file.bytes);
  return {};
}

}  // namespace qm
