// SPDX-License-Identifier: Apache-2.0
#include "pdf417/layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pdf417/codeword_patterns.h"
#include "pdf417/compaction.h"
#include "pdf417/error_correction.h"

namespace qm {

namespace {

// Turns a list of data codewords into a drawable PDF417 symbol, or into a reason why it cannot be
// one. LayOutPdf417 starts from a level and a row count and derives the columns; ChoosePdf417Grid
// instead searches for a grid, which LayOutPdf417Grid then lays out. Both layouts end in
// FillSymbol, which pads the data, writes the length descriptor, appends the error correction and
// builds one string of module widths per row. Throughout, n counts the data slots with the
// descriptor's slot 0 included, and m is n plus the error-correction codewords.
constexpr char kStartPattern[] = "81111113";
// The start widths add up to 17 modules and the stop widths to 18. With two row indicators of 17
// modules each, that makes the fixed 69 modules of a row that ChoosePdf417Grid adds to 17 per
// column.
constexpr char kStopPattern[] = "711311121";

// Data, length descriptor and error correction together never pass this.
constexpr int32_t kMaxCodewordsWithEcc = 925;
constexpr int32_t kMaxColumns = 30;

// The cluster is the table index 0 to 2, and the codeword must be below kPdf417CodewordCount, as
// neither is checked here. The digits are peeled off from the right, so the buffer is filled
// backwards to keep them in left-to-right order.
void AppendPattern(std::string& row, int cluster, int32_t codeword) {
  uint32_t pattern = kCodewordPatterns[cluster][codeword];
  char digits[8];
  for (int i = 7; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + pattern % 10);
    pattern /= 10;
  }
  row.append(digits, 8);
}

// The padding, descriptor, error correction and row patterns of a symbol
// whose level, rows and columns are chosen.
bool FillSymbol(std::vector<int32_t> codewords, int32_t n, int32_t m, Pdf417Symbol& symbol,
                bool automaticRows) {
  // The grid must already hold m codewords: a negative pad would make the insert count below
  // meaningless.
  symbol.pad = symbol.rows * symbol.cols - m;
  const int32_t descriptor = n + symbol.pad;
  if (descriptor >= kPdf417CodewordCount) {
    symbol.refusal =
        automaticRows
            ? "no number of rows pads the data to at most 928 codewords of a PDF417 symbol"
            : "with " + std::to_string(symbol.rows) +
                  " rows the data pads the PDF417 symbol beyond 928 codewords; choose another "
                  "number of rows, or -1 for automatic";
    return false;
  }

  codewords.resize(n);
  // The pads go between the data and the error correction, so the descriptor counts them and the
  // error correction covers them.
  codewords.insert(codewords.end(), symbol.pad, kLatchText);
  codewords[0] = descriptor;
  // Each value becomes an index into the pattern table, so it is checked before any lookup. Slot 0
  // was bounded above.
  for (int32_t i = 1; i < descriptor; ++i) {
    if (codewords[i] < 0 || codewords[i] >= kPdf417CodewordCount) {
      symbol.refusal = "a codeword outside 0 to 928";
      return false;
    }
  }
  std::vector<int32_t> ecc = ComputePdf417Ecc(codewords.data(), descriptor, symbol.level);
  codewords.insert(codewords.end(), ecc.begin(), ecc.end());
  symbol.codewords = std::move(codewords);

  symbol.rowPatterns.assign(symbol.rows, std::string());
  for (int32_t r = 0; r < symbol.rows; ++r) {
    const int cluster = r % 3;
    const RowIndicators indicators = Pdf417RowIndicators(r, symbol.rows, symbol.cols, symbol.level);
    std::string& row = symbol.rowPatterns[r];
    // 8 start digits, 8 for each of the two indicators, 9 stop digits and 8 per column.
    row.reserve(8 * symbol.cols + 33);
    row += kStartPattern;
    AppendPattern(row, cluster, indicators.left);
    for (int32_t c = 0; c < symbol.cols; ++c) {
      AppendPattern(row, cluster, symbol.codewords[r * symbol.cols + c]);
    }
    AppendPattern(row, cluster, indicators.right);
    row += kStopPattern;
  }
  return true;
}

}  // namespace

// Estimates one codeword per two bytes, adds the error-correction count of the level (16 at level
// 3) and divides by a rough column count. For 200 bytes, h is 100 and t is 116, giving level 3 and
// 116 / 5 = 23 rows. The longest data leaves rows at 0, which ChooseRows raises to a usable count.
Pdf417Defaults ChoosePdf417Defaults(int32_t dataLength) {
  const int32_t h = dataLength / 2;
  Pdf417Defaults d{0, 0, 3, 30};
  if (h < 40) {
    d.eccLevel = 2;
    d.rows = (h + 8) / 3 + 1;
  } else if (h < 160) {
    const int32_t t = h + 16;
    d.eccLevel = 3;
    d.rows = t < 100 ? t / 4 : t / 5;
  } else if (h < 320) {
    const int32_t t = h + 32;
    d.eccLevel = 4;
    d.rows = t < 240 ? t / 6 : t / 7;
  } else if (h < 863) {
    const int32_t t = h + 64;
    d.eccLevel = 5;
    d.rows = t < 590 ? t / 8 : t / 9;
  } else {
    // Longer data keeps the highest recommended level; the layout lowers
    // it to what fits.
    d.eccLevel = 5;
  }
  return d;
}

