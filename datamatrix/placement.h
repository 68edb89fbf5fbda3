// SPDX-License-Identifier: Apache-2.0
// Where each codeword bit of an ECC 200 symbol goes, and the whole module
// pattern with the finder lines of every data region.
#pragma once

#include <cstdint>
#include <vector>

#include "datamatrix/size_table.h"

namespace qm {

// Entries of a built placement matrix besides bit numbers k >= 0 (bit
// k mod 8 of codeword k / 8, most significant first).
constexpr int32_t kPlacementLight = -1;      // no codeword covers it
constexpr int32_t kPlacementFixedDark = -2;  // the dark corner of some sizes

// The mapping matrix while the sweep fills it: 0 is free, 10 n + b is bit
// b (1 = most significant) of codeword n (from 1).
struct PlacementGrid {
  int32_t rows = 0;
  int32_t columns = 0;
  std::vector<int32_t> cells;
};

// One module; positions beyond an edge wrap to the opposite side, shifted
// as the placement rules say.
void PlaceModule(PlacementGrid& grid, int32_t row, int32_t col, int32_t n, int32_t b);
// The usual L-shaped eight modules whose lower right one is (row, col).
void PlaceUtah(PlacementGrid& grid, int32_t row, int32_t col, int32_t n);
// The four special corner shapes, corner 1 to 4.
void PlaceCorner(PlacementGrid& grid, int corner, int32_t n);

// The placement matrix of a mapping matrix, row by row: bit numbers,
// kPlacementLight or kPlacementFixedDark. Empty for sizes below 8 x 8
// other than the six-row mappings of the rectangular sizes.
std::vector<int32_t> BuildPlacementMatrix(int32_t rows, int32_t columns);

// The symbol's modules, row by row (symbolRows x symbolColumns, 1 dark):
// the codewords (data and error correction) placed into the regions, and
// each region's finder lines. Empty when `codewords` is too short.
std::vector<uint8_t> BuildSymbolModules(const DataMatrixSymbolSize& size,
                                        const std::vector<uint8_t>& codewords);

}  // namespace qm
