// SPDX-License-Identifier: Apache-2.0
// Reed-Solomon error correction of PDF417 over GF(929).
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

constexpr int32_t kPdf417Modulus = 929;
constexpr int kMaxPdf417EccLevel = 8;

// The 2^(level + 1) coefficients of the generator polynomial
// (x - 3)(x - 3^2)...(x - 3^k) of a level 0 to 8, entry j belonging to x^j,
// the leading 1 left out.
const std::vector<int32_t>& Pdf417EccCoefficients(int level);

// The 2^(level + 1) error-correction codewords of the first `count`
// codewords, in the order they follow the data. The level must be 0 to 8.
std::vector<int32_t> ComputePdf417Ecc(const int32_t* codewords, int32_t count, int level);

}  // namespace qm
