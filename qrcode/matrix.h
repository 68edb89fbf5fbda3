// SPDX-License-Identifier: Apache-2.0
// The module matrix of a QR Code symbol: function patterns, format and
// version information, codeword placement, the eight masks and their
// penalty.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qrcode/version_table.h"

namespace qm {

struct QrMatrix {
  int size = 0;
  std::vector<uint8_t> dark;      // size x size, row by row, 1 dark
  std::vector<uint8_t> function;  // 1 where a function pattern or format/version area lies

  bool Dark(int row, int col) const { return dark[static_cast<size_t>(row) * size + col] != 0; }
  bool Function(int row, int col) const {
    return function[static_cast<size_t>(row) * size + col] != 0;
  }
};

// The 15 format bits (level and mask, BCH(15,5), XOR 101010000010010).
uint32_t QrFormatBits(QrLevel level, int mask);
// The 18 version bits (version and BCH(18,6)), for versions 7 to 40.
uint32_t QrVersionBits(int version);

// Finders with their separators, timing, alignment patterns, the dark
// module and the version information; the format areas are reserved light.
QrMatrix QrFunctionPatterns(int version);

// Modules left for codewords (and the remainder bits after them).
int QrDataModuleCount(int version);

// Places the codewords' bits, most significant first, in the two-column
// zigzag from the lower right corner; modules left over stay light.
void QrPlaceCodewords(QrMatrix& matrix, std::span<const uint8_t> codewords);

// Whether mask 0 to 7 inverts the module at (row, col).
bool QrMaskInverts(int mask, int row, int col);

// A copy of the matrix with `mask` applied outside the function patterns
// and the format information of `level` and `mask` written.
QrMatrix QrMasked(const QrMatrix& matrix, QrLevel level, int mask);

// Writes the 15 format bits into both copies of the format areas.
void QrWriteFormat(QrMatrix& matrix, uint32_t formatBits);

// The four penalty scores of a finished symbol: runs of five or more,
// 2 x 2 blocks, finder-like 1:1:3:1:1 patterns beside four light modules,
// and the dark proportion.
struct QrPenalty {
  int runs = 0;
  int blocks = 0;
  int finderLike = 0;
  int balance = 0;
  int Total() const { return runs + blocks + finderLike + balance; }
};
QrPenalty QrPenaltyOf(const QrMatrix& matrix);

}  // namespace qm
