// SPDX-License-Identifier: Apache-2.0
// MaxiCode symbols drawn by the renderer into grey pixels and read back by
// Debian's zxing-cpp (header only: the folder's tests are its *_test.cpp).
#pragma once

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/raster.h"
#include "maxicode/maxicode_renderer.h"
#include "output/gray_raster.h"

namespace qm::test {

struct MaxiImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> grey;  // 0 black, 255 white
  MaxiCodeReport report;
  RefusalReason refusal;  // when nothing was drawn (grey empty)
};

struct MaxiReading {
  std::string bytes;
  std::string ecLevel;  // zxing-cpp gives the mode here
  int sequenceIndex = -1;
  int sequenceSize = -1;
};

// The symbol at `dpi`, as RenderSymbolRaster draws it without margin.
inline MaxiImage DrawMaxi(const MaxiCodeSettings& settings, int dpi) {
  MaxiImage image;
  GrayRaster raster;
  std::string error;
  const RasterOutcome outcome = RenderSymbolRaster(
      dpi, 0, [&](RenderTarget& target) { return RenderMaxiCode(target, settings, &image.report); },
      raster, image.refusal, error);
  if (outcome != RasterOutcome::kDrawn) return image;
  image.width = raster.width;
  image.height = raster.height;
  image.grey = raster.pixels;
  return image;
}

// Debian's zxing-cpp, as a pure symbol (it reads MaxiCode no other way).
inline std::optional<MaxiReading> ReadZxing(const MaxiImage& image) {
  constexpr int kQuiet = 20;
  const int w = image.width + 2 * kQuiet;
  const int h = image.height + 2 * kQuiet;
  std::vector<uint8_t> padded(static_cast<size_t>(w) * h, 255);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      padded[static_cast<size_t>(y + kQuiet) * w + x + kQuiet] =
          image.grey[static_cast<size_t>(y) * image.width + x];
    }
  }
  ZXing::ImageView view(padded.data(), w, h, ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::MaxiCode);
  hints.setIsPure(true);
  hints.setTryHarder(true);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  const ZXing::ByteArray& bytes = result.bytes();
  return MaxiReading{std::string(bytes.begin(), bytes.end()), result.ecLevel(),
                     result.sequenceIndex(), result.sequenceSize()};
}

}  // namespace qm::test