int32_t RecommendedPdf417Level(int32_t n) {
  if (n <= 40) return 2;
  if (n <= 160) return 3;
  if (n <= 320) return 4;
  return 5;
}

// Returns an empty string and fills grid on success; otherwise returns the reason and leaves grid
// untouched. A negative eccLevel, rows of -1 and columns of 0 each mean automatic.
std::string ChoosePdf417Grid(int32_t n, int32_t eccLevel, int32_t rows, int32_t columns,
                             float aspect, int32_t rowRatio, Pdf417Grid& grid) {
  if (n < 1 || static_cast<size_t>(n) > kMaxPdf417Slots) {
    return "PDF417 holds at most 922 data codewords";
  }
  if (columns < 0 || columns > kMaxColumns) {
    return "PDF417 has 1 to 30 data columns, or 0 for automatic";
  }
  // Written as a negated comparison so that a NaN aspect is refused too.
  if (!(aspect >= 0) || aspect > 1000) return "the aspect must be 0 (automatic) or above";
  if (rows != -1) rows = std::clamp(rows, kMinPdf417Rows, kMaxPdf417Rows);
  const bool automaticLevel = eccLevel < 0;
  const int32_t top = ChooseEccLevel(automaticLevel ? RecommendedPdf417Level(n) : eccLevel, n);
  // An automatic level may fall step by step to 0 until a grid fits; a requested one gets a single
  // try, after ChooseEccLevel has lowered it to what n allows.
  const int32_t bottom = automaticLevel ? 0 : top;
  // Pads up to the grid must leave the length descriptor a codeword.
  auto fits = [&](int32_t r, int32_t c, int32_t m) {
    return r >= kMinPdf417Rows && r <= kMaxPdf417Rows && c >= 1 && c <= kMaxColumns && r * c >= m &&
           n + r * c - m < kPdf417CodewordCount;
  };
  // Rounds up so that the last, partly filled row is counted; the result may pass the row limit,
  // which fits then rejects.
  auto rowsFor = [](int32_t m, int32_t c) { return std::max(kMinPdf417Rows, (m + c - 1) / c); };
  for (int32_t level = top; level >= bottom; --level) {
    const int32_t m = n + (2 << level);
    int32_t r = 0;
    int32_t c = 0;
    if (rows != -1 && columns != 0) {
      r = rows;
      c = columns;
    } else if (columns != 0) {
      r = rowsFor(m, columns);
      c = columns;
    } else if (rows != -1) {
      r = rows;
      c = (m + rows - 1) / rows;
    } else {
      // The closest aspect; of equals the fewer codewords.
      double best = 0;
      for (int32_t cc = 1; cc <= kMaxColumns; ++cc) {
        const int32_t rr = rowsFor(m, cc);
        if (!fits(rr, cc, m)) continue;
        // Height over width in modules, with rowRatio as the height of a row. For m = 48 and 4
        // columns there are 12 rows, so a rowRatio of 3 gives 36 / 137, about 0.26.
        const double ratio = static_cast<double>(rr) * rowRatio / static_cast<double>(17 * cc + 69);
        const double off = std::abs(ratio - static_cast<double>(aspect));
        // A c of 0 means no candidate yet, so the initial best of 0 is never compared against. If
        // none is found, r and c stay 0 and the fits check below fails.
        if (c == 0 || off < best || (off == best && rr * cc < r * c)) {
          best = off;
          r = rr;
          c = cc;
        }
      }
    }
    if (fits(r, c, m)) {
      grid = {r, c, level};
      return {};
    }
  }
  // What the asked shape holds at the lowest level tried.
  const int32_t ecc = 2 << bottom;
  const int32_t r = rows != -1 ? rows : kMaxPdf417Rows;
  const int32_t c = columns != 0 ? columns : kMaxColumns;
  // The cap of 928 applies to the whole grid, and the floor of 0 covers shapes smaller than their
  // error correction: 4 rows by 1 column at level 2 would give 4 - 8.
  const int32_t holds = std::max(0, std::min(r * c, 928) - ecc);
  std::string shape = rows != -1 ? std::to_string(rows) + " rows" : "";
  if (columns != 0) {
    shape += (shape.empty() ? "" : " and ") + std::to_string(columns) +
             (columns == 1 ? " column" : " columns");
  }
  if (shape.empty()) shape = "any row and column count";
  return "with " + shape + " a PDF417 symbol holds " + std::to_string(holds) +
         " data codewords at level " + std::to_string(bottom) + "; the data needs " +
         std::to_string(n);
}

