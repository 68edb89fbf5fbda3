// SPDX-License-Identifier: Apache-2.0
// Micro QR and rMQR symbols drawn by RenderMicroQr into grey pixels and read
// back by the newer zxing-cpp reader.
#pragma once

#include <optional>
#include <string>

#include "output/gray_raster.h"
#include "qrcode/micro_renderer.h"
#include "tests/support/wasm_reader.h"

namespace qm::test {

struct MicroReading {
  MicroQrChoice choice;  // what the renderer says it drew
  std::optional<WasmDecoded> decoded;
  GrayRaster raster;
};

// Renders at `dpi` with `settings`' module size and no margin (the reader
// adds its own white), then reads the one symbol of the kind.
inline std::optional<MicroReading> RenderAndRead(const MicroQrSettings& settings, int dpi) {
  MicroReading out;
  RefusalReason refusal;
  std::string error;
  const RasterOutcome outcome = RenderSymbolRaster(
      dpi, 0, [&](RenderTarget& t) { return RenderMicroQr(t, settings, &out.choice); }, out.raster,
      refusal, error);
  if (outcome != RasterOutcome::kDrawn) return std::nullopt;
  out.decoded = DecodeWasmOne(out.raster.pixels, out.raster.width, out.raster.height,
                              settings.codeType == kRmqrCode ? "RMQRCode" : "MicroQRCode");
  return out;
}

}  // namespace qm::test
