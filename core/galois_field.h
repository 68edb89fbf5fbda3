// SPDX-License-Identifier: Apache-2.0
// Arithmetic in GF(256) for Reed-Solomon error correction. QR Code and
// Data Matrix use the same field construction with different reducing
// polynomials and generator roots; both build on this one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/no_coverage.h"

namespace qm {

class GaloisField256 {
 public:
  // `polynomial` is the reducing polynomial with its x^8 term (0x11D for
  // QR Code, 301 = 0x12D for Data Matrix); 2 must be primitive for it.
  explicit GaloisField256(int polynomial);

  QM_NO_COVERAGE uint8_t Multiply(uint8_t a, uint8_t b) const {
    if (a == 0 || b == 0) return 0;
    return exp_[log_[a] + log_[b]];
  }

  // alpha^i for any i >= 0.
  uint8_t Power(int i) const { return exp_[static_cast<unsigned>(i) % 255]; }

  // (x - alpha^first)(x - alpha^(first + 1)) ... (x - alpha^(first + n - 1))
  // for n >= 0: n + 1 coefficients, the highest power (always 1) first.
  std::vector<uint8_t> Generator(int n, int first) const;

  // The remainder of data(x) * x^n divided by `generator` (as Generator
  // returns it, n = generator.size() - 1): n codewords, highest power first.
  // `out` holds n values.
  void Remainder(std::span<const uint8_t> data, std::span<const uint8_t> generator,
                 std::span<uint8_t> out) const;

 private:
  std::array<uint8_t, 510> exp_{};
  std::array<uint8_t, 256> log_{};
};

}  // namespace qm
