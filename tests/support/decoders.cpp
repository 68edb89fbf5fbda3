// SPDX-License-Identifier: Apache-2.0
#include "tests/support/decoders.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <vector>

#include "tests/support/images.h"

namespace qm::test {

// Pads the image, flattens it to grey bytes and has zxing-cpp look for a symbol of the given
// format, returning nothing when no valid one is read.
std::optional<Decoded> DecodeZxing(const QImage& image, ZXing::BarcodeFormat format,
                                   ZxingOptions options, int quiet) {
  QImage padded = Padded(image, quiet);
  std::vector<uint8_t> grey = GreyPixels(padded);
  // The view only points into grey, so the vector must live until ReadBarcode returns, and its
  // rows must be exactly width bytes long, without the alignment padding of QImage scan lines.
  ZXing::ImageView view(grey.data(), padded.width(), padded.height(), ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  hints.setIsPure(options.pure);
  hints.setTryCode39ExtendedMode(options.code39Extended);
  if (options.readAddOn) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  const ZXing::ByteArray& bytes = result.bytes();
  return Decoded{result.text(), std::string(bytes.begin(), bytes.end()),
                 result.symbologyIdentifier()};
}

}  // namespace qm::test
