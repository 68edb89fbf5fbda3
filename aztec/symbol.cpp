// SPDX-License-Identifier: Apache-2.0
#include "aztec/symbol.h"

#include <algorithm>
#include <array>
#include <utility>

#include "aztec/encodation.h"
#include "aztec/galois.h"
#include "aztec/tables.h"

namespace qm {

namespace {

// Builds a complete Aztec symbol from a list of input symbols. EncodeAztec checks the options,
// gets the shortest bit string, cuts it into codewords and picks a size whose capacity holds them.
// It then fills the rest of that size with check words, describes the result in a mode message and
// hands both bit streams to PlaceAztec. A rune skips the data path: its number takes the place of
// the mode message and there are no layers.
void PutBits(std::vector<uint8_t>& out, int value, int bits) {
  for (int i = bits - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>((value >> i) & 1));
}

std::vector<uint8_t> WordBits(std::span<const uint16_t> words, int bits) {
  std::vector<uint8_t> out;
  out.reserve(words.size() * static_cast<size_t>(bits));
  for (uint16_t w : words) PutBits(out, w, bits);
  return out;
}

// Takes `data` by value because the check words are appended to it; the caller's own codewords
// stay as they were.
std::vector<uint16_t> WithCheckWords(std::vector<uint16_t> data, int bits, int check) {
  const std::vector<uint16_t> ec = AztecFieldFor(bits).CheckWords(data, check);
  data.insert(data.end(), ec.begin(), ec.end());
  return data;
}

// Candidate sizes, smallest first; a compact symbol before the full one of
// the same side, as it holds more.
struct Size {
  bool compact;
  int layers;
};

// Merges the two size lists by side length, a tie going to compact. The order starts compact 1 (15
// modules), compact 2 (19), full 1 (19), compact 3 (23), full 2 (23); once the compact sizes run
// out, the full ones follow in turn.
constexpr std::array<Size, kAztecCompactLayers + kAztecFullLayers> kBySize = [] {
  std::array<Size, kAztecCompactLayers + kAztecFullLayers> out{};
  int c = 1;
  int f = 1;
  for (auto& s : out) {
    // Compact L is 11 + 4 L modules; full L from 19 (15 + 4 L, plus grid).
    const bool takeCompact =
        c <= kAztecCompactLayers && (f > kAztecFullLayers || 11 + 4 * c <= 15 + 4 * f);
    s = takeCompact ? Size{true, c++} : Size{false, f++};
  }
  return out;
}();

std::string Percent(int percent) { return std::to_string(percent) + " % error correction"; }

}  // namespace

// Keeps a codeword from being all zeros or all ones. When the first b - 1 bits are equal, the last
// bit is set to the opposite value and only b - 1 input bits are used up. With b = 6, the input
// 000000 gives 000001 from five zeros; the zero left over is padded to 011111.
std::vector<uint16_t> StuffAztecBits(std::span<const uint8_t> bits, int codewordBits) {
  const int b = codewordBits;
  const int mask = (1 << b) - 1;
  std::vector<uint16_t> out;
  out.reserve(bits.size() / static_cast<size_t>(b - 1) + 1);
  // Past the end the input reads as ones. A last word that becomes all ones this way goes through
  // the same stuffing branch and ends in 0.
  const auto bitAt = [&](size_t i) { return i < bits.size() ? bits[i] : uint8_t{1}; };
  for (size_t at = 0; at < bits.size();) {
    int word = 0;
    for (int i = 0; i < b - 1; ++i) word = (word << 1) | bitAt(at + static_cast<size_t>(i));
    if (word == 0) {
      out.push_back(1);
      at += static_cast<size_t>(b - 1);
    } else if (word == (mask >> 1)) {
      out.push_back(static_cast<uint16_t>(mask - 1));
      at += static_cast<size_t>(b - 1);
    } else {
      out.push_back(static_cast<uint16_t>((word << 1) | bitAt(at + static_cast<size_t>(b - 1))));
      at += static_cast<size_t>(b);
    }
  }
  return out;
}

// The percentage is rounded up before the 3 are added: 17 codewords at 23 % give 3.91, so 4 + 3 =
// 7.
int AztecMinCheckWords(int total, int percent) { return (total * percent + 99) / 100 + 3; }

// Can be negative for a small symbol at a high percentage: 17 codewords at 95 % need 20 check
// words, leaving -3. Such a size then fits no data. The upper cap is there because the mode
// message has a fixed number of bits for the data count.
int AztecDataCapacity(bool compact, int layers, int percent) {
  const int total = AztecLayerTable(compact, layers).codewords;
  const int most = total - AztecMinCheckWords(total, percent);
  return std::min(most, compact ? kAztecCompactMaxData : kAztecFullMaxData);
}

// Both counts are stored less one. Compact with 2 layers and 10 data codewords packs to (1 << 6) |
// 9 = 73, the words 4 and 9. With check words that makes 7 words or 28 bits, 7 a side; a full
// symbol has 10 words or 40 bits, 10 a side.
std::vector<uint16_t> AztecModeWords(bool compact, int layers, int dataCodewords) {
  std::vector<uint16_t> words;
  if (compact) {
    const int v = ((layers - 1) << 6) | (dataCodewords - 1);
    words = {static_cast<uint16_t>(v >> 4), static_cast<uint16_t>(v & 15)};
    return WithCheckWords(std::move(words), 4, 5);
  }
  const int v = ((layers - 1) << 11) | (dataCodewords - 1);
  words = {static_cast<uint16_t>(v >> 12), static_cast<uint16_t>((v >> 8) & 15),
           static_cast<uint16_t>((v >> 4) & 15), static_cast<uint16_t>(v & 15)};
  return WithCheckWords(std::move(words), 4, 6);
}

std::vector<uint16_t> AztecRuneWords(int value) {
  std::vector<uint16_t> words = WithCheckWords(
      {static_cast<uint16_t>((value >> 4) & 15), static_cast<uint16_t>(value & 15)}, 4, 5);
  // Must come after the check words, which are computed on the plain value. The flipped bits tell
  // a rune from a compact symbol's mode message of the same length: 25 starts as 1, 9 and becomes
  // 11, 3.
  for (uint16_t& w : words) w ^= 0b1010;
  return words;
}

std::string AztecSizeText(bool compact, int layers) {
  const int side = AztecLayerTable(compact, layers).modules;
  return std::string(compact ? "compact, " : "full range, ") + std::to_string(layers) +
         (layers == 1 ? " layer, " : " layers, ") + std::to_string(side) + " x " +
         std::to_string(side) + " modules";
}

AztecEncodeResult EncodeAztec(std::span<const int32_t> symbols, const AztecOptions& options) {
  AztecEncodeResult result;
  const auto fail = [&](AztecFailure f, std::string detail) {
    result.failure = f;
    result.detail = std::move(detail);
    return std::move(result);
  };
  if (options.eccPercent < kAztecMinEccPercent || options.eccPercent > kAztecMaxEccPercent) {
    return fail(AztecFailure::kBadOption, "the error correction is 5 to 95 %");
  }
  // With `layers` 0 the `compact` flag has no effect, and both kinds are tried below.
  if (options.layers < 0 || options.layers > kAztecFullLayers ||
      (options.compact && options.layers > kAztecCompactLayers)) {
    return fail(AztecFailure::kBadOption,
                "a compact symbol has 1 to 4 layers, a full-range one 1 to 32");
  }
  if (symbols.empty()) return fail(AztecFailure::kNoData, {});
  const Size largest{false, kAztecFullLayers};
  const auto holds = [&](Size s) {
    const int capacity = AztecDataCapacity(s.compact, s.layers, options.eccPercent);
    const int bits = AztecLayerTable(s.compact, s.layers).codewordBits;
    return "(" + AztecSizeText(s.compact, s.layers) + ") holds " + std::to_string(capacity) +
           " data codewords of " + std::to_string(bits) + " bits at " + Percent(options.eccPercent);
  };
  // Tested before encoding, since the path search allocates table rows for each input symbol.
  if (symbols.size() > kAztecMaxSymbols) {
    return fail(AztecFailure::kTooMuchData, "the largest Aztec Code symbol " + holds(largest) +
                                                "; the data has more than " +
                                                std::to_string(kAztecMaxSymbols) + " characters");
  }

  const std::vector<uint8_t> bits = EncodeAztecBits(symbols);
  // The stuffed codewords for each codeword size, made when first needed.
  std::array<std::optional<std::vector<uint16_t>>, 13> stuffed;
  // Indexed by the codeword width itself, hence 13 slots for widths up to 12. The returned
  // reference stays valid because the array never moves and a filled slot is not replaced.
  const auto stuffedFor = [&](int b) -> const std::vector<uint16_t>& {
    if (!stuffed[b]) stuffed[b] = StuffAztecBits(bits, b);
    return *stuffed[b];
  };
  const auto fits = [&](Size s) {
    const int b = AztecLayerTable(s.compact, s.layers).codewordBits;
    return static_cast<int>(stuffedFor(b).size()) <=
           AztecDataCapacity(s.compact, s.layers, options.eccPercent);
  };

  std::optional<Size> chosen;
  if (options.layers != 0) {
    const Size fixed{options.compact, options.layers};
    if (!fits(fixed)) {
      const int b = AztecLayerTable(fixed.compact, fixed.layers).codewordBits;
      return fail(AztecFailure::kSizeTooSmall, "the Aztec Code symbol chosen " + holds(fixed) +
                                                   "; the data takes " +
                                                   std::to_string(stuffedFor(b).size()));
    }
    chosen = fixed;
  } else {
    // The list runs from small to large, so the first fit is the smallest side.
    for (const Size& s : kBySize) {
      if (fits(s)) {
        chosen = s;
        break;
      }
    }
    if (!chosen) {
      return fail(AztecFailure::kTooMuchData, "the largest Aztec Code symbol " + holds(largest) +
                                                  "; the data takes " +
                                                  std::to_string(stuffedFor(12).size()));
    }
  }

  AztecSymbol symbol;
  const AztecLayerRow& row = AztecLayerTable(chosen->compact, chosen->layers);
  symbol.compact = chosen->compact;
  symbol.layers = chosen->layers;
  symbol.codewordBits = row.codewordBits;
  const std::vector<uint16_t>& data = stuffedFor(row.codewordBits);
  symbol.dataCodewords = static_cast<int>(data.size());
  // Whatever the data leaves free becomes check words, so the symbol often has more correction
  // than was asked for.
  symbol.checkCodewords = row.codewords - symbol.dataCodewords;
  symbol.codewords = WithCheckWords(data, row.codewordBits, symbol.checkCodewords);
  symbol.modeMessage =
      WordBits(AztecModeWords(symbol.compact, symbol.layers, symbol.dataCodewords), 4);
  // The bits that make no whole codeword come first, as zeros.
  std::vector<uint8_t> layerBits(static_cast<size_t>(AztecLayerBits(symbol.compact, symbol.layers) -
                                                     row.codewords * row.codewordBits),
                                 0);
  // Appended behind the leading zeros, so the stream fills the layers exactly.
  for (uint16_t w : symbol.codewords) PutBits(layerBits, w, row.codewordBits);
  symbol.matrix = PlaceAztec(symbol.compact, symbol.layers, symbol.modeMessage, layerBits);
  result.symbol = std::move(symbol);
  return result;
}

// Expects 0 to 255, as PrepareRune ensures; AztecRuneWords keeps only the low 8 bits.
AztecSymbol EncodeAztecRune(int value) {
  AztecSymbol symbol;
  symbol.compact = true;
  symbol.layers = 0;
  symbol.modeMessage = WordBits(AztecRuneWords(value), 4);
  symbol.matrix = PlaceAztec(true, 0, symbol.modeMessage, {});
  return symbol;
}

}  // namespace qm
