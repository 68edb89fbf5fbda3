// SPDX-License-Identifier: Apache-2.0
// The codeword bar-space patterns of the three PDF417 clusters.
#pragma once

#include <cstdint>

namespace qm {

constexpr int kPdf417CodewordCount = 929;

// Indexed by cluster table (0: cluster 0, 1: cluster 3, 2: cluster 6) and
// codeword value; each entry holds eight decimal digits, the module widths
// of bar, space, bar, space, ... from the left.
extern const uint32_t kCodewordPatterns[3][kPdf417CodewordCount];

}  // namespace qm
