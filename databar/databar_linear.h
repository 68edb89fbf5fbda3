// SPDX-License-Identifier: Apache-2.0
// DataBar Omnidirectional, Truncated, Stacked, Stacked Omnidirectional and
// Limited: a GTIN-14 in a fixed number of symbol characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "databar/databar_symbol.h"

namespace qm::databar {

// The GTIN-14 of the data: "(01)" and 14 digits through the GS1 checks, or
// 14 digits (check digit checked) or 13 (check digit added) without the
// identifier. Returns the 14 digits, or an empty string with `refusal` set.
std::string GtinOf(std::string_view data, std::string_view label, std::string& refusal);

struct OmniEncoding {
  // Characters 1 (left outside), 2 (left inside), 3 (right outside) and 4
  // (right inside); the 13 digits are 4537077 * (1597 * c1 + c2) + 1597 * c3 + c4.
  int32_t values[4] = {};
  uint8_t widths[4][8] = {};  // element order, element 1 farthest from its finder
  int32_t checksum = 0;       // mod 79
  int32_t leftFinder = 0;     // 0..8
  int32_t rightFinder = 0;
  // The 46 elements left to right, from the left guard's space.
  std::vector<uint8_t> elements;
};

// The 13 digits of a GTIN-14 before its check digit.
std::optional<OmniEncoding> EncodeOmni(std::string_view digits13);

struct LimitedEncoding {
  int32_t left = 0;  // the 13 digits are 2013571 * left + right
  int32_t right = 0;
  uint8_t leftWidths[14] = {};
  uint8_t rightWidths[14] = {};
  int32_t checksum = 0;           // mod 89, the check character's index
  std::vector<uint8_t> elements;  // 46, from the left guard's space
};

// The 13 digits of a GTIN-14 before its check digit, the first 0 or 1.
std::optional<LimitedEncoding> EncodeLimited(std::string_view digits13);

// Rows of one of the four Omnidirectional forms (codes 24 to 27) or
// Limited (28) for an encoding.
ModuleSymbol OmniRows(const OmniEncoding& e, int codeType);
ModuleSymbol LimitedRows(const LimitedEncoding& e);

}  // namespace qm::databar
