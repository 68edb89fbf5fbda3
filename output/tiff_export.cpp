#include "output/tiff_export.h"

#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "output/symbol_bitmap.h"

namespace qm {

namespace {

uint32_t ReadLe(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string WriteTiff(const std::string& path, const QImage& source, int32_t dpi) {
  QImage image = source.convertToFormat(QImage::Format_RGB888);
  if (image.isNull()) return "There is no image to save.";
  TIFFSetWarningHandler(nullptr);
  TIFFSetErrorHandler(nullptr);
  TIFF* tiff = TIFFOpen(path.c_str(), "wl");
  if (tiff == nullptr) return "The file " + path + " cannot be written.";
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
  for (uint32_t row = 0; row < height && ok; ++row) {
    // libtiff takes a non-const buffer; the scan line is copied once.
    std::vector<unsigned char> line(image.constScanLine(static_cast<int>(row)),
                                    image.constScanLine(static_cast<int>(row)) + width * 3);
    ok = TIFFWriteScanline(tiff, line.data(), row, 0) >= 0;
  }
  ok = ok && TIFFWriteDirectory(tiff) != 0;
  TIFFClose(tiff);
  if (!ok) return "The file " + path + " could not be written completely.";
  return {};
}

void PatchTiffResolution(const std::string& path, int32_t dpi) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "r+b"));
  if (!file) return;
  FILE* f = file.get();
  if (std::fseek(f, 0, SEEK_END) != 0) return;
  const long size = std::ftell(f);
  if (size < 8) return;

  unsigned char header[8];
  if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(header, 1, 8, f) != 8) return;
  if (header[0] != 'I' || header[1] != 'I') return;
  const uint32_t ifd = ReadLe(header + 4, 4);
  if (ifd > static_cast<uint32_t>(size) - 2) return;

  unsigned char countBytes[2];
  if (std::fseek(f, static_cast<long>(ifd), SEEK_SET) != 0 ||
      std::fread(countBytes, 1, 2, f) != 2) {
    return;
  }
  const int16_t count = static_cast<int16_t>(ReadLe(countBytes, 2));
  for (int i = 0; i < count; ++i) {
    unsigned char entry[12];
    if (std::fread(entry, 1, 12, f) != 12) return;
    const uint32_t tag = ReadLe(entry, 2);
    const uint32_t type = ReadLe(entry + 2, 2);
    const uint32_t valueOffset = ReadLe(entry + 8, 4);
    if (tag != 282 && tag != 283) continue;
    constexpr uint32_t kRational = 5;
    if (type != kRational || valueOffset > static_cast<uint32_t>(size) - 8) continue;
    const long resume = std::ftell(f);
    const uint32_t value = static_cast<uint32_t>(dpi);
    const unsigned char numerator[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    if (std::fseek(f, static_cast<long>(valueOffset), SEEK_SET) != 0) return;
    if (std::fwrite(numerator, 1, 4, f) != 4) return;
    if (std::fseek(f, resume, SEEK_SET) != 0) return;
  }
}

std::string SaveSymbolTiff(const std::string& path, int32_t dpi) {
  SymbolBitmap bitmap = RenderSymbolBitmap(dpi);
  if (bitmap.image.isNull()) return bitmap.error;

  std::string pattern = FolderOf(path) + "/." + BaseName(path) + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    return "The file " + path + " cannot be written: " + std::strerror(errno) + ".";
  }
  // Give the file the permissions a newly created file would have.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  const std::string tempPath(temp.data());

  std::string error = WriteTiff(tempPath, bitmap.image, dpi);
  if (error.empty()) PatchTiffResolution(tempPath, dpi);
  if (error.empty() && std::rename(tempPath.c_str(), path.c_str()) != 0) {
    error = "The file " + path + " cannot be written: " + std::strerror(errno) + ".";
  }
  if (!error.empty()) {
    std::remove(tempPath.c_str());
    if (error.find(tempPath) != std::string::npos)
      error = "The file " + path + " cannot be written.";
  }
  return error;
}

}  // namespace qm
