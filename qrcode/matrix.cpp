// SPDX-License-Identifier: Apache-2.0
#include "qrcode/matrix.h"

#include "core/no_coverage.h"

namespace qm {

namespace {

// Remainder of value (shifted up by the generator's degree) divided by the
// generator polynomial over GF(2).
uint32_t BchRemainder(uint32_t value, uint32_t generator, int degree) {
  uint32_t r = value << degree;
  for (int bit = 31; bit >= degree; --bit) {
    if (r & (1u << bit)) r ^= generator << (bit - degree);
  }
  return r;
}

void Set(QrMatrix& m, int row, int col, bool dark) {
  const size_t at = static_cast<size_t>(row) * m.size + col;
  m.dark[at] = dark ? 1 : 0;
  m.function[at] = 1;
}

// The 7 x 7 finder at (top, left) and its light separator, clipped to the
// symbol.
void PlaceFinder(QrMatrix& m, int top, int left) {
  for (int r = -1; r <= 7; ++r) {
    for (int c = -1; c <= 7; ++c) {
      const int row = top + r;
      const int col = left + c;
      if (row < 0 || col < 0 || row >= m.size || col >= m.size) continue;
      const bool inside = r >= 0 && r <= 6 && c >= 0 && c <= 6;
      const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
      const bool core = r >= 2 && r <= 4 && c >= 2 && c <= 4;
      Set(m, row, col, inside && (ring || core));
    }
  }
}

void PlaceAlignment(QrMatrix& m, int centreRow, int centreCol) {
  for (int r = -2; r <= 2; ++r) {
    for (int c = -2; c <= 2; ++c) {
      const bool ring = r == -2 || r == 2 || c == -2 || c == 2;
      Set(m, centreRow + r, centreCol + c, ring || (r == 0 && c == 0));
    }
  }
}

}  // namespace

uint32_t QrFormatBits(QrLevel level, int mask) {
  // The two level bits: L 01, M 00, Q 11, H 10.
  static constexpr uint32_t kLevelBits[] = {1, 0, 3, 2};
  const uint32_t data = (kLevelBits[static_cast<int>(level)] << 3) | static_cast<uint32_t>(mask);
  return ((data << 10) | BchRemainder(data, 0x537, 10)) ^ 0x5412;
}

uint32_t QrVersionBits(int version) {
  const auto v = static_cast<uint32_t>(version);
  return (v << 12) | BchRemainder(v, 0x1F25, 12);
}

QrMatrix QrFunctionPatterns(int version) {
  QrMatrix m;
  m.size = QrSymbolSize(version);
  const size_t cells = static_cast<size_t>(m.size) * m.size;
  m.dark.assign(cells, 0);
  m.function.assign(cells, 0);
  const int n = m.size;

  PlaceFinder(m, 0, 0);
  PlaceFinder(m, 0, n - 7);
  PlaceFinder(m, n - 7, 0);
  for (int i = 8; i < n - 8; ++i) {
    Set(m, 6, i, i % 2 == 0);
    Set(m, i, 6, i % 2 == 0);
  }
  const QrVersionInfo& info = QrVersionTable(version);
  for (int a = 0; a < info.alignmentCount; ++a) {
    for (int b = 0; b < info.alignmentCount; ++b) {
      const int last = info.alignmentCount - 1;
      // The three corners the finders take.
      if ((a == 0 && b == 0) || (a == 0 && b == last) || (a == last && b == 0)) continue;
      PlaceAlignment(m, info.alignmentCentres[a], info.alignmentCentres[b]);
    }
  }
  // Format areas (written later) and the dark module.
  for (int i = 0; i <= 8; ++i) {
    if (i != 6) {
      Set(m, 8, i, false);
      Set(m, i, 8, false);
    }
  }
  for (int i = 0; i < 8; ++i) Set(m, 8, n - 1 - i, false);
  for (int i = 0; i < 7; ++i) Set(m, n - 1 - i, 8, false);
  Set(m, n - 8, 8, true);

  if (version >= 7) {
    const uint32_t bits = QrVersionBits(version);
    for (int i = 0; i < 18; ++i) {
      const bool dark = (bits >> i) & 1u;
      Set(m, n - 11 + i % 3, i / 3, dark);  // lower left, 3 high and 6 wide
      Set(m, i / 3, n - 11 + i % 3, dark);  // upper right, 6 high and 3 wide
    }
  }
  return m;
}

int QrDataModuleCount(int version) {
  const QrMatrix m = QrFunctionPatterns(version);
  int count = 0;
  for (uint8_t f : m.function) count += f == 0;
  return count;
}

QM_NO_COVERAGE void QrPlaceCodewords(QrMatrix& m, std::span<const uint8_t> codewords) {
  const int n = m.size;
  const size_t totalBits = codewords.size() * 8;
  size_t bit = 0;
  bool upward = true;
  for (int right = n - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;  // the vertical timing pattern is skipped
    for (int step = 0; step < n; ++step) {
      const int row = upward ? n - 1 - step : step;
      for (int c = 0; c < 2; ++c) {
        const int col = right - c;
        const size_t at = static_cast<size_t>(row) * n + col;
        if (m.function[at]) continue;
        bool dark = false;
        if (bit < totalBits) dark = (codewords[bit / 8] >> (7 - bit % 8)) & 1u;
        m.dark[at] = dark ? 1 : 0;
        ++bit;
      }
    }
    upward = !upward;
  }
}

QM_NO_COVERAGE bool QrMaskInverts(int mask, int row, int col) {
  const int i = row;
  const int j = col;
  switch (mask) {
    case 0:
      return (i + j) % 2 == 0;
    case 1:
      return i % 2 == 0;
    case 2:
      return j % 3 == 0;
    case 3:
      return (i + j) % 3 == 0;
    case 4:
      return (i / 2 + j / 3) % 2 == 0;
    case 5:
      return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
      return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 7:
      return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    default:
      return false;
  }
}

void QrWriteFormat(QrMatrix& m, uint32_t bits) {
  const int n = m.size;
  auto bitAt = [bits](int i) { return ((bits >> i) & 1u) != 0; };
  // Beside the upper left finder: bits 0 to 7 down column 8 (the timing row
  // skipped), bits 8 to 14 leftward along row 8 (the timing column skipped).
  for (int i = 0; i <= 5; ++i) Set(m, i, 8, bitAt(i));
  Set(m, 7, 8, bitAt(6));
  Set(m, 8, 8, bitAt(7));
  Set(m, 8, 7, bitAt(8));
  for (int i = 9; i < 15; ++i) Set(m, 8, 14 - i, bitAt(i));
  // The second copy: bits 0 to 7 leftward along row 8 from the right edge,
  // bits 8 to 14 down column 8 towards the bottom edge.
  for (int i = 0; i < 8; ++i) Set(m, 8, n - 1 - i, bitAt(i));
  for (int i = 8; i < 15; ++i) Set(m, n - 15 + i, 8, bitAt(i));
}

QM_NO_COVERAGE QrMatrix QrMasked(const QrMatrix& matrix, QrLevel level, int mask) {
  QrMatrix m = matrix;
  for (int row = 0; row < m.size; ++row) {
    for (int col = 0; col < m.size; ++col) {
      const size_t at = static_cast<size_t>(row) * m.size + col;
      if (!m.function[at] && QrMaskInverts(mask, row, col)) m.dark[at] ^= 1;
    }
  }
  QrWriteFormat(m, QrFormatBits(level, mask));
  return m;
}

QM_NO_COVERAGE QrPenalty QrPenaltyOf(const QrMatrix& m) {
  QrPenalty p;
  const int n = m.size;
  const uint8_t* dark = m.dark.data();
  // Rows as they are, columns from a transposed copy, so both are read in
  // order.
  std::vector<uint8_t> columns(m.dark.size());
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) columns[static_cast<size_t>(c) * n + r] = dark[r * n + c];
  }
  // dark light dark dark dark light dark with four light modules before it,
  // or after it, inside the symbol: the last eleven modules as bits.
  constexpr uint32_t kLightFirst = 0b00001011101;
  constexpr uint32_t kLightAfter = 0b10111010000;
  // The loops avoid data-dependent branches: the modules of a real symbol
  // are close to random.
  int runs = 0;
  int finders = 0;
  for (const uint8_t* lines : {dark, static_cast<const uint8_t*>(columns.data())}) {
    for (int line = 0; line < n; ++line) {
      const uint8_t* at = lines + static_cast<size_t>(line) * n;
      int run = 1;
      uint32_t window = at[0];
      for (int k = 1; k < n; ++k) {
        const int same = at[k] == at[k - 1];
        runs += (1 - same) * (run >= 5) * (run - 2);
        run = run * same + 1;
        window = ((window << 1) | at[k]) & 0x7FF;
        finders += (k >= 10) & ((window == kLightFirst) | (window == kLightAfter));
      }
      runs += (run >= 5) * (run - 2);
    }
  }
  p.runs = runs;
  p.finderLike = 40 * finders;
  int blocks = 0;
  for (int row = 0; row + 1 < n; ++row) {
    const uint8_t* top = dark + static_cast<size_t>(row) * n;
    const uint8_t* below = top + n;
    for (int col = 0; col + 1 < n; ++col) {
      const uint8_t d = top[col];
      blocks += (top[col + 1] == d) & (below[col] == d) & (below[col + 1] == d);
    }
  }
  p.blocks = 3 * blocks;
  int64_t darkCount = 0;
  for (uint8_t d : m.dark) darkCount += d;
  const int64_t total = static_cast<int64_t>(n) * n;
  const int64_t deviation = darkCount * 20 - total * 10;  // 20 x (dark% - 50%) x total / 100
  p.balance = static_cast<int>(10 * ((deviation < 0 ? -deviation : deviation) / total));
  return p;
}

}  // namespace qm
