// SPDX-License-Identifier: Apache-2.0
#include "pdf417/codeword_patterns.h"

#include <gtest/gtest.h>

#include <set>

namespace qm {
namespace {

// Every pattern is four bars and four spaces of 1 to 6 modules, 17 in all,
// and belongs to its cluster: (b1 - b2 + b3 - b4 + 9) mod 9 over the bar
// widths is the cluster number. That rule is independent of the table, so a
// mistyped or misplaced entry shows up here.
TEST(CodewordPatterns, EveryEntryIsAValidPatternOfItsCluster) {
  const int clusterNumber[3] = {0, 3, 6};
  for (int table = 0; table < 3; ++table) {
    std::set<uint32_t> seen;
    for (int cw = 0; cw < kPdf417CodewordCount; ++cw) {
      uint32_t pattern = kCodewordPatterns[table][cw];
      int widths[8];
      for (int i = 7; i >= 0; --i) {
        widths[i] = static_cast<int>(pattern % 10);
        pattern /= 10;
      }
      ASSERT_EQ(pattern, 0u) << table << " " << cw;
      int sum = 0;
      for (int w : widths) {
        ASSERT_GE(w, 1) << table << " " << cw;
        ASSERT_LE(w, 6) << table << " " << cw;
        sum += w;
      }
      EXPECT_EQ(sum, 17) << table << " " << cw;
      EXPECT_EQ((widths[0] - widths[2] + widths[4] - widths[6] + 9) % 9, clusterNumber[table])
          << table << " " << cw;
      EXPECT_TRUE(seen.insert(kCodewordPatterns[table][cw]).second) << table << " " << cw;
    }
  }
}

TEST(CodewordPatterns, TablesBeginAsTheStandardDoes) {
  EXPECT_EQ(kCodewordPatterns[0][0], 31111136u);
  EXPECT_EQ(kCodewordPatterns[0][1], 41111144u);
  EXPECT_EQ(kCodewordPatterns[1][0], 51111125u);
  EXPECT_EQ(kCodewordPatterns[1][1], 61111133u);
  EXPECT_EQ(kCodewordPatterns[2][0], 21111155u);
  EXPECT_EQ(kCodewordPatterns[2][1], 31111163u);
  EXPECT_EQ(kCodewordPatterns[0][928], 21514112u);
  EXPECT_EQ(kCodewordPatterns[1][928], 12621221u);
}

}  // namespace
}  // namespace qm
