// SPDX-License-Identifier: Apache-2.0
#include "datamatrix/size_table.h"

#include <algorithm>
#include <array>

namespace qm {

namespace {

// symbol rows, columns; region rows, columns, count; mapping rows, columns;
// data, error correction; per block data, error correction; blocks.
constexpr std::array<DataMatrixSymbolSize, 24> kSizes = {{
    {10, 10, 8, 8, 1, 8, 8, 3, 5, 3, 5, 1},
    {12, 12, 10, 10, 1, 10, 10, 5, 7, 5, 7, 1},
    {14, 14, 12, 12, 1, 12, 12, 8, 10, 8, 10, 1},
    {16, 16, 14, 14, 1, 14, 14, 12, 12, 12, 12, 1},
    {18, 18, 16, 16, 1, 16, 16, 18, 14, 18, 14, 1},
    {20, 20, 18, 18, 1, 18, 18, 22, 18, 22, 18, 1},
    {22, 22, 20, 20, 1, 20, 20, 30, 20, 30, 20, 1},
    {24, 24, 22, 22, 1, 22, 22, 36, 24, 36, 24, 1},
    {26, 26, 24, 24, 1, 24, 24, 44, 28, 44, 28, 1},
    {32, 32, 14, 14, 4, 28, 28, 62, 36, 62, 36, 1},
    {36, 36, 16, 16, 4, 32, 32, 86, 42, 86, 42, 1},
    {40, 40, 18, 18, 4, 36, 36, 114, 48, 114, 48, 1},
    {44, 44, 20, 20, 4, 40, 40, 144, 56, 144, 56, 1},
    {48, 48, 22, 22, 4, 44, 44, 174, 68, 174, 68, 1},
    {52, 52, 24, 24, 4, 48, 48, 204, 84, 102, 42, 2},
    {64, 64, 14, 14, 16, 56, 56, 280, 112, 140, 56, 2},
    {72, 72, 16, 16, 16, 64, 64, 368, 144, 92, 36, 4},
    {80, 80, 18, 18, 16, 72, 72, 456, 192, 114, 48, 4},
    {88, 88, 20, 20, 16, 80, 80, 576, 224, 144, 56, 4},
    {96, 96, 22, 22, 16, 88, 88, 696, 272, 174, 68, 4},
    {104, 104, 24, 24, 16, 96, 96, 816, 336, 136, 56, 6},
    {120, 120, 18, 18, 36, 108, 108, 1050, 408, 175, 68, 6},
    {132, 132, 20, 20, 36, 120, 120, 1304, 496, 163, 62, 8},
    {144, 144, 22, 22, 36, 132, 132, 1558, 620, 156, 62, 10},
}};

// The same columns; every one of these has a single block.
constexpr std::array<DataMatrixSymbolSize, 6> kRectangular = {{
    {8, 18, 6, 16, 1, 6, 16, 5, 7, 5, 7, 1},
    {8, 32, 6, 14, 2, 6, 28, 10, 11, 10, 11, 1},
    {12, 26, 10, 24, 1, 10, 24, 16, 14, 16, 14, 1},
    {12, 36, 10, 16, 2, 10, 32, 22, 18, 22, 18, 1},
    {16, 36, 14, 16, 2, 14, 32, 32, 24, 32, 24, 1},
    {16, 48, 14, 22, 2, 14, 44, 49, 28, 49, 28, 1},
}};

// Ordered by symbol rows, then columns, so capacity can fall from one entry to the next: 63 at 8 x
// 144, then 43 at 12 x 64. The regions of a size lie side by side in one row, so mappingRows
// equals regionRows. Data and error correction fill the mapping exactly: 8 x 48 has 6 x 44 = 264
// cells, or 33 codewords, 18 + 15. A changed entry must keep these relations, because the
// placement code derives the region grid from them.
constexpr std::array<DataMatrixSymbolSize, 18> kDmre = {{
    {8, 48, 6, 22, 2, 6, 44, 18, 15, 18, 15, 1},
    {8, 64, 6, 14, 4, 6, 56, 24, 18, 24, 18, 1},
    {8, 80, 6, 18, 4, 6, 72, 32, 22, 32, 22, 1},
    {8, 96, 6, 22, 4, 6, 88, 38, 28, 38, 28, 1},
    {8, 120, 6, 18, 6, 6, 108, 49, 32, 49, 32, 1},
    {8, 144, 6, 22, 6, 6, 132, 63, 36, 63, 36, 1},
    {12, 64, 10, 14, 4, 10, 56, 43, 27, 43, 27, 1},
    {12, 88, 10, 20, 4, 10, 80, 64, 36, 64, 36, 1},
    {16, 64, 14, 14, 4, 14, 56, 62, 36, 62, 36, 1},
    {20, 36, 18, 16, 2, 18, 32, 44, 28, 44, 28, 1},
    {20, 44, 18, 20, 2, 18, 40, 56, 34, 56, 34, 1},
    {20, 64, 18, 14, 4, 18, 56, 84, 42, 84, 42, 1},
    {22, 48, 20, 22, 2, 20, 44, 72, 38, 72, 38, 1},
    {24, 48, 22, 22, 2, 22, 44, 80, 41, 80, 41, 1},
    {24, 64, 22, 14, 4, 22, 56, 108, 46, 108, 46, 1},
    {26, 40, 24, 18, 2, 24, 36, 70, 38, 70, 38, 1},
    {26, 48, 24, 22, 2, 24, 44, 90, 42, 90, 42, 1},
    {26, 64, 24, 14, 4, 24, 56, 118, 50, 118, 50, 1},
}};

}  // namespace

std::span<const DataMatrixSymbolSize> DataMatrixSizeTable() { return kSizes; }

// Relies on kSizes rising in capacity, so that the first fit is the smallest. A count of 45 passes
// over 26 x 26, which holds 44, and gets 32 x 32 with 62; 1559 gives null, and zero or less gets
// 10 x 10.
const DataMatrixSymbolSize* SmallestSymbolFor(int32_t codewordCount) {
  for (const DataMatrixSymbolSize& size : kSizes) {
    if (size.dataCapacity >= codewordCount) return &size;
  }
  return nullptr;
}

std::span<const DataMatrixSymbolSize> DataMatrixRectangularSizes() { return kRectangular; }

std::span<const DataMatrixSymbolSize> DataMatrixDmreSizes() { return kDmre; }

// Rows and columns are not interchangeable: 8 x 18 is found, 18 x 8 is not. No pair of dimensions
// occurs twice in the tables, so the order of the lists does not affect the result.
const DataMatrixSymbolSize* FindDataMatrixSize(int32_t rows, int32_t columns) {
  for (auto list : {DataMatrixSizeTable(), DataMatrixRectangularSizes(), DataMatrixDmreSizes()}) {
    for (const DataMatrixSymbolSize& size : list) {
      if (size.symbolRows == rows && size.symbolColumns == columns) return &size;
    }
  }
  return nullptr;
}

// The pointers lead into the static tables, so they stay valid and the caller frees nothing.
std::vector<const DataMatrixSymbolSize*> DataMatrixCandidates(int32_t choice, bool dmre) {
  std::vector<const DataMatrixSymbolSize*> out;
  auto add = [&](std::span<const DataMatrixSymbolSize> list) {
    for (const DataMatrixSymbolSize& size : list) out.push_back(&size);
  };
  if (choice != kDataMatrixRectangular) add(kSizes);
  // For the square choice `dmre` has no effect. A choice that is neither square nor rectangular
  // takes both groups.
  if (choice != kDataMatrixSquare) {
    add(kRectangular);
    if (dmre) add(kDmre);
  }
  auto area = [](const DataMatrixSymbolSize* s) { return s->symbolRows * s->symbolColumns; };
  if (choice == kDataMatrixAnyShape) {
    // 8 x 32 and 16 x 16 both cover 256 modules, so the capacity of 10 goes before 12. 12 x 12 and
    // 8 x 18 tie on both counts, with 144 modules and 5 codewords; the stable sort then keeps the
    // square first, as it was added first.
    std::stable_sort(out.begin(), out.end(), [&](auto a, auto b) {
      return area(a) != area(b) ? area(a) < area(b) : a->dataCapacity < b->dataCapacity;
    });
  } else {
    // Area settles equal capacities: 16 x 36 and 8 x 80 both hold 32 codewords, and 576 modules go
    // before 640.
    std::stable_sort(out.begin(), out.end(), [&](auto a, auto b) {
      return a->dataCapacity != b->dataCapacity ? a->dataCapacity < b->dataCapacity
                                                : area(a) < area(b);
    });
  }
  return out;
}

}  // namespace qm
