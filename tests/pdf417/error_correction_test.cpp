// SPDX-License-Identifier: Apache-2.0
#include "pdf417/error_correction.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qm {
namespace {

int64_t PowMod(int64_t base, int64_t e) {
  int64_t r = 1;
  while (e-- > 0) r = r * base % kPdf417Modulus;
  return r;
}

// The codeword polynomial, data first (highest power) and error correction
// last, evaluated at x.
int64_t Evaluate(const std::vector<int32_t>& word, int64_t x) {
  int64_t v = 0;
  for (int32_t c : word) v = (v * x + c) % kPdf417Modulus;
  return v;
}

TEST(Pdf417Ecc, LevelZeroCoefficients) {
  EXPECT_EQ(Pdf417EccCoefficients(0), (std::vector<int32_t>{27, 917}));
}

// A correct code word vanishes at every root 3, 3^2, ..., 3^k of the
// generator, and a changed data codeword then no longer does.
TEST(Pdf417Ecc, CodeWordsOfEveryLevelVanishAtTheGeneratorRoots) {
  std::mt19937 rng(417);
  std::uniform_int_distribution<int32_t> value(0, 928);
  for (int level = 0; level <= kMaxPdf417EccLevel; ++level) {
    const int k = 2 << level;
    ASSERT_EQ(Pdf417EccCoefficients(level).size(), static_cast<size_t>(k));
    for (int32_t count : {1, 7, 925 - k}) {
      std::vector<int32_t> word(count);
      for (auto& c : word) c = value(rng);
      std::vector<int32_t> ecc = ComputePdf417Ecc(word.data(), count, level);
      ASSERT_EQ(ecc.size(), static_cast<size_t>(k));
      for (int32_t e : ecc) {
        ASSERT_GE(e, 0);
        ASSERT_LT(e, kPdf417Modulus);
      }
      std::vector<int32_t> full = word;
      full.insert(full.end(), ecc.begin(), ecc.end());
      for (int i = 1; i <= k; ++i) {
        ASSERT_EQ(Evaluate(full, PowMod(3, i)), 0) << "level " << level << " root " << i;
      }
      full[0] = (full[0] + 1) % kPdf417Modulus;
      EXPECT_NE(Evaluate(full, 3), 0) << level;
    }
  }
}

}  // namespace
}  // namespace qm
