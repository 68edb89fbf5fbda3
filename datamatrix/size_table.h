// The square ECC 200 symbols, smallest first.
#pragma once

#include <cstdint>
#include <span>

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

}  // namespace qm
