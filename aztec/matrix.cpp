// SPDX-License-Identifier: Apache-2.0
// Where each module of an Aztec Code symbol lies.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "aztec/symbol.h"
#include "aztec/tables.h"

namespace qm {

namespace {

// The side of a symbol: the table's, or 11 for a rune.
int SideOf(bool compact, int layers) {
  return layers == 0 ? 11 : AztecLayerTable(compact, layers).modules;
}

}  // namespace

AztecMatrix PlaceAztec(bool compact, int layers, std::span<const uint8_t> modeMessage,
                       std::span<const uint8_t> layerBits) {
  AztecMatrix m;
  m.size = SideOf(compact, layers);
  m.dark.assign(static_cast<size_t>(m.size) * m.size, 0);
  const int c = m.size / 2;
  const auto set = [&](int row, int col, bool dark) {
    m.dark[static_cast<size_t>(row) * m.size + col] = dark ? 1 : 0;
  };

  // The reference grid: every 16th row and column from the centre, its
  // modules dark at an even distance from the centre.
  if (!compact) {
    for (int g = 0; g <= c; g += 16) {
      for (int k = 0; k < m.size; ++k) {
        const bool dark = (k - c) % 2 == 0;
        for (const int line : {c - g, c + g}) {
          set(line, k, dark);
          set(k, line, dark);
        }
      }
    }
  }

  // The bull's-eye: rings dark at even distances, then the mode message
  // ring, light but for the orientation marks and the message bits.
  const int ring = compact ? 5 : 7;
  for (int dy = -ring; dy <= ring; ++dy) {
    for (int dx = -ring; dx <= ring; ++dx) {
      const int d = std::max(std::abs(dx), std::abs(dy));
      set(c + dy, c + dx, d < ring && d % 2 == 0);
    }
  }
  const int r = ring;
  for (const auto& [row, col] :
       {std::pair{-r, -r}, {-r, -r + 1}, {-r + 1, -r}, {-r, r}, {-r + 1, r}, {r - 1, r}}) {
    set(c + row, c + col, true);
  }
  // 7 bits a side (compact) or 10 (full, around the grid's centre module),
  // clockwise from the top left: top rightwards, right downwards, bottom
  // leftwards, left upwards.
  const int span = compact ? 3 : 5;
  size_t k = 0;
  for (int side = 0; side < 4; ++side) {
    for (int o = -span; o <= span; ++o) {
      if (!compact && o == 0) continue;
      if (k >= modeMessage.size()) break;
      const bool dark = modeMessage[k++] != 0;
      switch (side) {
        case 0:
          set(c - r, c + o, dark);
          break;
        case 1:
          set(c + o, c + r, dark);
          break;
        case 2:
          set(c + r, c - o, dark);
          break;
        default:
          set(c - o, c - r, dark);
          break;
      }
    }
  }
  if (layers == 0) return m;

  // The layers in coordinates without the reference grid: a logical
  // square of 11 + 4 L (compact) or 14 + 4 L modules, mapped around the
  // grid lines.
  const int logical = (compact ? 11 : 14) + 4 * layers;
  std::vector<int> at(static_cast<size_t>(logical));
  if (compact) {
    for (int i = 0; i < logical; ++i) at[i] = i;
  } else {
    const int half = logical / 2;
    for (int i = 0; i < half; ++i) {
      const int offset = i + 1 + i / 15;
      at[half - 1 - i] = c - offset;
      at[half + i] = c + offset;
    }
  }
  const int s = logical - 1;
  size_t base = 0;
  const auto bit = [&](size_t i) { return i < layerBits.size() && layerBits[i] != 0; };
  for (int i = 0; i < layers; ++i) {
    const int steps = (layers - i) * 4 + (compact ? 9 : 12);
    const size_t sideBits = 2 * static_cast<size_t>(steps);
    for (int j = 0; j < steps; ++j) {
      for (int t = 0; t < 2; ++t) {
        const size_t o = 2 * static_cast<size_t>(j) + static_cast<size_t>(t);
        set(at[2 * i + j], at[2 * i + t], bit(base + o));                         // left, down
        set(at[s - 2 * i - t], at[2 * i + j], bit(base + sideBits + o));          // bottom, right
        set(at[s - 2 * i - j], at[s - 2 * i - t], bit(base + 2 * sideBits + o));  // right, up
        set(at[2 * i + t], at[s - 2 * i - j], bit(base + 3 * sideBits + o));      // top, left
      }
    }
    base += 4 * sideBits;
  }
  return m;
}

}  // namespace qm
