// SPDX-License-Identifier: Apache-2.0
// Code 93 and Code 93 Full ASCII: the data turned into symbol character
// values with the two check characters, and the human-readable text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"

namespace qm {

struct Code93Symbol {
  // Values 0 to 46 between the start and the stop character: the data
  // characters (shift pairs for Full ASCII), then the check characters C
  // and K.
  std::vector<uint8_t> values;
  std::string text;  // the data as typed, escapes removed, no check characters
};

// The symbol of `settings` (codeType kCode93 or kCode93Ascii), or nothing
// with the reason in `why` when the data holds a character the form cannot
// express.
std::optional<Code93Symbol> BuildCode93(const LinearSettings& settings, std::string& why);

}  // namespace qm
