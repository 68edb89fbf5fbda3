// SPDX-License-Identifier: Apache-2.0
// QR Code symbols straight from the module matrix into an image, read back
// by zxing-cpp and ZBar.
#pragma once

#include <QImage>
#include <optional>
#include <string>

#include "qrcode/matrix.h"

namespace qm::test {

// `pixels` per module, with a light quiet zone of four modules.
QImage QrImage(const QrMatrix& matrix, int pixels);

struct QrReading {
  std::string bytes;          // the content bytes
  std::string dataCodewords;  // the corrected data codewords, in order
  std::string ecLevel;        // "L", "M", "Q" or "H"
  std::string symbologyIdentifier;
  bool hasEci = false;
};
std::optional<QrReading> ReadQrZxing(const QImage& image);

// ZBar's bytes of the QR Code, unconverted.
std::optional<std::string> ReadQrZbar(const QImage& image);

}  // namespace qm::test
