// SPDX-License-Identifier: Apache-2.0
// Symbol character values into element widths: each set of a character is
// one of the width combinations of its group, ranked in lexicographic
// order (the first element's width growing slowest).
#pragma once

#include <cstdint>

#include "databar/databar_tables.h"

namespace qm::databar {

// How many combinations of `elements` widths from 1 to `widest` sum to
// `modules`; with `needNarrow`, only those holding a 1-module element.
int64_t CountWidths(int modules, int elements, int widest, bool needNarrow);

// The `rank`-th (from 0) of those combinations into `out`; false when rank
// is outside 0 .. CountWidths - 1.
bool WidthsOfRank(int64_t rank, int modules, int elements, int widest, bool needNarrow,
                  uint8_t* out);

// The rank of a combination; -1 when it is not one of them. For the tests.
int64_t RankOfWidths(const uint8_t* widths, int modules, int elements, int widest, bool needNarrow);

// Elements per set: 4 for Omnidirectional and Expanded characters, 7 for Limited.
constexpr int SetElements(Variant v) { return v == Variant::kLimited ? 7 : 4; }

// The 2 * SetElements widths of the character `value` of `variant`, in
// element order (element 1, the odd set's first, then the even set's
// first ...). False when the value is outside the variant's groups.
bool CharacterWidths(Variant variant, int32_t value, uint8_t* out);

}  // namespace qm::databar
