// SPDX-License-Identifier: Apache-2.0
#include "qrcode/micro_matrix.h"

namespace qm {

// Keeps a symbol's modules in two parallel row-major arrays, one for colour and one marking the
// modules that data must leave alone, and turns codewords into the bits that fill the rest.
// Function patterns have to be entered through Set before MicroPlaceBits runs, because placement
// skips only what is already marked.
MicroMatrix::MicroMatrix(int w, int h)
    : width(w),
      height(h),
      dark(static_cast<size_t>(w) * h, 0),
      function(static_cast<size_t>(w) * h, 0) {}

void MicroMatrix::Set(int row, int col, bool isDark) {
  const size_t at = At(row, col);
  dark[at] = isDark ? 1 : 0;
  function[at] = 1;
}

void MicroPlaceBits(MicroMatrix& m, std::span<const uint8_t> bits, int start) {
  size_t next = 0;
  bool upward = true;
  for (int right = start; right >= 0; right -= 2) {
    for (int step = 0; step < m.height; ++step) {
      const int row = upward ? m.height - 1 - step : step;
      for (int c = 0; c < 2 && right - c >= 0; ++c) {
        const size_t at = m.At(row, right - c);
        if (m.function[at]) continue;
        m.dark[at] = next < bits.size() ? bits[next] : 0;
        // Counts on past the last bit, so the free modules that remain are written as 0.
        ++next;
      }
    }
    upward = !upward;
  }
}

std::vector<uint8_t> MicroCodewordBits(std::span<const uint8_t> codewords, int halfCodeword) {
  std::vector<uint8_t> bits;
  bits.reserve(codewords.size() * 8);
  for (size_t i = 0; i < codewords.size(); ++i) {
    const int count = static_cast<int>(i) + 1 == halfCodeword ? 4 : 8;
    // A half codeword gives bits 7 to 4: 0xA0 yields 1, 0, 1, 0.
    for (int b = 7; b >= 8 - count; --b) bits.push_back((codewords[i] >> b) & 1u);
  }
  return bits;
}

uint32_t MicroBchCode(uint32_t value, uint32_t generator, int degree) {
  uint32_t r = value << degree;
  for (int bit = 31; bit >= degree; --bit) {
    // The generator's highest set bit must be bit `degree`, so that each XOR clears the bit under
    // test. Value 1 with 0x1F25 and degree 12: 0x1000 becomes 0x0F25, and the result is 0x1F25.
    if (r & (1u << bit)) r ^= generator << (bit - degree);
  }
  return (value << degree) | r;
}

}  // namespace qm
