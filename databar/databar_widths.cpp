// SPDX-License-Identifier: Apache-2.0
#include "databar/databar_widths.h"

namespace qm::databar {

namespace {

// Converts symbol character values to element widths by counting combinations instead of listing
// them. CharacterWidths finds the value's group, splits the value into an odd and an even rank,
// and has WidthsOfRank turn each into widths. That walk relies on Remaining to tell how many
// combinations follow each choice of width, and RankOfWidths adds up the same counts to go back.
constexpr int kMaxModules = 32;
constexpr int kMaxElements = 8;

// Compositions of `modules` into `elements` parts, each from `low` to
// `widest`, counted by building up one element at a time.
int64_t Compositions(int modules, int elements, int low, int widest) {
  // Callers may subtract a width larger than what is left, so a negative sum simply counts as no
  // combination. The upper limits keep the arrays in bounds.
  if (modules < 0 || elements < 0 || modules > kMaxModules || elements > kMaxElements) return 0;
  int64_t ways[kMaxModules + 1] = {};
  // No elements make the sum 0 in exactly one way, which lets the last element of a walk close the
  // total.
  ways[0] = 1;
  for (int e = 0; e < elements; ++e) {
    int64_t next[kMaxModules + 1] = {};
    for (int sum = 0; sum <= modules; ++sum) {
      if (ways[sum] == 0) continue;
      for (int w = low; w <= widest && sum + w <= modules; ++w) next[sum + w] += ways[sum];
    }
    for (int sum = 0; sum <= modules; ++sum) ways[sum] = next[sum];
  }
  return ways[modules];
}

// The combinations of the remaining elements, which must still supply a
// 1-module element when `needNarrow`.
int64_t Remaining(int modules, int elements, int widest, bool needNarrow) {
  const int64_t all = Compositions(modules, elements, 1, widest);
  // Subtracts the combinations whose widths are all 2 or more. For 4 modules in 2 elements up to 3
  // wide, (1,3), (2,2) and (3,1) less (2,2) leave 2.
  return needNarrow ? all - Compositions(modules, elements, 2, widest) : all;
}

}  // namespace

int64_t CountWidths(int modules, int elements, int widest, bool needNarrow) {
  return Remaining(modules, elements, widest, needNarrow);
}

bool WidthsOfRank(int64_t rank, int modules, int elements, int widest, bool needNarrow,
                  uint8_t* out) {
  if (elements < 1 || elements > kMaxElements || rank < 0) return false;
  if (rank >= CountWidths(modules, elements, widest, needNarrow)) return false;
  bool need = needNarrow;
  for (int i = 0; i < elements; ++i) {
    const int left = elements - i - 1;
    for (int w = 1;; ++w) {
      if (w > widest) return false;  // cannot happen once the rank was in range
      // Rank 1 of 4 modules in 2 elements up to 3 wide, narrow needed: width 1 covers one
      // combination, leaving rank 0; width 2 covers none; width 3 covers one, so the result is 3,
      // 1.
      const int64_t n = Remaining(modules - w, left, widest, need && w != 1);
      if (rank < n) {
        out[i] = static_cast<uint8_t>(w);
        modules -= w;
        need = need && w != 1;
        break;
      }
      rank -= n;
    }
  }
  return true;
}

int64_t RankOfWidths(const uint8_t* widths, int modules, int elements, int widest,
                     bool needNarrow) {
  if (elements < 1 || elements > kMaxElements) return -1;
  int64_t rank = 0;
  bool need = needNarrow;
  int sum = 0;
  for (int i = 0; i < elements; ++i) {
    if (widths[i] < 1 || widths[i] > widest) return -1;
    for (int w = 1; w < widths[i]; ++w) {
      // Adds the combinations that start with a smaller width here, the ones WidthsOfRank steps
      // over.
      rank += Remaining(modules - sum - w, elements - i - 1, widest, need && w != 1);
    }
    sum += widths[i];
    need = need && widths[i] != 1;
  }
  // A wrong total or a missing 1-module element shows only after the last width.
  if (sum != modules || need) return -1;
  return rank;
}

bool CharacterWidths(Variant variant, int32_t value, uint8_t* out) {
  for (const CharacterGroup& g : kCharacterGroups) {
    if (g.variant != variant || value < g.valueMin || value > g.valueMax) continue;
    const int32_t inGroup = value - g.gSum;
    // With inGroup 11 and t 4, vT is 3 and vOther is 2.
    const int32_t vT = inGroup % g.t;
    const int32_t vOther = inGroup / g.t;
    const int32_t vOdd = g.tOfOdd ? vT : vOther;
    const int32_t vEven = g.tOfOdd ? vOther : vT;
    const int k = SetElements(variant);
    uint8_t odd[kMaxElements];
    uint8_t even[kMaxElements];
    if (vOdd >= g.oddUsed || vEven >= g.evenUsed) return false;
    // The narrow flag is inverted for the even set, so exactly one of the two sets is required to
    // hold a 1-module element.
    if (!WidthsOfRank(vOdd, g.oddModules, k, g.oddWidest, g.narrowInOdd, odd) ||
        !WidthsOfRank(vEven, g.evenModules, k, g.evenWidest, !g.narrowInOdd, even)) {
      return false;
    }
    for (int i = 0; i < k; ++i) {
      out[2 * i] = odd[i];
      out[2 * i + 1] = even[i];
    }
    return true;
  }
  return false;
}

}  // namespace qm::databar
