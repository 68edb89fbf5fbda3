// SPDX-License-Identifier: Apache-2.0
// Reed-Solomon check words over the small binary fields Aztec Code uses:
// GF(16) for the mode message, GF(64), GF(256), GF(1024) and GF(4096) for
// the data layers. core/galois_field.h serves GF(256) only, so the fields
// here are built for any size up to 2^12.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qm {

class AztecField {
 public:
  // `bits` 4 to 12 and its primitive polynomial with the x^bits term
  // (0x13, 0x43, 0x12D, 0x409, 0x1069); 2 must be primitive for it.
  AztecField(int bits, int polynomial);

  int Size() const { return size_; }
  uint16_t Multiply(uint16_t a, uint16_t b) const {
    if (a == 0 || b == 0) return 0;
    return exp_[log_[a] + log_[b]];
  }

  // The `n` check words of `data` (each below Size()), for the generator
  // (x - alpha^1) ... (x - alpha^n), highest power first.
  std::vector<uint16_t> CheckWords(std::span<const uint16_t> data, int n) const;

 private:
  int size_;
  std::vector<uint16_t> exp_;  // 2 (size - 1) entries, so a sum of logs needs no modulo
  std::vector<uint16_t> log_;
};

// The field of codewords of `bits` bits (4, 6, 8, 10 or 12); built once.
const AztecField& AztecFieldFor(int bits);

}  // namespace qm