bool LayOutPdf417Grid(std::vector<int32_t> codewords, const Pdf417Grid& grid,
                      Pdf417Symbol& symbol) {
  // Capping the size before the narrowing cast keeps a huge vector from wrapping to a small count;
  // one above the limit is enough to be refused.
  const int32_t n = static_cast<int32_t>(std::min(codewords.size(), kMaxPdf417Slots + 1));
  if (n < 1 || static_cast<size_t>(n) > kMaxPdf417Slots) {
    symbol.refusal = "PDF417 holds at most 922 data codewords";
    return false;
  }
  symbol.level = grid.level;
  symbol.eccCount = 2 << grid.level;
  symbol.rows = grid.rows;
  symbol.cols = grid.cols;
  const int32_t m = n + symbol.eccCount;
  if (symbol.rows * symbol.cols < m) {
    symbol.refusal = "the grid is too small for the data";
    return false;
  }
  return FillSymbol(std::move(codewords), n, m, symbol, false);
}

// Lowers the level until its 2 << level codewords fit beside n. For n = 700 there is room for 225,
// so level 8 (512) drops past 7 (256) to 6 (128). With n at most 923, level 0 still fits.
int32_t ChooseEccLevel(int32_t level, int32_t n) {
  // Every level above 8 asks for at least 1024 codewords, which never fit,
  // so lowering starts from 8 whatever was asked; the shift stays in range.
  level = std::clamp(level, 0, kMaxPdf417EccLevel);
  while (level > 0 && (2 << level) > kMaxCodewordsWithEcc - n) --level;
  return level;
}

// Adds rows until the quotient is at most 29, so that rounding up later gives at most 30 columns.
// For m = 925 a small request ends at 31 rows, which need 30 columns.
int32_t ChooseRows(int32_t rows, int32_t m) {
  rows = std::clamp(rows, kMinPdf417Rows, kMaxPdf417Rows);
  while (m / rows > kMaxColumns - 1) ++rows;
  return rows;
}

// Rows, columns and level are spread over each group of three rows, the right indicator carrying a
// different part from the left. With 10 rows, 3 columns and level 2 the parts are 3 for rows, 6
// for level and 2 for columns, so row 4 (base 30) gets 36 and 33.
RowIndicators Pdf417RowIndicators(int32_t r, int32_t rows, int32_t cols, int32_t level) {
  const int32_t base = 30 * (r / 3);
  const int32_t rowPart = (rows - 1) / 3;
  const int32_t levelPart = 3 * level + (rows - 1) % 3;
  const int32_t colPart = cols - 1;
  switch (r % 3) {
    case 0:
      return {base + rowPart, base + colPart};
    case 1:
      return {base + levelPart, base + rowPart};
    default:
      return {base + colPart, base + levelPart};
  }
}

bool LayOutPdf417(std::vector<int32_t> codewords, int32_t eccLevel, int32_t rows,
                  Pdf417Symbol& symbol, bool automaticRows) {
  const int32_t n = static_cast<int32_t>(std::min(codewords.size(), kMaxPdf417Slots + 1));
  if (n < 1 || static_cast<size_t>(n) > kMaxPdf417Slots) {
    symbol.refusal = "PDF417 holds at most 922 data codewords";
    return false;
  }

  symbol.level = ChooseEccLevel(eccLevel, n);
  symbol.eccCount = 2 << symbol.level;
  const int32_t m = n + symbol.eccCount;
  symbol.rows = ChooseRows(rows, m);
  // Many rows with much data can pad the length descriptor past the last
  // codeword; such a symbol has no pattern for it and cannot be drawn.
  const auto descriptorFor = [&](int32_t r) { return n + r * ((m + r - 1) / r) - m; };
  if (automaticRows && descriptorFor(symbol.rows) >= kPdf417CodewordCount) {
    // The automatic count is only a starting point: the next row count
    // whose padding fits is taken, above it first, then below it as far
    // as the columns allow.
    int32_t found = 0;
    // With n = 900 and 16 error-correction codewords, 50 rows need 19 columns and a descriptor of
    // 934, while 51 rows need 18 and only 902.
    for (int32_t r = symbol.rows + 1; r <= kMaxPdf417Rows && found == 0; ++r) {
      if (descriptorFor(r) < kPdf417CodewordCount) found = r;
    }
    for (int32_t r = symbol.rows - 1; r >= kMinPdf417Rows && m / r <= kMaxColumns - 1 && found == 0;
         --r) {
      if (descriptorFor(r) < kPdf417CodewordCount) found = r;
    }
    // When no count works the old one stays, and FillSymbol refuses it with its message for
    // automatic rows.
    if (found != 0) symbol.rows = found;
  }
  symbol.cols = (m + symbol.rows - 1) / symbol.rows;
  return FillSymbol(std::move(codewords), n, m, symbol, automaticRows);
}

}  // namespace qm
