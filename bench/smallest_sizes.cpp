// SPDX-License-Identifier: Apache-2.0
// For bench/smallest-bench: reads one hexadecimal data string a line and
// prints the sizes the fewest-codewords encodations reach: the square Data
// Matrix rows and columns and the data codewords written for that size
// (before padding), and the rows of PDF417 at 5 columns and level 2 (0
// where none holds the data).
#include <cstdio>
#include <iostream>
#include <string>

#include "datamatrix/minimal_encodation.h"
#include "datamatrix/size_table.h"
#include "pdf417/compaction.h"
#include "pdf417/layout.h"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::string data;
    for (size_t i = 0; i + 1 < line.size(); i += 2) {
      data.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
    }
    int rows = 0;
    int columns = 0;
    size_t codewords = 0;
    if (auto plan = qm::PlanMinimalEncodation(data, false)) {
      for (const qm::DataMatrixSymbolSize* size :
           qm::DataMatrixCandidates(qm::kDataMatrixSquare, false)) {
        if (qm::FitsCapacity(*plan, size->dataCapacity)) {
          rows = size->symbolRows;
          columns = size->symbolColumns;
          if (auto written = qm::EmitMinimal(*plan, size->dataCapacity))
            codewords = written->size();
          break;
        }
      }
    }
    const auto slots = static_cast<int32_t>(qm::CompactSmallest(data).size() + 1);
    qm::Pdf417Grid grid;
    const bool fits = qm::ChoosePdf417Grid(slots, 2, -1, 5, 0, 3, grid).empty();
    std::printf("%d %d %zu %d\n", rows, columns, codewords, fits ? grid.rows : 0);
  }
  return 0;
}
