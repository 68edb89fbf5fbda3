// SPDX-License-Identifier: Apache-2.0
// DataBar Expanded and Expanded Stacked: data characters, the check
// character, the finder sequence and the rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "databar/databar_symbol.h"

namespace qm::databar {

struct ExpandedSymbol {
  // The symbol characters in order: the check character, then the data
  // characters (the first is the right character of the first pair).
  std::vector<int32_t> values;
  std::vector<std::array<uint8_t, 8>> widths;  // element order, element 1 farthest from its finder
  std::vector<uint8_t> finders;                // per pair: finder * 2 + mirrored
  int32_t checksum = 0;                        // mod 211
};

// The symbol of 3 to 21 data characters (12-bit values); false outside.
bool BuildExpanded(const std::vector<int32_t>& dataCharacters, ExpandedSymbol& out);

// Its rows: one row, or rows of `segmentsPerRow` symbol characters (even,
// 2 or more) with three-row separators between them.
ModuleSymbol ExpandedRows(const ExpandedSymbol& symbol, int segmentsPerRow);

}  // namespace qm::databar
