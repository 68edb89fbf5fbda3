// SPDX-License-Identifier: Apache-2.0
#include "tests/qrcode/qr_oracles.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <vector>

#include "qrcode/version_table.h"

namespace qm::test {

// Turns a module matrix into an 8-bit grey image and reads an image back through zxing-cpp.
// QrImage starts from an all-white picture, so the quiet zone needs no drawing and just the dark
// modules are painted. ReadQrZxing flattens the pixels with Grey, decodes them, and returns
// nullopt when no valid symbol is found.
QImage QrImage(const QrMatrix& m, int pixels) {
  // The quiet zone counts on both sides: 21 modules at 4 pixels give (21 + 8) x 4 = 116 pixels.
  const int side = (m.size + 2 * kQrQuietZoneModules) * pixels;
  QImage image(side, side, QImage::Format_Grayscale8);
  image.fill(255);
  for (int row = 0; row < m.size; ++row) {
    for (int col = 0; col < m.size; ++col) {
      if (!m.Dark(row, col)) continue;
      for (int y = 0; y < pixels; ++y) {
        uchar* line = image.scanLine((row + kQrQuietZoneModules) * pixels + y);
        for (int x = 0; x < pixels; ++x) line[(col + kQrQuietZoneModules) * pixels + x] = 0;
      }
    }
  }
  return image;
}

namespace {

// Copies line by line because QImage pads its lines to four bytes: a 29-pixel row occupies 32,
// while the view in ReadQrZxing steps by the bare width.
std::vector<uint8_t> Grey(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  std::vector<uint8_t> pixels(static_cast<size_t>(grey.width()) * grey.height());
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    std::copy(line, line + grey.width(), pixels.begin() + static_cast<ptrdiff_t>(y) * grey.width());
  }
  return pixels;
}

}  // namespace

std::optional<QrReading> ReadQrZxing(const QImage& image) {
  // The view borrows this buffer, so it has to outlive the ReadBarcode call.
  std::vector<uint8_t> grey = Grey(image);
  ZXing::ImageView view(grey.data(), image.width(), image.height(), ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryRotate(false);
  ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  QrReading reading;
  reading.bytes.assign(result.bytes().begin(), result.bytes().end());
  // zxing-cpp 1.4 reports neither version nor mask; its raw bytes are the
  // data codewords it corrected, which pin down both version and content.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  reading.dataCodewords.assign(result.rawBytes().begin(), result.rawBytes().end());
#pragma GCC diagnostic pop
  reading.ecLevel = result.ecLevel();
  reading.symbologyIdentifier = result.symbologyIdentifier();
  reading.hasEci = result.hasECI();
  return reading;
}

}  // namespace qm::test
