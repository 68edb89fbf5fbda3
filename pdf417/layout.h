// SPDX-License-Identifier: Apache-2.0
// PDF417 symbol layout: the automatic settings, the error-correction level
// and row count actually used, and the rows of bars and spaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

constexpr int32_t kMinPdf417Rows = 3;
constexpr int32_t kMaxPdf417Rows = 90;

struct Pdf417Defaults {
  int32_t eccLevel;
  int32_t rows;
  int32_t rowRatio;
  int32_t moduleWidth;  // 1/100 mm
};

// The values that stand in for -1, from the number of characters typed.
Pdf417Defaults ChoosePdf417Defaults(int32_t dataLength);

// The level used for n slots (n at most 923): lowered until its
// 2^(level + 1) codewords fit beside the data in 925. Levels above 8 are
// lowered the same way.
int32_t ChooseEccLevel(int32_t level, int32_t n);

// Rows clamped to 3..90 and raised until m codewords fill at most 30
// columns.
int32_t ChooseRows(int32_t rows, int32_t m);

// (left, right) row indicator codewords of row r.
struct RowIndicators {
  int32_t left;
  int32_t right;
};
RowIndicators Pdf417RowIndicators(int32_t r, int32_t rows, int32_t cols, int32_t level);

struct Pdf417Symbol {
  int32_t level = 0;
  int32_t eccCount = 0;  // 2^(level + 1)
  int32_t rows = 0;
  int32_t cols = 0;
  int32_t pad = 0;
  // rows x cols: length descriptor, data, pad 900s, error correction.
  std::vector<int32_t> codewords;
  // Per row the module widths, bar first: start, left indicator, the row's
  // codewords, right indicator, stop (8 x cols + 33 digits).
  std::vector<std::string> rowPatterns;
  // Why LayOutPdf417 returned false.
  std::string refusal;
};

// The lowest level recommended for n data codewords (the length
// descriptor included): 2 up to 40, 3 up to 160, 4 up to 320, 5 above.
int32_t RecommendedPdf417Level(int32_t n);

// Rows, data columns and level of a symbol laid out from explicit choices.
struct Pdf417Grid {
  int32_t rows = 0;
  int32_t cols = 0;
  int32_t level = 0;
};

// The grid for n slots from the record's choices: `eccLevel` -1 for the
// recommended level (lowered, where the grid cannot hold it, to the highest
// that fits), `rows` -1 and `columns` 0 for automatic, and with both
// automatic the row and column count whose symbol (rows x rowRatio modules
// high, 17 x columns + 69 wide) comes closest to `aspect`. Empty on
// success, else why the combination cannot hold the data.
std::string ChoosePdf417Grid(int32_t n, int32_t eccLevel, int32_t rows, int32_t columns,
                             float aspect, int32_t rowRatio, Pdf417Grid& grid);

// Lays out n = codewords.size() slots in the grid given (as
// ChoosePdf417Grid chose it); false with the refusal when the padding
// would carry the length descriptor past 928.
bool LayOutPdf417Grid(std::vector<int32_t> codewords, const Pdf417Grid& grid, Pdf417Symbol& symbol);

// Lays out n = codewords.size() slots (slot 0 reserved) at the requested
// level and rows (-1 is not accepted here; the defaults are applied first).
// With `automaticRows`, `rows` is the automatic count, and when its pad
// codewords would carry the length descriptor past 928 the next row count
// whose padding fits is used instead.
// Returns false, leaving `symbol` unspecified but its refusal, when the data
// does not fit: more than 923 slots, a codeword outside 0..928, or so many
// pad codewords that the length descriptor would pass 928.
bool LayOutPdf417(std::vector<int32_t> codewords, int32_t eccLevel, int32_t rows,
                  Pdf417Symbol& symbol, bool automaticRows = false);

}  // namespace qm
