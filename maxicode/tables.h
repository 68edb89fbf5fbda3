// SPDX-License-Identifier: Apache-2.0
// The MaxiCode code sets and module layout as checked-in arrays.
#pragma once

#include <cstdint>

namespace qm {

constexpr int kMaxiRows = 33;
constexpr int kMaxiColumns = 30;
constexpr int kMaxiCodewords = 144;

// kMaxiModuleGrid values other than a bit number.
constexpr int16_t kMaxiDark = -1;
constexpr int16_t kMaxiLight = -2;
constexpr int16_t kMaxiNone = -3;

// Code sets A to E (0 to 4): the byte of each value, -1 for a function.
extern const int16_t kMaxiCodeSets[5][64];

extern const int16_t kMaxiModuleGrid[kMaxiRows][kMaxiColumns];

}  // namespace qm
