// SPDX-License-Identifier: Apache-2.0
#include "pdf417/error_correction.h"

#include <array>

namespace qm {

namespace {

using CoefficientTables = std::array<std::vector<int32_t>, kMaxPdf417EccLevel + 1>;

// Multiplies out the generator polynomial of every level; the tables are
// built once and never change afterwards, so threads can share them.
CoefficientTables BuildTables() {
  CoefficientTables tables;
  for (int level = 0; level <= kMaxPdf417EccLevel; ++level) {
    int k = 2 << level;
    // poly[j] is the coefficient of x^j; start from the constant 1.
    std::vector<int64_t> poly(k + 1, 0);
    poly[0] = 1;
    int64_t root = 1;
    for (int i = 1; i <= k; ++i) {
      root = root * 3 % kPdf417Modulus;
      // Multiply by (x - root): degree i after this step.
      for (int j = i; j >= 1; --j) {
        poly[j] = (poly[j - 1] + kPdf417Modulus * kPdf417Modulus - root * poly[j]) % kPdf417Modulus;
      }
      poly[0] = (kPdf417Modulus * kPdf417Modulus - root * poly[0]) % kPdf417Modulus;
    }
    tables[level].assign(poly.begin(), poly.begin() + k);
  }
  return tables;
}

}  // namespace

const std::vector<int32_t>& Pdf417EccCoefficients(int level) {
  static const CoefficientTables tables = BuildTables();
  return tables[level];
}

std::vector<int32_t> ComputePdf417Ecc(const int32_t* codewords, int32_t count, int level) {
  const std::vector<int32_t>& a = Pdf417EccCoefficients(level);
  const int k = static_cast<int>(a.size());
  std::vector<int32_t> e(k, 0);
  for (int32_t i = 0; i < count; ++i) {
    int32_t t = (codewords[i] + e[k - 1]) % kPdf417Modulus;
    for (int j = k - 1; j >= 1; --j) {
      e[j] = (e[j - 1] + kPdf417Modulus - t * a[j] % kPdf417Modulus) % kPdf417Modulus;
    }
    e[0] = (kPdf417Modulus - t * a[0] % kPdf417Modulus) % kPdf417Modulus;
  }
  std::vector<int32_t> out(k);
  for (int j = 0; j < k; ++j) {
    int32_t v = e[k - 1 - j];
    out[j] = v != 0 ? kPdf417Modulus - v : 0;
  }
  return out;
}

}  // namespace qm
