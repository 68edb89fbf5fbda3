// SPDX-License-Identifier: Apache-2.0
// The tables of GS1 DataBar: character groups, finder patterns, Limited
// check characters and Expanded finder sequences (databar_tables.cpp), and
// the checksum weights, which follow from a power rule and are computed.
#pragma once

#include <cstdint>

namespace qm::databar {

enum class Variant : uint8_t { kOmniOutside, kOmniInside, kLimited, kExpanded };

// One group of symbol character values. A character of 2k elements splits
// into an odd set (elements 1, 3, 5 ...) and an even set (2, 4, 6 ...),
// element 1 the one farthest from the finder (Limited: the leftmost). Each
// set is a ranked combination of widths with a fixed sum and widest element;
// the value is gSum + vOther * t + vT, where vT is the rank of the set that
// t counts (the odd set when tOfOdd).
struct CharacterGroup {
  Variant variant;
  int32_t valueMin;
  int32_t valueMax;
  int8_t oddModules;
  int8_t evenModules;
  int8_t oddWidest;
  int8_t evenWidest;
  bool narrowInOdd;  // which set must hold a 1-module element (the other need not)
  int32_t oddUsed;
  int32_t evenUsed;
  int32_t t;
  bool tOfOdd;
  int32_t gSum;
};

extern const CharacterGroup kCharacterGroups[21];
extern const uint8_t kOmniFinders[9][5];
extern const uint8_t kExpandedFinders[6][5];
extern const uint8_t kLimitedCheckCharacters[89][14];
// Index by the number of pairs less 2; each entry is finder * 2 + mirrored.
extern const uint8_t kExpandedSequences[10][11];

// (base ^ exponent) mod modulus, small operands.
constexpr int32_t PowMod(int32_t base, int32_t exponent, int32_t modulus) {
  int32_t r = 1 % modulus;
  for (int32_t i = 0; i < exponent; ++i) r = r * base % modulus;
  return r;
}

// Omnidirectional: character 1..4, element 1..8 (counted from the element
// farthest from its finder); mod 79.
constexpr int32_t OmniWeight(int character, int element) {
  return PowMod(4, character - 1, 79) * PowMod(3, element - 1, 79) % 79;
}

// Limited: the left character's element 1..14 left to right; the right
// character's weights are twenty times as much; mod 89.
constexpr int32_t LimitedWeight(bool right, int element) {
  return PowMod(3, element - 1, 89) * (right ? 20 : 1) % 89;
}

// Expanded: the character of the pair whose finder is `finder` (A = 0),
// mirrored or not, left or right of it, element 1..8; mod 211. The check
// character (finder A, not mirrored, left) carries no weight.
constexpr int32_t ExpandedWeight(int finder, bool mirrored, bool right, int element) {
  const int k = 4 * finder + 2 * (mirrored ? 1 : 0) + (right ? 1 : 0);
  if (k == 0) return 0;
  return PowMod(3, 8 * (k - 1) + element - 1, 211);
}

}  // namespace qm::databar
