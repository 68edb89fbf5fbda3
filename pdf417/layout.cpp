#include "pdf417/layout.h"

#include <algorithm>
#include <string>

#include "pdf417/codeword_patterns.h"
#include "pdf417/compaction.h"
#include "pdf417/error_correction.h"

namespace qm {

namespace {

constexpr char kStartPattern[] = "81111113";
constexpr char kStopPattern[] = "711311121";

// Data, length descriptor and error correction together never pass this.
constexpr int32_t kMaxCodewordsWithEcc = 925;
constexpr int32_t kMaxColumns = 30;

void AppendPattern(std::string& row, int cluster, int32_t codeword) {
  uint32_t pattern = kCodewordPatterns[cluster][codeword];
  char digits[8];
  for (int i = 7; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + pattern % 10);
    pattern /= 10;
  }
  row.append(digits, 8);
}

}  // namespace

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
  }
  return d;
}

int32_t ChooseEccLevel(int32_t level, int32_t n) {
  // Every level above 8 asks for at least 1024 codewords, which never fit,
  // so lowering starts from 8 whatever was asked; the shift stays in range.
  level = std::clamp(level, 0, kMaxPdf417EccLevel);
  while (level > 0 && (2 << level) > kMaxCodewordsWithEcc - n) --level;
  return level;
}

int32_t ChooseRows(int32_t rows, int32_t m) {
  rows = std::clamp(rows, kMinPdf417Rows, kMaxPdf417Rows);
  while (m / rows > kMaxColumns - 1) ++rows;
  return rows;
}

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
    for (int32_t r = symbol.rows + 1; r <= kMaxPdf417Rows && found == 0; ++r) {
      if (descriptorFor(r) < kPdf417CodewordCount) found = r;
    }
    for (int32_t r = symbol.rows - 1; r >= kMinPdf417Rows && m / r <= kMaxColumns - 1 && found == 0;
         --r) {
      if (descriptorFor(r) < kPdf417CodewordCount) found = r;
    }
    if (found != 0) symbol.rows = found;
  }
  symbol.cols = (m + symbol.rows - 1) / symbol.rows;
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
  codewords.insert(codewords.end(), symbol.pad, kLatchText);
  codewords[0] = descriptor;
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

}  // namespace qm
