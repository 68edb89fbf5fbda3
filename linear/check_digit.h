// SPDX-License-Identifier: Apache-2.0
// The check digit of EAN and UPC data as the encoders draw it. A typed
// check digit is not checked but replaced by the right one; a person who
// typed a wrong one should hear of it.
#pragma once

#include <optional>
#include <string_view>

#include "core/settings.h"

namespace qm {

struct CheckDigitChange {
  char typed;  // '0' to '9'
  char drawn;
};

// For EAN-8, EAN-13 (with or without add-on), UPC-A and UPC-E data that
// carries its own check digit: the typed and the drawn digit when they
// differ. Nothing for any other data or symbology.
std::optional<CheckDigitChange> ReplacedCheckDigit(const LinearSettings& settings);

// For digits whose last one is a GS1 modulo-10 check digit over the others:
// the typed and the right digit when they differ (ITF-14 refuses those).
// Nothing when the check digit is right or the digits are not all digits.
std::optional<CheckDigitChange> WrongCheckDigit(std::string_view digits);

}  // namespace qm
