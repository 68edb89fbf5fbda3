#include "output/tiff_export.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "output/file_save.h"
#include "output/symbol_bitmap.h"

namespace qm {

namespace {

uint32_t ReadLe(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// A growing byte buffer that libtiff reads, writes and seeks in as in a
// file.
struct MemoryFile {
  std::string bytes;
  uint64_t position = 0;
};

tmsize_t MemoryRead(thandle_t handle, void* buffer, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (size <= 0 || file->position >= file->bytes.size()) return 0;
  const uint64_t n =
      std::min<uint64_t>(static_cast<uint64_t>(size), file->bytes.size() - file->position);
  std::memcpy(buffer, file->bytes.data() + file->position, n);
  file->position += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t MemoryWrite(thandle_t handle, void* buffer, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (size <= 0) return 0;
  const uint64_t end = file->position + static_cast<uint64_t>(size);
  if (end > uint64_t{4} << 30) return -1;  // far past any image we make
  if (end > file->bytes.size()) file->bytes.resize(end);
  std::memcpy(file->bytes.data() + file->position, buffer, static_cast<size_t>(size));
  file->position = end;
  return size;
}

toff_t MemorySeek(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(file->position)
                 : whence == SEEK_END ? static_cast<int64_t>(file->bytes.size())
                                      : 0;
  int64_t target = base + static_cast<int64_t>(offset);
  if (target < 0) return static_cast<toff_t>(-1);
  file->position = static_cast<uint64_t>(target);
  return file->position;
}

int MemoryClose(thandle_t) { return 0; }

toff_t MemorySize(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }

int MemoryMap(thandle_t, void**, toff_t*) { return 0; }

void MemoryUnmap(thandle_t, void*, toff_t) {}

}  // namespace

std::string EncodeTiff(const QImage& source, int32_t dpi, std::string& bytes) {
  QImage image = source.convertToFormat(QImage::Format_RGB888);
  if (image.isNull()) return "There is no image to save.";
  TIFFSetWarningHandler(nullptr);
  TIFFSetErrorHandler(nullptr);
  MemoryFile memory;
  TIFF* tiff = TIFFClientOpen("memory", "wl", &memory, MemoryRead, MemoryWrite, MemorySeek,
                              MemoryClose, MemorySize, MemoryMap, MemoryUnmap);
  if (tiff == nullptr) return "The TIFF image cannot be made.";
  const uint32_t width = static_cast<uint32_t>(image.width());
  const uint32_t height = static_cast<uint32_t>(image.height());
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
  bool ok = true;
  // libtiff takes a non-const buffer; each scan line is copied once.
  std::vector<unsigned char> line(static_cast<size_t>(width) * 3);
  for (uint32_t row = 0; row < height && ok; ++row) {
    const uchar* scan = image.constScanLine(static_cast<int>(row));
    std::copy(scan, scan + line.size(), line.begin());
    ok = TIFFWriteScanline(tiff, line.data(), row, 0) >= 0;
  }
  ok = ok && TIFFWriteDirectory(tiff) != 0;
  TIFFClose(tiff);
  if (!ok) return "The TIFF image could not be made completely.";
  bytes = std::move(memory.bytes);
  return {};
}

void PatchTiffResolutionBytes(std::string& bytes, int32_t dpi) {
  const uint64_t size = bytes.size();
  auto* b = reinterpret_cast<unsigned char*>(bytes.data());
  if (size < 8 || b[0] != 'I' || b[1] != 'I') return;
  const uint64_t ifd = ReadLe(b + 4, 4);
  if (ifd + 2 > size) return;
  // Entries are read one after the other from the bytes being rewritten,
  // as they would be from a file patched in place.
  const int count = static_cast<int16_t>(ReadLe(b + ifd, 2));
  for (int i = 0; i < count; ++i) {
    const uint64_t at = ifd + 2 + 12 * static_cast<uint64_t>(i);
    if (at + 12 > size) return;
    const uint32_t tag = ReadLe(b + at, 2);
    const uint32_t type = ReadLe(b + at + 2, 2);
    const uint64_t valueOffset = ReadLe(b + at + 8, 4);
    constexpr uint32_t kRational = 5;
    if ((tag != 282 && tag != 283) || type != kRational || valueOffset + 8 > size) continue;
    const uint32_t value = static_cast<uint32_t>(dpi);
    for (int k = 0; k < 4; ++k) b[valueOffset + k] = static_cast<unsigned char>(value >> (8 * k));
  }
}

void PatchTiffResolution(const std::string& path, int32_t dpi) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) return;
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::string before = bytes;
  PatchTiffResolutionBytes(bytes, dpi);
  if (bytes == before) return;
  file.clear();
  file.seekp(0);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RenderSymbolTiff(int32_t dpi, std::string& bytes) {
  SymbolBitmap bitmap = RenderSymbolBitmap(dpi);
  if (bitmap.image.isNull()) return bitmap.error;
  std::string error = EncodeTiff(bitmap.image, dpi, bytes);
  if (error.empty()) PatchTiffResolutionBytes(bytes, dpi);
  return error;
}

std::string SaveSymbolTiff(const std::string& path, int32_t dpi) {
  std::string bytes;
  std::string error = RenderSymbolTiff(dpi, bytes);
  if (!error.empty()) return error;
  return SaveFileContents(path, bytes);
}

}  // namespace qm
