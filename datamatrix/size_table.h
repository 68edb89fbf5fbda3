// SPDX-License-Identifier: Apache-2.0
// The ECC 200 symbols: the square sizes, the rectangular ones and the
// rectangular extension (DMRE), each list smallest first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qm {

struct DataMatrixSymbolSize {
  uint16_t symbolRows;
  uint16_t symbolColumns;
  uint16_t regionRows;     // data rows of one region, finder excluded
  uint16_t regionColumns;  // data columns of one region, finder excluded
  uint16_t regionCount;
  uint16_t mappingRows;  // all regions side by side, finders excluded
  uint16_t mappingColumns;
  uint16_t dataCapacity;
  uint16_t eccCodewords;
  uint16_t blockData;
  uint16_t blockEcc;
  uint16_t blockCount;
};

// The 24 square sizes from 10 x 10 to 144 x 144.
std::span<const DataMatrixSymbolSize> DataMatrixSizeTable();

// The first size whose data capacity holds `codewordCount`, or null when
// not even the largest one does.
const DataMatrixSymbolSize* SmallestSymbolFor(int32_t codewordCount);

// The six rectangular sizes from 8 x 18 to 16 x 48.
std::span<const DataMatrixSymbolSize> DataMatrixRectangularSizes();

// The 18 rectangular extension sizes from 8 x 48 to 26 x 64, which only
// newer readers know.
std::span<const DataMatrixSymbolSize> DataMatrixDmreSizes();

// The size of any list with these symbol rows and columns, or null.
const DataMatrixSymbolSize* FindDataMatrixSize(int32_t rows, int32_t columns);

// How the size is chosen (DataMatrixSettings::sizeChoice).
enum DataMatrixSizeChoice : int32_t {
  kDataMatrixSquare = 0,       // the smallest square size
  kDataMatrixRectangular = 1,  // the smallest rectangular size
  kDataMatrixAnyShape = 2,     // the smallest area, square or rectangular
  kDataMatrixFixedSize = 3,    // the rows and columns given
};

// The candidates of an automatic choice in the order they are tried:
// square by capacity; rectangular (with the extension when `dmre`) by
// capacity; any shape by area, then capacity.
std::vector<const DataMatrixSymbolSize*> DataMatrixCandidates(int32_t choice, bool dmre);

}  // namespace qm
