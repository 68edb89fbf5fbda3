// SPDX-License-Identifier: Apache-2.0
// The facts of Aztec Code the encoder works from: the symbol sizes and
// their capacities, and the five character modes with their code values.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

// One symbol size: the side in modules (reference grid included), the
// codeword size and the codewords (data + check) its layers hold.
struct AztecLayerRow {
  int16_t modules;
  int8_t codewordBits;
  int16_t codewords;
};

constexpr int kAztecCompactLayers = 4;
constexpr int kAztecFullLayers = 32;
// The mode message counts data codewords in 6 bits (compact) or 11 (full).
constexpr int kAztecCompactMaxData = 64;
constexpr int kAztecFullMaxData = 2048;

// `layers` 1..4 (compact) or 1..32 (full).
const AztecLayerRow& AztecLayerTable(bool compact, int layers);

// The bits all data layers hold: (88 + 16 L) L compact, (112 + 16 L) L full.
constexpr int AztecLayerBits(bool compact, int layers) {
  return ((compact ? 88 : 112) + 16 * layers) * layers;
}

// The character modes, in the order the encoder numbers them.
enum class AztecMode : uint8_t { kUpper, kLower, kMixed, kPunct, kDigit };
constexpr int kAztecModeCount = 5;

// Bits of one code in a mode: 4 in digit, 5 elsewhere.
constexpr int AztecCodeBits(AztecMode mode) { return mode == AztecMode::kDigit ? 4 : 5; }

// The value of byte `b` as a single character of `mode`, or -1.
int AztecCharValue(AztecMode mode, uint8_t b);

// The punct value of the pair a b (CR LF, ". ", ", ", ": "), or -1.
int AztecPunctPair(uint8_t a, uint8_t b);

// Code values that are not characters.
constexpr int kAztecPunctShift = 0;    // P/S in upper, lower, mixed and digit
constexpr int kAztecFlag = 0;          // FLG(n) in punct
constexpr int kAztecBinaryShift = 31;  // B/S in upper, lower and mixed
constexpr int kAztecUpperShiftLower = 28;
constexpr int kAztecUpperShiftDigit = 15;

}  // namespace qm
