// SPDX-License-Identifier: Apache-2.0
#include "datamatrix/reed_solomon.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "core/galois_field.h"

namespace qm {

namespace {

// Built once, on first use (thread-safely), and never changed: renderings
// on several threads read the same tables.
const GaloisField256& Field() {
  static const GaloisField256 field(301);
  return field;
}

// The largest block has 175 data and 68 error-correction codewords.
constexpr size_t kBlockBytes = 300;

}  // namespace

int GaloisMultiply(uint8_t a, uint8_t b) { return Field().Multiply(a, b); }

std::vector<uint8_t> GeneratorPolynomial(int n) {
  if (n < 1 || n > 254) return {};
  std::vector<uint8_t> g = Field().Generator(n, 1);
  std::reverse(g.begin(), g.end());
  return g;
}

void ReedSolomonEncode(uint8_t* block, int k, int n) {
  if (n < 1 || n > 254 || k < 0) return;
  Field().Remainder(std::span<const uint8_t>(block, static_cast<size_t>(k)),
                    Field().Generator(n, 1), std::span<uint8_t>(block + k, static_cast<size_t>(n)));
}

void AddErrorCorrection(DataMatrixEncoding& encoding, const DataMatrixSymbolSize& size,
                        bool legacy144) {
  const int data = size.dataCapacity;
  const int ecc = size.eccCodewords;
  if (static_cast<size_t>(data + ecc) > encoding.codewords.size()) return;
  if (data + ecc < 255) {
    ReedSolomonEncode(encoding.codewords.data(), data, ecc);
    return;
  }
  // The data are dealt to the blocks in turn, so block j holds codewords
  // j, j + blockCount, ...; its error correction is dealt out the same way
  // after the data.
  const int blocks = size.blockCount;
  const int blockEcc = size.blockEcc;
  if (blocks < 1 || blockEcc * blocks != ecc) return;
  // Every block has the same number of error-correction codewords, so one
  // generator serves them all.
  if (blockEcc < 1 || blockEcc > 254) return;
  const std::vector<uint8_t> generator = Field().Generator(blockEcc, 1);
  std::array<uint8_t, kBlockBytes> block{};
  for (int j = 0; j < blocks; ++j) {
    int length = (data - j + blocks - 1) / blocks;
    if (static_cast<size_t>(length + blockEcc) > block.size()) return;
    for (int i = 0; i < length; ++i) block[i] = encoding.codewords[j + i * blocks];
    Field().Remainder(std::span<const uint8_t>(block.data(), static_cast<size_t>(length)),
                      generator,
                      std::span<uint8_t>(block.data() + length, static_cast<size_t>(blockEcc)));
    // The legacy order puts the two short blocks first in every column.
    const int column = legacy144 && size.symbolRows == 144 ? (j + 2) % blocks : j;
    for (int l = 0; l < blockEcc; ++l)
      encoding.codewords[data + l * blocks + column] = block[length + l];
  }
}

}  // namespace qm
