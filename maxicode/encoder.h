// SPDX-License-Identifier: Apache-2.0
// A MaxiCode symbol from its data: the mode, the primary and secondary
// messages with their Reed-Solomon check codewords, and the modules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "maxicode/maxicode_settings.h"
#include "maxicode/tables.h"

namespace qm {

struct MaxiCodeSymbol {
  int mode = 0;  // 2 to 6
  std::array<uint8_t, kMaxiCodewords> codewords{};
  int messageCodewords = 0;  // codewords the data took (padding not counted)
  int capacity = 0;          // what the mode holds (93, 77 or 84)

  // Whether the module at (row, column) is dark; false for the finder's
  // area and the missing modules.
  bool Dark(int row, int column) const;
};

enum class MaxiFailure : uint8_t { kNone, kNoData, kInvalidData, kTooMuchData };

struct MaxiCodeEncodeResult {
  std::optional<MaxiCodeSymbol> symbol;
  MaxiFailure failure = MaxiFailure::kNone;
  std::string detail;  // why there is no symbol, for a person
};

// Encodes `bytes` (escapes already expanded) with the settings' mode,
// carrier fields and structured append (settings.data is not read).
MaxiCodeEncodeResult EncodeMaxiCode(std::string_view bytes, const MaxiCodeSettings& settings);

// The ten primary data codewords of a structured carrier message: mode 2
// (postal code of 1 to 9 digits) or 3 (up to 6 code set A characters,
// padded with spaces). Nothing when a field does not fit.
std::optional<std::array<uint8_t, 10>> MaxiCarrierPrimary(int mode, std::string_view postalCode,
                                                          int country, int serviceClass);

}  // namespace qm
