// SPDX-License-Identifier: Apache-2.0
// An Aztec Code symbol from the encoder's bits: the size, the codewords
// with their check words, the mode message and the module matrix; and the
// 11 x 11 rune.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qm {

constexpr int kAztecDefaultEccPercent = 23;
constexpr int kAztecMinEccPercent = 5;
constexpr int kAztecMaxEccPercent = 95;
// Inputs longer than this are refused before they are encoded: a symbol
// costs at least 2.5 bits (a punct pair holds two in 5), so 8000 need more
// than the 19968 bits of the largest symbol.
constexpr size_t kAztecMaxSymbols = 8000;

struct AztecOptions {
  int eccPercent = kAztecDefaultEccPercent;  // 5..95: check words at least this share, plus 3
  int layers = 0;                            // 0: the smallest size that holds the data; 1..32
  bool compact = true;                       // with `layers`: compact (1..4) or full range
};

struct AztecMatrix {
  int size = 0;
  std::vector<uint8_t> dark;  // row by row, 1 dark
  bool Dark(int row, int col) const { return dark[static_cast<size_t>(row) * size + col] != 0; }
};

struct AztecSymbol {
  bool compact = true;
  int layers = 0;  // 0 for a rune
  int codewordBits = 0;
  int dataCodewords = 0;
  int checkCodewords = 0;
  std::vector<uint16_t> codewords;   // the data codewords, then the check words
  std::vector<uint8_t> modeMessage;  // 28 or 40 bits, as placed
  AztecMatrix matrix;
};

enum class AztecFailure : uint8_t { kNone, kNoData, kTooMuchData, kSizeTooSmall, kBadOption };

struct AztecEncodeResult {
  std::optional<AztecSymbol> symbol;
  AztecFailure failure = AztecFailure::kNone;
  std::string detail;  // a clause for a person when it failed
};

// The symbol of `symbols` (as EncodeAztecBits takes them).
AztecEncodeResult EncodeAztec(std::span<const int32_t> symbols, const AztecOptions& options);

// The rune of `value` 0..255.
AztecSymbol EncodeAztecRune(int value);

// The message bits in codewords of `bits` bits: a codeword whose first
// bits - 1 bits are all 0 or all 1 takes the opposite bit last and leaves
// the next bit to the next codeword; the last is filled with 1s (then
// stuffed the same way).
std::vector<uint16_t> StuffAztecBits(std::span<const uint8_t> bits, int codewordBits);

// The fewest check words a symbol of `total` codewords takes at `percent`.
int AztecMinCheckWords(int total, int percent);

// The most data codewords a size holds at `percent` (the mode message's
// limit included).
int AztecDataCapacity(bool compact, int layers, int percent);

// The mode message: layers - 1 and data codewords - 1 in 2 + 6 (compact)
// or 5 + 11 bits (full), as 4-bit words with 5 or 6 check words over
// GF(16); for a rune the value in 8 bits, every word XOR 1010.
std::vector<uint16_t> AztecModeWords(bool compact, int layers, int dataCodewords);
std::vector<uint16_t> AztecRuneWords(int value);

// The matrix of a size: bull's-eye, orientation marks, mode message bits,
// the reference grid of full-range symbols and the layer bits (leftover
// bits, data, check words), from the outermost layer inwards.
AztecMatrix PlaceAztec(bool compact, int layers, std::span<const uint8_t> modeMessage,
                       std::span<const uint8_t> layerBits);

// "compact, 2 layers, 19 x 19 modules", for status lines and messages.
std::string AztecSizeText(bool compact, int layers);

}  // namespace qm
