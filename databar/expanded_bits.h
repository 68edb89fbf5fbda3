// SPDX-License-Identifier: Apache-2.0
// DataBar Expanded encodation: an element string into the binary string of
// its data characters, by the compressed method its identifiers allow or
// else by the general-purpose field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gs1/gs1.h"

namespace qm::databar {

// The most data characters a symbol holds (22 symbol characters with the
// check character).
constexpr int kMaxDataCharacters = 21;

struct ExpandedBits {
  std::string bits;                 // '0' and '1', padded to whole data characters
  std::string method;               // the method prefix, "1", "00", "0100" ...
  std::vector<int32_t> characters;  // the 12-bit data character values
};

// Encodes `element` for a symbol whose rows hold `segmentsPerRow` symbol
// characters (0: one row). Returns an empty string and fills `out`, or why
// the data does not fit.
std::string EncodeExpandedBits(const gs1::ElementString& element, int segmentsPerRow,
                               ExpandedBits& out);

// The bits of the general-purpose field for `data` (FNC1 as 0x1D), starting
// in numeric mode, and the mode it ends in (0 numeric, 1 alphanumeric, 2
// ISO/IEC 646); a lone last digit takes the 4-bit form when `shortLastDigit`,
// else the 7-bit form with FNC1. False when a character has no code.
bool GeneralField(const std::string& data, bool shortLastDigit, std::string& bits, int& endMode,
                  bool& loneLastDigit);

}  // namespace qm::databar
