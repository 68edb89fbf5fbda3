// SPDX-License-Identifier: Apache-2.0
#include "aztec/galois.h"

namespace qm {

// Builds log and antilog tables for a binary field and uses them to work out Reed-Solomon check
// words. The constructor steps through the powers of 2, reducing by the polynomial on overflow: in
// GF(16), 8 doubles to 16, and 16 ^ 0x13 is 3. CheckWords multiplies by adding logs, and
// AztecFieldFor hands out one shared field per codeword width.
AztecField::AztecField(int bits, int polynomial)
    : size_(1 << bits),
      exp_(static_cast<size_t>(2 * (size_ - 1))),
      log_(static_cast<size_t>(size_)) {
  int x = 1;
  for (int i = 0; i < size_ - 1; ++i) {
    exp_[i] = static_cast<uint16_t>(x);
    exp_[i + size_ - 1] = static_cast<uint16_t>(x);
    log_[x] = static_cast<uint16_t>(i);
    x <<= 1;
    if (x & size_) x ^= polynomial;
  }
}

std::vector<uint16_t> AztecField::CheckWords(std::span<const uint16_t> data, int n) const {
  if (n <= 0) return {};
  // The generator, highest power first (its leading 1 included).
  std::vector<uint16_t> g{1};
  for (int i = 1; i <= n; ++i) {
    const uint16_t root = exp_[static_cast<size_t>(i % (size_ - 1))];
    g.push_back(0);
    // Runs downwards so that g[j - 1] is still the old coefficient: in GF(16), {1, 2} times root 4
    // gives {1, 6, 8}.
    for (size_t j = g.size() - 1; j > 0; --j) {
      g[j] = static_cast<uint16_t>(g[j] ^ Multiply(g[j - 1], root));
    }
  }
  std::vector<uint16_t> r(static_cast<size_t>(n), 0);
  // Long division by the generator, with r as the running remainder.
  for (uint16_t d : data) {
    const auto f = static_cast<uint16_t>(d ^ r[0]);
    for (size_t j = 0; j + 1 < r.size(); ++j) {
      r[j] = static_cast<uint16_t>(r[j + 1] ^ Multiply(f, g[j + 1]));
    }
    r.back() = Multiply(f, g.back());
  }
  return r;
}

const AztecField& AztecFieldFor(int bits) {
  static const AztecField k4(4, 0x13);
  static const AztecField k6(6, 0x43);
  static const AztecField k8(8, 0x12D);
  static const AztecField k10(10, 0x409);
  static const AztecField k12(12, 0x1069);
  switch (bits) {
    case 4:
      return k4;
    case 6:
      return k6;
    case 8:
      return k8;
    case 10:
      return k10;
    default:
      return k12;
  }
}

}  // namespace qm
