// SPDX-License-Identifier: Apache-2.0
// Reed-Solomon error correction of ECC 200: GF(256) with the polynomial
// 301, generator roots alpha^1 to alpha^n, interleaved blocks for the
// larger symbols.
#pragma once

#include <cstdint>
#include <vector>

#include "datamatrix/encodation.h"
#include "datamatrix/size_table.h"

namespace qm {

int GaloisMultiply(uint8_t a, uint8_t b);

// g_0 (constant term) to g_n = 1 of (x + alpha^1) ... (x + alpha^n), for
// n from 1 to 254.
std::vector<uint8_t> GeneratorPolynomial(int n);

// Reads k data codewords from `block` and writes the n error-correction
// codewords after them; the block has room for k + n.
void ReedSolomonEncode(uint8_t* block, int k, int n);

// Appends the symbol's error correction after its dataCapacity padded data
// codewords. The 144 x 144 symbol's blocks are unequal (eight of 156 data
// codewords, two of 155); its error correction is interleaved block j in
// column j, or with `legacy144` block (j + 8) mod 10 in column j, the order
// readers built on the older ZXing expect.
void AddErrorCorrection(DataMatrixEncoding& encoding, const DataMatrixSymbolSize& size,
                        bool legacy144 = false);

}  // namespace qm
