// SPDX-License-Identifier: Apache-2.0
// The module matrix Micro QR and rMQR share: a rectangle of modules with
// the function patterns marked, the two-column zigzag that places the
// codewords, and the BCH remainder of their format information.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qm {

struct MicroMatrix {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> dark;      // height x width, row by row, 1 dark
  std::vector<uint8_t> function;  // 1 where a function pattern or format area lies

  MicroMatrix() = default;
  MicroMatrix(int w, int h);
  bool Dark(int row, int col) const { return dark[At(row, col)] != 0; }
  bool Function(int row, int col) const { return function[At(row, col)] != 0; }
  // Marks the module as function pattern, dark or light.
  void Set(int row, int col, bool isDark);
  size_t At(int row, int col) const { return static_cast<size_t>(row) * width + col; }
};

// One bit per module (0 or 1), most significant first in every codeword:
// `bits` go into the modules outside the function patterns in the zigzag
// from the bottom of column `right`, two columns wide, upward first, to
// the left edge; modules left over stay light. Micro QR starts at its right
// edge; rMQR one column in, as its right edge is all function patterns, and
// so ends in a column of its own at the left.
void MicroPlaceBits(MicroMatrix& matrix, std::span<const uint8_t> bits, int right);

// The bits of the codewords, eight of each but the data codeword numbered
// `halfCodeword` (1-based, 0 none), which gives only its high four.
std::vector<uint8_t> MicroCodewordBits(std::span<const uint8_t> codewords, int halfCodeword);

// `value` shifted up by `degree` bits with the remainder of its division by
// `generator` over GF(2) in the low bits.
uint32_t MicroBchCode(uint32_t value, uint32_t generator, int degree);

}  // namespace qm
