// The check digit of EAN and UPC data as the encoders draw it. A typed
// check digit is not checked but replaced by the right one; a person who
// typed a wrong one should hear of it.
#pragma once

#include <optional>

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

}  // namespace qm
