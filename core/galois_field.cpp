// SPDX-License-Identifier: Apache-2.0
#include "core/galois_field.h"

#include <algorithm>

namespace qm {

// Builds power and logarithm tables by repeated doubling, so that a product becomes a sum of
// logarithms. The powers are stored twice over because that sum reaches 254 + 254 = 508. Generator
// multiplies out the roots, and Remainder divides by the result as a shift register.
GaloisField256::GaloisField256(int polynomial) {
  int x = 1;
  for (int i = 0; i < 255; ++i) {
    exp_[i] = static_cast<uint8_t>(x);
    exp_[i + 255] = static_cast<uint8_t>(x);
    log_[x] = static_cast<uint8_t>(i);
    x <<= 1;
    if (x & 0x100) x ^= polynomial;
  }
}

QM_NO_COVERAGE std::vector<uint8_t> GaloisField256::Generator(int n, int first) const {
  // Multiplies by (x - root) in place, highest power first; in GF(256)
  // subtraction is addition.
  std::vector<uint8_t> g{1};
  g.reserve(static_cast<size_t>(std::max(n, 0)) + 1);
  for (int i = 0; i < n; ++i) {
    const uint8_t root = Power(first + i);
    g.push_back(0);
    // Runs downwards so that g[j - 1] is still the old coefficient when g[j] uses it.
    for (size_t j = g.size() - 1; j > 0; --j) {
      g[j] = static_cast<uint8_t>(g[j] ^ Multiply(g[j - 1], root));
    }
  }
  return g;
}

QM_NO_COVERAGE void GaloisField256::Remainder(std::span<const uint8_t> data,
                                              std::span<const uint8_t> generator,
                                              std::span<uint8_t> out) const {
  const size_t n = out.size();
  std::fill(out.begin(), out.end(), 0);
  // A generator of the wrong length leaves the output all zero.
  if (n == 0 || generator.size() != n + 1) return;
  for (uint8_t d : data) {
    const auto f = static_cast<uint8_t>(d ^ out[0]);
    for (size_t j = 0; j + 1 < n; ++j) {
      out[j] = static_cast<uint8_t>(out[j + 1] ^ Multiply(f, generator[j + 1]));
    }
    out[n - 1] = Multiply(f, generator[n]);
  }
}

}  // namespace qm
