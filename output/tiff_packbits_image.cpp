// SPDX-License-Identifier: Apache-2.0
#include <QImage>

#include "output/tiff_packbits.h"
#include "output/tiff_packbits_rows.h"

namespace qm {

namespace {

// Rows of a QImage in 24-bit RGB.
struct ImageRows {
  static constexpr int kBits = 24;
  // Borrowed, not copied: the image has to outlive the rows.
  const QImage& image;
  // Pixel bytes only. QImage pads scan lines to four bytes, so a width of 5 gives 15 bytes of a
  // 16-byte line, and padding is neither compared nor encoded.
  size_t bytes;
  bool Same(uint32_t a, uint32_t b) const {
    return std::memcmp(image.constScanLine(static_cast<int>(a)),
                       image.constScanLine(static_cast<int>(b)), bytes) == 0;
  }
  uint32_t Earlier(uint32_t row, uint32_t previous) const {
    return tiff_rows::SearchEarlier(*this, row, previous);
  }
  const unsigned char* Rgb(uint32_t y) { return image.constScanLine(static_cast<int>(y)); }
};

}  // namespace

std::string EncodeTiffPackBits(const QImage& source, int32_t dpi, std::string& out) {
  if (source.isNull()) return "There is no image to save.";
  if (dpi <= 0) return "The resolution must be at least 1 dpi.";
  // RGB888 stores red, green and blue in the order the file needs, so Rgb can hand out scan lines
  // directly.
  const QImage image = source.format() == QImage::Format_RGB888
                           ? source
                           : source.convertToFormat(QImage::Format_RGB888);
  // The source was not null, so a null image here means that the conversion failed.
  if (image.isNull()) return "There is not enough memory for the image.";
  ImageRows rows{image, static_cast<size_t>(image.width()) * 3};
  return tiff_rows::Encode(static_cast<uint32_t>(image.width()),
                           static_cast<uint32_t>(image.height()), rows, dpi, out);
}

}  // namespace qm
