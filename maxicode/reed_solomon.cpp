// SPDX-License-Identifier: Apache-2.0
#include "maxicode/reed_solomon.h"

#include <algorithm>
#include <array>

namespace qm {

namespace {

// Computes check codewords by polynomial division over a 64-element field. Field64 builds power
// and logarithm tables once, and MaxiCodeCheckWords uses its Multiply to form the generator and
// then run the data through a shift register held in the output.
struct Field64 {
  std::array<uint8_t, 126> exp{};
  std::array<uint8_t, 64> log{};

  Field64() {
    int x = 1;
    for (int i = 0; i < 63; ++i) {
      exp[i] = static_cast<uint8_t>(x);
      // The second copy spares a modulo: two logarithms add up to at most 124.
      exp[i + 63] = static_cast<uint8_t>(x);
      log[x] = static_cast<uint8_t>(i);
      x <<= 1;
      // Brings x back to six bits: 32 doubles to 64, which becomes 3.
      if (x & 0x40) x ^= 0x43;
    }
  }

  uint8_t Multiply(uint8_t a, uint8_t b) const {
    if (a == 0 || b == 0) return 0;
    return exp[log[a] + log[b]];
  }
};

const Field64& Field() {
  static const Field64 field;
  return field;
}

}  // namespace

void MaxiCodeCheckWords(std::span<const uint8_t> data, std::span<uint8_t> out) {
  const Field64& f = Field();
  const size_t n = std::min<size_t>(out.size(), 63);
  if (n == 0) return;
  // The generator, highest power first: (x - a^1) ... (x - a^n); minus is
  // plus in this field.
  std::array<uint8_t, 64> g{};
  g[0] = 1;
  for (size_t i = 1; i <= n; ++i) {
    const uint8_t root = f.exp[i % 63];
    // Runs downwards so that g[j - 1] is still the old coefficient.
    for (size_t j = i; j > 0; --j) g[j] = static_cast<uint8_t>(g[j] ^ f.Multiply(g[j - 1], root));
  }
  std::fill(out.begin(), out.end(), uint8_t{0});
  for (const uint8_t d : data) {
    const uint8_t factor = static_cast<uint8_t>((d & 0x3F) ^ out[0]);
    for (size_t j = 0; j + 1 < n; ++j) {
      out[j] = static_cast<uint8_t>(out[j + 1] ^ f.Multiply(factor, g[j + 1]));
    }
    out[n - 1] = f.Multiply(factor, g[n]);
  }
}

}  // namespace qm
