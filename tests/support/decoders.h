// SPDX-License-Identifier: Apache-2.0
// Independent decoders used as oracles: zxing-cpp, ZBar and libdmtx.
#pragma once

#include <ZXing/BarcodeFormat.h>

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

struct Decoded {
  std::string text;   // as the decoder reports it (UTF-8)
  std::string bytes;  // the raw content bytes
  std::string symbologyIdentifier;
};

struct ZxingOptions {
  bool code39Extended = false;
  bool readAddOn = false;
  bool pure = false;
};

// The image as 8-bit grey values, row by row.
std::vector<uint8_t> GreyPixels(const QImage& image);

// Pads the image with `quiet` white pixels first, as a reader wants.
std::optional<Decoded> DecodeZxing(const QImage& image, ZXing::BarcodeFormat format,
                                   ZxingOptions options = {}, int quiet = 20);
// ZBar's reading (any symbology it is built for), or nothing.
std::optional<Decoded> DecodeZbar(const QImage& image, int quiet = 20);
// libdmtx's reading of a Data Matrix, or nothing.
std::optional<Decoded> DecodeDmtx(const QImage& image, int quiet = 20);

}  // namespace qm::test
