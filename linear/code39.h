// SPDX-License-Identifier: Apache-2.0
// Code 39 in its full-ASCII form: the data after the tilde escapes, turned
// into the symbol characters that are drawn, and the human-readable text.
#pragma once

#include <optional>
#include <string>

#include "core/settings.h"

namespace qm {

struct Code39Symbol {
  // The symbol characters between the start and stop characters, the check
  // character included when the checksum is on; one byte per character, as
  // in "+A/D" for the data a$.
  std::string characters;
  std::string text;  // what the frame prints under the bars
};

// Nothing when the data holds a byte above 127 or an escape gives a code
// above 127, which full ASCII cannot express.
std::optional<Code39Symbol> BuildCode39(const LinearSettings& settings);

}  // namespace qm
