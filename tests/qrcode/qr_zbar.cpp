// SPDX-License-Identifier: Apache-2.0
// Apart from the zxing-cpp reading: ZBar's headers do not mix with its.
#include <zbar.h>

#include <vector>

#include "tests/qrcode/qr_oracles.h"

namespace qm::test {

// Has ZBar scan the image for QR Codes and returns the first symbol's bytes, or nullopt if the
// scan fails or finds none. The lines are appended without QImage's padding, since Y800 data is
// one byte per pixel with no gaps.
std::optional<std::string> ReadQrZbar(const QImage& image) {
  const QImage grey8 = image.convertToFormat(QImage::Format_Grayscale8);
  std::vector<uint8_t> grey;
  for (int y = 0; y < grey8.height(); ++y) {
    const uchar* line = grey8.constScanLine(y);
    grey.insert(grey.end(), line, line + grey8.width());
  }
  zbar::ImageScanner scanner;
  // ZBAR_NONE addresses every symbology at once, so this must come before QR Code is enabled or it
  // would switch that off again.
  scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
  zbar::Image zimage(static_cast<unsigned>(image.width()), static_cast<unsigned>(image.height()),
                     "Y800", grey.data(), grey.size());
  if (scanner.scan(zimage) <= 0) return std::nullopt;
  for (auto symbol = zimage.symbol_begin(); symbol != zimage.symbol_end(); ++symbol) {
    return symbol->get_data();
  }
  return std::nullopt;
}

}  // namespace qm::test
