// SPDX-License-Identifier: Apache-2.0
// The newer zxing-cpp reader (the zxing-wasm package, run by node), for the
// symbologies the installed zxing-cpp cannot read: Micro QR, rMQR, DataBar
// Limited and the stacked DataBar forms, DMRE. Only its reader is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

struct WasmDecoded {
  std::string format;  // the reader's name ("MicroQRCode", "Aztec", ...)
  std::string text;
  std::string bytes;  // the raw content bytes
  std::string symbologyIdentifier;
  std::string version;  // as the reader reports it ("M2", "R7x43", ...)
  std::string ecLevel;
};

// Whether node and the reader package are installed (tools/install-deps
// puts them in place); a test that needs the reader fails without them.
bool WasmReaderAvailable();

// Reads 8-bit grey pixels (0 black), padded with `quiet` white pixels on
// every side first. `format` narrows the search (empty: every format).
std::vector<WasmDecoded> DecodeWasm(const std::vector<uint8_t>& grey, int width, int height,
                                    const std::string& format = {}, int quiet = 20);

// The first reading of `format`, or nothing.
std::optional<WasmDecoded> DecodeWasmOne(const std::vector<uint8_t>& grey, int width, int height,
                                         const std::string& format, int quiet = 20);

}  // namespace qm::test
