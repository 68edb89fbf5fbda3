// SPDX-License-Identifier: Apache-2.0
// Verification before a symbol leaves: its raster is read back in memory
// by zxing-cpp and must give exactly the data encoded, with the
// symbology's identifier. This checks the digital image the program made,
// not how it will print: it is no print-quality grade.
#pragma once

#include <optional>
#include <string>

#include "formats/raster.h"
#include "output/active_symbol.h"

namespace qm {

enum class VerifyStatus { kPassed, kFailed, kNotVerified };

struct VerifyResult {
  VerifyStatus status = VerifyStatus::kNotVerified;
  std::string message;  // for a failure: what was expected and what was read
};

// What a reader has to read from the symbol.
struct ExpectedReading {
  int format = 0;            // a ZXing::BarcodeFormat
  std::string bytes;         // the content bytes
  std::string identifier;    // "]E0", or only its symbology part ("]A") where the
                             // modifier is the reader's choice
  bool code39Check = false;  // the last character is Code 39's check character
  bool addOn = false;
};

// The reading the symbol `symbol` must give, or nothing with `why` when no
// reader here reads its symbology (or that form of its data).
std::optional<ExpectedReading> ExpectedReadingOf(const SymbolSettings& symbol, std::string& why);

// Reads `raster` (with white padding of its own around it) and compares.
VerifyResult VerifyRaster(const GrayRaster& raster, const SymbolSettings& symbol);

// Whether the symbology has a reader here at all (for the documentation
// and the tests): data of a form no reader takes is reported when met.
bool IsVerifiedSymbology(int codeType);

}  // namespace qm
