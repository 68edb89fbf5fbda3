// SPDX-License-Identifier: Apache-2.0
#include "databar/databar_symbol.h"

#include <algorithm>

namespace qm::databar {

// Expands element widths into one byte a module and derives the separator rows that stacked
// symbols place between their bar rows. Widths 1, 1, 3 through ModulesOf give 0 1 0 0 0, since it
// starts light.
void AppendElements(std::vector<uint8_t>& dark, const uint8_t* widths, int count, bool firstDark) {
  bool bar = firstDark;
  for (int i = 0; i < count; ++i) {
    dark.insert(dark.end(), widths[i], bar ? 1 : 0);
    bar = !bar;
  }
}

std::vector<uint8_t> ModulesOf(const std::vector<uint8_t>& widths) {
  std::vector<uint8_t> dark;
  AppendElements(dark, widths.data(), static_cast<int>(widths.size()), false);
  return dark;
}

std::vector<uint8_t> ComplementSeparator(const std::vector<uint8_t>& row,
                                         const std::vector<Span>& finders, int32_t width) {
  std::vector<uint8_t> sep(static_cast<size_t>(width), 0);
  // Past the end of a shorter row the separator stays light.
  const int32_t end = std::min(width, static_cast<int32_t>(row.size()));
  // For a row of 50 modules this fills 4 to 45.
  for (int32_t i = 4; i + 4 < end; ++i) sep[i] = row[i] != 0 ? 0 : 1;
  for (const Span& f : finders) {
    for (int32_t i = f.begin; i < f.begin + f.count && i < width; ++i) {
      // Runs left to right and reads modules it has already changed, so 1 1 1 1 becomes 1 0 1 0;
      // the other direction would leave 1 0 0 0.
      if (i > 0 && sep[i] != 0 && sep[i - 1] != 0) sep[i] = 0;
    }
  }
  return sep;
}

std::vector<uint8_t> AlternatingSeparator(int32_t width) {
  std::vector<uint8_t> sep(static_cast<size_t>(width), 0);
  for (int32_t i = 4; i + 4 < width; ++i) sep[i] = (i - 4) % 2;
  return sep;
}

}  // namespace qm::databar
