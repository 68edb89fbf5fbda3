// SPDX-License-Identifier: Apache-2.0
#include "qrcode/reed_solomon.h"

#include "core/galois_field.h"
#include "core/no_coverage.h"

namespace qm {

namespace {

// Computes error correction over one GF(256) field, built on first use and then shared, and weaves
// blocks into the final codeword order. QrInterleave cuts the data into blocks from front to back,
// gets each block's remainder from QrErrorCorrection, then reads across the blocks.
const GaloisField256& Field() {
  static const GaloisField256 field(0x11D);
  return field;
}

}  // namespace

QM_NO_COVERAGE uint8_t QrGaloisMultiply(uint8_t a, uint8_t b) { return Field().Multiply(a, b); }

std::vector<uint8_t> QrGeneratorPolynomial(int n) {
  std::vector<uint8_t> g = Field().Generator(n, 0);
  g.erase(g.begin());
  return g;
}

QM_NO_COVERAGE std::vector<uint8_t> QrErrorCorrection(std::span<const uint8_t> data, int n) {
  std::vector<uint8_t> r(static_cast<size_t>(n), 0);
  Field().Remainder(data, Field().Generator(n, 0), r);
  return r;
}

std::vector<uint8_t> QrInterleave(std::span<const uint8_t> data, int version, QrLevel level) {
  // The level's numeric value is the index, so the enum order must match the order of `levels`.
  return QrInterleave(data, QrVersionTable(version).levels[static_cast<int>(level)]);
}

std::vector<uint8_t> QrInterleave(std::span<const uint8_t> data, const QrBlockLayout& layout) {
  const int blocks = layout.group1Blocks + layout.group2Blocks;
  std::vector<std::span<const uint8_t>> blockData;
  std::vector<std::vector<uint8_t>> blockEc;
  size_t at = 0;
  for (int b = 0; b < blocks; ++b) {
    const size_t length = b < layout.group1Blocks ? layout.group1Data : layout.group2Data;
    // A view, not a copy: `data` must hold the codewords of all blocks, since subspan needs `at +
    // length` to lie within it.
    blockData.push_back(data.subspan(at, length));
    blockEc.push_back(QrErrorCorrection(blockData.back(), layout.ecPerBlock));
    at += length;
  }
  std::vector<uint8_t> out;
  out.reserve(data.size() + static_cast<size_t>(blocks) * layout.ecPerBlock);
  // Group 2, when present, is taken to have the longer blocks.
  const size_t longest = layout.group2Blocks > 0 ? layout.group2Data : layout.group1Data;
  for (size_t i = 0; i < longest; ++i) {
    for (const auto& block : blockData) {
      // Skips blocks already used up: a0 a1 and b0 b1 b2 come out as a0 b0 a1 b1 b2.
      if (i < block.size()) out.push_back(block[i]);
    }
  }
  for (int i = 0; i < layout.ecPerBlock; ++i) {
    for (const auto& ec : blockEc) out.push_back(ec[i]);
  }
  return out;
}

}  // namespace qm
