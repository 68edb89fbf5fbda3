// SPDX-License-Identifier: Apache-2.0
#include "datamatrix/placement.h"

#include <cstddef>

namespace qm {

namespace {

// Lays codeword bits out as Data Matrix modules. BuildPlacementMatrix sweeps a grid in diagonals;
// PlaceUtah and PlaceCorner each put down one codeword through PlaceModule, which wraps positions
// past the upper and left edges. The grid is the shared state: a non-zero cell is taken, so the
// order of the calls decides which codeword gets which cell. BuildSymbolModules turns the finished
// bit numbers into dark modules and draws the finder lines around the regions.
constexpr int32_t kFree = 0;

bool Inside(const PlacementGrid& grid, int32_t row, int32_t col) {
  return row >= 0 && row < grid.rows && col >= 0 && col < grid.columns;
}

int32_t& Cell(PlacementGrid& grid, int32_t row, int32_t col) {
  return grid.cells[static_cast<size_t>(row) * grid.columns + col];
}

// The rectangular size whose mapping is six rows by `columns`, or null.
const DataMatrixSymbolSize* FindMappingOfSixRows(int32_t columns) {
  for (auto list : {DataMatrixRectangularSizes(), DataMatrixDmreSizes()}) {
    for (const DataMatrixSymbolSize& size : list) {
      if (size.mappingRows == 6 && size.mappingColumns == columns) return &size;
    }
  }
  return nullptr;
}

}  // namespace

// The row wrap comes first because its column shift can itself push `col` below zero, which the
// second wrap then handles. On a 10 x 10 grid (-1, 0) becomes (9, -2), as 4 - 14 % 8 is -2, and
// then (7, 8).
void PlaceModule(PlacementGrid& grid, int32_t row, int32_t col, int32_t n, int32_t b) {
  if (row < 0) {
    row += grid.rows;
    col += 4 - ((grid.rows + 4) % 8);
  }
  if (col < 0) {
    col += grid.columns;
    row += 4 - ((grid.columns + 4) % 8);
  }
  // Every size of the table wraps inside; other sizes must not write
  // outside the grid.
  if (!Inside(grid, row, col)) return;
  // With n from 1 and b from 1 to 8 the entry is never kFree, and its last digit is the bit: bit 5
  // of codeword 3 gives 35.
  Cell(grid, row, col) = 10 * n + b;
}

void PlaceUtah(PlacementGrid& grid, int32_t row, int32_t col, int32_t n) {
  PlaceModule(grid, row - 2, col - 2, n, 1);
  PlaceModule(grid, row - 2, col - 1, n, 2);
  PlaceModule(grid, row - 1, col - 2, n, 3);
  PlaceModule(grid, row - 1, col - 1, n, 4);
  PlaceModule(grid, row - 1, col, n, 5);
  PlaceModule(grid, row, col - 2, n, 6);
  PlaceModule(grid, row, col - 1, n, 7);
  PlaceModule(grid, row, col, n, 8);
}

// The shapes join cells at the lower left with cells at the upper right; corner 4 takes the lower
// right cell too.
void PlaceCorner(PlacementGrid& grid, int corner, int32_t n) {
  const int32_t r = grid.rows;
  const int32_t c = grid.columns;
  struct Position {
    int32_t row, col;
  };
  Position shape[8];
  switch (corner) {
    case 1:
      shape[0] = {r - 1, 0}, shape[1] = {r - 1, 1}, shape[2] = {r - 1, 2}, shape[3] = {0, c - 2};
      shape[4] = {0, c - 1}, shape[5] = {1, c - 1}, shape[6] = {2, c - 1}, shape[7] = {3, c - 1};
      break;
    case 2:
      shape[0] = {r - 3, 0}, shape[1] = {r - 2, 0}, shape[2] = {r - 1, 0}, shape[3] = {0, c - 4};
      shape[4] = {0, c - 3}, shape[5] = {0, c - 2}, shape[6] = {0, c - 1}, shape[7] = {1, c - 1};
      break;
    case 3:
      shape[0] = {r - 3, 0}, shape[1] = {r - 2, 0}, shape[2] = {r - 1, 0}, shape[3] = {0, c - 2};
      shape[4] = {0, c - 1}, shape[5] = {1, c - 1}, shape[6] = {2, c - 1}, shape[7] = {3, c - 1};
      break;
    case 4:
      shape[0] = {r - 1, 0}, shape[1] = {r - 1, c - 1}, shape[2] = {0, c - 3},
      shape[3] = {0, c - 2};
      shape[4] = {0, c - 1}, shape[5] = {1, c - 3}, shape[6] = {1, c - 2}, shape[7] = {1, c - 1};
      break;
    default:
      return;
  }
  for (int bit = 0; bit < 8; ++bit) PlaceModule(grid, shape[bit].row, shape[bit].col, n, bit + 1);
}

std::vector<int32_t> BuildPlacementMatrix(int32_t rows, int32_t columns) {
  if (rows < 6 || columns < 8 || rows > 1024 || columns > 1024) return {};
  // Below eight rows the sweep is known to place every bit only in the
  // six-row mappings of the rectangular sizes.
  if (rows < 8 && FindMappingOfSixRows(columns) == nullptr) return {};
  PlacementGrid grid{rows, columns,
                     std::vector<int32_t>(static_cast<size_t>(rows) * columns, kFree)};
  auto isFree = [&](int32_t row, int32_t col) {
    return Inside(grid, row, col) && Cell(grid, row, col) == kFree;
  };

  int32_t n = 1;
  int32_t row = 4;
  int32_t col = 0;
  do {
    // Corners go before the upward pass, so that it finds their cells taken. Conditions 2 and 3
    // exclude each other: a column count that leaves 4 modulo 8 is divisible by 4.
    if (row == rows && col == 0) PlaceCorner(grid, 1, n++);
    if (row == rows - 2 && col == 0 && columns % 4 != 0) PlaceCorner(grid, 2, n++);
    if (row == rows - 2 && col == 0 && columns % 8 == 4) PlaceCorner(grid, 3, n++);
    if (row == rows + 4 && col == 2 && columns % 8 == 0) PlaceCorner(grid, 4, n++);
    // Up and to the right along the diagonal...
    do {
      // Steps of -2 and +2 keep row + col constant, so a pass stays on one diagonal. On an 8 x 8
      // grid the first pass puts codewords 1 to 3 at (4, 0), (2, 2) and (0, 4). A position already
      // covered is skipped without using up a number.
      if (row < rows && col >= 0 && isFree(row, col)) PlaceUtah(grid, row, col, n++);
      row -= 2;
      col += 2;
    } while (row >= 0 && col < columns);
    // The pass ended one step outside the grid, and the turn adds 4 to row + col. On 8 x 8, (-2,
    // 6) becomes (-1, 9), and the way down visits (1, 7), (3, 5), (5, 3) and (7, 1).
    row += 1;
    col += 3;
    // ...then down and to the left along the next one.
    do {
      if (row >= 0 && col < columns && isFree(row, col)) PlaceUtah(grid, row, col, n++);
      row += 2;
      col -= 2;
    } while (row < rows && col >= 0);
    row += 3;
    col += 1;
  } while (row < rows || col < columns);

  // Sizes whose codewords leave the lower right 2 x 2 corner untouched get
  // a fixed checkerboard there.
  if (Cell(grid, rows - 1, columns - 1) == kFree) {
    // A 10 x 10 mapping has 100 cells but 12 codewords, 96 bits. The two corner cells not set here
    // stay free and become light below.
    Cell(grid, rows - 1, columns - 1) = kPlacementFixedDark;
    Cell(grid, rows - 2, columns - 2) = kPlacementFixedDark;
  }

  // Entries turn into bit numbers from 0: 35 gives 8 * 2 + 4 = 20. kPlacementFixedDark is
  // negative, matches neither branch and so survives.
  for (int32_t& cell : grid.cells) {
    if (cell == kFree) {
      cell = kPlacementLight;
    } else if (cell > 0) {
      cell = 8 * (cell / 10 - 1) + (cell % 10 - 1);
    }
  }
  return grid.cells;
}

std::vector<uint8_t> BuildSymbolModules(const DataMatrixSymbolSize& size,
                                        const std::vector<uint8_t>& codewords) {
  const int32_t mappingRows = size.mappingRows;
  const int32_t mappingColumns = size.mappingColumns;
  const int32_t rows = size.symbolRows;
  const int32_t columns = size.symbolColumns;
  const int32_t regionRows = size.regionRows;
  const int32_t regionColumns = size.regionColumns;
  const size_t total = static_cast<size_t>(size.dataCapacity) + size.eccCodewords;
  if (codewords.size() < total || regionRows < 1 || regionColumns < 1) return {};

  std::vector<int32_t> placement = BuildPlacementMatrix(mappingRows, mappingColumns);
  if (placement.empty()) return {};
  std::vector<uint8_t> modules(static_cast<size_t>(rows) * columns, 0);
  auto set = [&](int32_t row, int32_t col) {
    if (row >= 0 && row < rows && col >= 0 && col < columns) {
      modules[static_cast<size_t>(row) * columns + col] = 1;
    }
  };

  for (int32_t r = 0; r < mappingRows; ++r) {
    for (int32_t c = 0; c < mappingColumns; ++c) {
      int32_t entry = placement[static_cast<size_t>(r) * mappingColumns + c];
      bool dark = entry == kPlacementFixedDark;
      if (entry >= 0 && static_cast<size_t>(entry / 8) < total) {
        // Bit number 20 reads codeword 2 shifted right by 3.
        dark = (codewords[entry / 8] >> (7 - entry % 8)) & 1;
      }
      // Each region sits inside its own finder frame, one module wide.
      if (dark) set(r + 2 * (r / regionRows) + 1, c + 2 * (c / regionColumns) + 1);
    }
  }

  const int32_t across = mappingColumns / regionColumns;
  const int32_t down = mappingRows / regionRows;
  // A region has a solid left and bottom line and an alternating right and top one, so an inner
  // border pairs an alternating line with the next region's solid one. Modules are only ever set,
  // so the drawing order does not matter.
  for (int32_t v = 0; v <= across; ++v) {
    for (int32_t row = 0; row < rows; ++row) {
      bool odd = row % 2 == 1;
      if (v == 0) {
        set(row, 0);
      } else if (v == across) {
        if (odd) set(row, columns - 1);
      } else {
        if (odd) set(row, v * (regionColumns + 2) - 1);
        set(row, v * (regionColumns + 2));
      }
    }
  }
  for (int32_t h = 0; h <= down; ++h) {
    for (int32_t col = 0; col < columns; ++col) {
      bool even = col % 2 == 0;
      if (h == down) {
        set(rows - 1, col);
      } else if (h == 0) {
        if (even) set(0, col);
      } else {
        set(h * (regionRows + 2) - 1, col);
        if (even) set(h * (regionRows + 2), col);
      }
    }
  }
  return modules;
}

}  // namespace qm
