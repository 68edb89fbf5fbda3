// SPDX-License-Identifier: Apache-2.0
// Reed-Solomon error correction of QR Code: GF(256) with the polynomial
// x^8 + x^4 + x^3 + x^2 + 1 (0x11D), generator roots alpha^0 to alpha^(n-1).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qrcode/version_table.h"

namespace qm {

uint8_t QrGaloisMultiply(uint8_t a, uint8_t b);

// Coefficients of the generator polynomial of degree n, highest first
// without the leading 1 (n values).
std::vector<uint8_t> QrGeneratorPolynomial(int n);

// The n error-correction codewords of one block.
std::vector<uint8_t> QrErrorCorrection(std::span<const uint8_t> data, int n);

// The final codeword sequence of a symbol: the data codewords split into
// the level's blocks, each given its error correction, then both
// interleaved (data first, then error correction).
std::vector<uint8_t> QrInterleave(std::span<const uint8_t> data, int version, QrLevel level);
// The same for the blocks of any symbol (rMQR's sizes have tables of their
// own).
std::vector<uint8_t> QrInterleave(std::span<const uint8_t> data, const QrBlockLayout& layout);

}  // namespace qm
