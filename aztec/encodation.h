// SPDX-License-Identifier: Apache-2.0
// The data of an Aztec Code symbol as the fewest bits the five character
// modes, Binary Shift and the flags give.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qm {

// What the encoder is given: bytes 0..255, and above them the two flags.
constexpr int32_t kAztecFnc1 = 256;
// kAztecEciBase + designator (0..999999): FLG(n) with the designator's digits.
constexpr int32_t kAztecEciBase = 0x10000;
constexpr int32_t kAztecMaxEci = 999999;

// Longest run of bytes one Binary Shift takes: 31 + 2^11 - 1.
constexpr int kAztecMaxBinaryRun = 2078;

// The message as bits (one 0 or 1 per element, first bit first), decoding
// starting in upper; the fewest bits any sequence of latches, shifts,
// characters, pairs, binary shifts and flags gives. `symbols` holds values
// as above (anything else is not given).
std::vector<uint8_t> EncodeAztecBits(std::span<const int32_t> symbols);

// The symbols of plain bytes.
std::vector<int32_t> AztecSymbolsOf(std::string_view bytes);

}  // namespace qm
