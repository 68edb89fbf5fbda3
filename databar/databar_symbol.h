// SPDX-License-Identifier: Apache-2.0
// A DataBar symbol as rows of modules: the rows of bars and the separator
// rows between them, each with its height in X.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::databar {

struct ModuleRow {
  std::vector<uint8_t> dark;  // one entry a module, 1 for a bar
  int32_t heightX = 0;        // the row's height in modules
};

struct ModuleSymbol {
  std::vector<ModuleRow> rows;
  int32_t widthX = 0;  // of the widest row
};

// Appends elements of alternating colour, the first dark when `firstDark`.
void AppendElements(std::vector<uint8_t>& dark, const uint8_t* widths, int count, bool firstDark);

// The modules of a row of element widths that starts with a space.
std::vector<uint8_t> ModulesOf(const std::vector<uint8_t>& widths);

// Where a separator row must not copy the complement of the row beside it:
// over the span of a finder pattern (first module, module count).
struct Span {
  int32_t begin = 0;
  int32_t count = 0;
};

// A separator row 1 X high beside `row`: each module the complement of the
// one beside it, the four modules at either end light, and over a finder
// the dark modules broken into single-module bars and spaces, so that the
// separator never draws a wide bar against a finder's wide space.
std::vector<uint8_t> ComplementSeparator(const std::vector<uint8_t>& row,
                                         const std::vector<Span>& finders, int32_t width);

// The middle row of a three-row separator: light and dark modules in turn,
// light from the fifth module, the four at either end light.
std::vector<uint8_t> AlternatingSeparator(int32_t width);

}  // namespace qm::databar
