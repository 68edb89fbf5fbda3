// SPDX-License-Identifier: Apache-2.0
#include <zbar.h>

#include <vector>

#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm::test {

// Pads the image with white, scans its grey pixels with ZBar and returns the first symbol found,
// its data filling the first two members of Decoded.
std::optional<Decoded> DecodeZbar(const QImage& image, int quiet) {
  QImage padded = Padded(image, quiet);
  std::vector<uint8_t> grey = GreyPixels(padded);
  zbar::ImageScanner scanner;
  scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::Image zimage(static_cast<unsigned>(padded.width()), static_cast<unsigned>(padded.height()),
                     "Y800", grey.data(), grey.size());
  // ZBar returns a negative number on failure and 0 when it finds nothing; both mean no reading.
  if (scanner.scan(zimage) <= 0) return std::nullopt;
  for (auto symbol = zimage.symbol_begin(); symbol != zimage.symbol_end(); ++symbol) {
    std::string data = symbol->get_data();
    return Decoded{data, data, symbol->get_type_name()};
  }
  return std::nullopt;
}

}  // namespace qm::test
