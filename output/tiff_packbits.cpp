#include "output/tiff_packbits.h"

#include <cstring>
#include <vector>

namespace qm {

namespace {

void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Set32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

enum : uint16_t { kShort = 3, kLong = 4, kRational = 5 };

}  // namespace

void AppendPackBits(const unsigned char* b, size_t n, std::string& out) {
  size_t i = 0;
  while (i < n) {
    // A run of equal bytes, up to 128.
    size_t run = 1;
    while (i + run < n && run < 128 && b[i + run] == b[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<char>(static_cast<int8_t>(1 - static_cast<int>(run))));
      out.push_back(static_cast<char>(b[i]));
      i += run;
      continue;
    }
    // Literal bytes until a run of three or more begins, up to 128.
    size_t start = i;
    size_t len = 0;
    while (i < n && len < 128) {
      if (i + 2 < n && b[i] == b[i + 1] && b[i] == b[i + 2]) break;
      ++i;
      ++len;
    }
    out.push_back(static_cast<char>(len - 1));
    out.append(reinterpret_cast<const char*>(b + start), len);
  }
}

namespace {

// Rows of a QImage in 24-bit RGB.
struct ImageRows {
  const QImage& image;
  size_t bytes;
  bool Same(uint32_t a, uint32_t b) const {
    return std::memcmp(image.constScanLine(static_cast<int>(a)),
                       image.constScanLine(static_cast<int>(b)), bytes) == 0;
  }
  const unsigned char* Rgb(uint32_t y) { return image.constScanLine(static_cast<int>(y)); }
};

// Rows of a grey raster, spread to RGB only when a row is encoded.
struct GrayRows {
  const GrayRaster& raster;
  std::vector<unsigned char> line;
  bool Same(uint32_t a, uint32_t b) const {
    return std::memcmp(raster.Row(static_cast<int32_t>(a)), raster.Row(static_cast<int32_t>(b)),
                       static_cast<size_t>(raster.width)) == 0;
  }
  const unsigned char* Rgb(uint32_t y) {
    const uint8_t* in = raster.Row(static_cast<int32_t>(y));
    line.resize(static_cast<size_t>(raster.width) * 3);
    for (int32_t x = 0; x < raster.width; ++x)
      line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = in[x];
    return line.data();
  }
};

template <typename Rows>
std::string Encode(uint32_t width, uint32_t height, Rows& rows, int32_t dpi, std::string& out) {
  const size_t rowBytes = size_t{width} * 3;
  out.clear();
  out.append("II*\0", 4);
  Put32(out, 0);  // offset of the directory, set below

  std::vector<uint32_t> offsets(height);
  std::vector<uint32_t> counts(height);
  uint32_t previous = 0;  // the last row encoded or matched
  for (uint32_t row = 0; row < height; ++row) {
    uint32_t same = row;
    if (row > 0 && rows.Same(row, previous)) {
      same = previous;
    } else if (row > 0 && rows.Same(row, 0)) {
      same = 0;
    }
    previous = row;
    if (same != row) {
      offsets[row] = offsets[same];
      counts[row] = counts[same];
      continue;
    }
    const size_t at = out.size();
    AppendPackBits(rows.Rgb(row), rowBytes, out);
    if (out.size() > 0xFFFFFFF0u) return "The image is too large for a TIFF file.";
    offsets[row] = static_cast<uint32_t>(at);
    counts[row] = static_cast<uint32_t>(out.size() - at);
  }
  if (out.size() % 2 != 0) out.push_back('\0');

  // Values that do not fit an entry: bits per sample, the two resolutions
  // and, for more than one strip, the strip tables.
  const uint32_t bitsAt = static_cast<uint32_t>(out.size());
  Put16(out, 8);
  Put16(out, 8);
  Put16(out, 8);
  Put16(out, 0);
  const uint32_t xResAt = static_cast<uint32_t>(out.size());
  Put32(out, static_cast<uint32_t>(dpi));
  Put32(out, 1);
  const uint32_t yResAt = static_cast<uint32_t>(out.size());
  Put32(out, static_cast<uint32_t>(dpi));
  Put32(out, 1);
  uint32_t offsetsAt = offsets.empty() ? 0 : offsets[0];
  uint32_t countsAt = counts.empty() ? 0 : counts[0];
  if (height > 1) {
    offsetsAt = static_cast<uint32_t>(out.size());
    for (uint32_t v : offsets) Put32(out, v);
    countsAt = static_cast<uint32_t>(out.size());
    for (uint32_t v : counts) Put32(out, v);
  }

  const uint32_t ifd = static_cast<uint32_t>(out.size());
  Set32(out, 4, ifd);
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  const Entry entries[] = {
      {256, kLong, 1, width},           // ImageWidth
      {257, kLong, 1, height},          // ImageLength
      {258, kShort, 3, bitsAt},         // BitsPerSample
      {259, kShort, 1, 32773},          // Compression: PackBits
      {262, kShort, 1, 2},              // PhotometricInterpretation: RGB
      {273, kLong, height, offsetsAt},  // StripOffsets
      {274, kShort, 1, 1},              // Orientation: top left
      {277, kShort, 1, 3},              // SamplesPerPixel
      {278, kLong, 1, 1},               // RowsPerStrip
      {279, kLong, height, countsAt},   // StripByteCounts
      {282, kRational, 1, xResAt},      // XResolution
      {283, kRational, 1, yResAt},      // YResolution
      {284, kShort, 1, 1},              // PlanarConfiguration: contiguous
      {296, kShort, 1, 2},              // ResolutionUnit: inch
  };
  Put16(out, sizeof entries / sizeof entries[0]);
  for (const Entry& e : entries) {
    Put16(out, e.tag);
    Put16(out, e.type);
    Put32(out, e.count);
    // A SHORT held in the entry sits in its first two bytes.
    Put32(out, e.value);
  }
  Put32(out, 0);  // no further directory
  return {};
}

}  // namespace

std::string EncodeTiffPackBits(const QImage& source, int32_t dpi, std::string& out) {
  if (source.isNull()) return "There is no image to save.";
  if (dpi <= 0) return "The resolution must be at least 1 dpi.";
  const QImage image = source.format() == QImage::Format_RGB888
                           ? source
                           : source.convertToFormat(QImage::Format_RGB888);
  if (image.isNull()) return "There is not enough memory for the image.";
  ImageRows rows{image, static_cast<size_t>(image.width()) * 3};
  return Encode(static_cast<uint32_t>(image.width()), static_cast<uint32_t>(image.height()), rows,
                dpi, out);
}

std::string EncodeTiffPackBits(const GrayRaster& raster, int32_t dpi, std::string& out) {
  if (raster.width <= 0 || raster.height <= 0) return "There is no image to save.";
  if (dpi <= 0) return "The resolution must be at least 1 dpi.";
  GrayRows rows{raster, {}};
  return Encode(static_cast<uint32_t>(raster.width), static_cast<uint32_t>(raster.height), rows,
                dpi, out);
}

}  // namespace qm
