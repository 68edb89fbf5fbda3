// SPDX-License-Identifier: Apache-2.0
// Data bytes to a finished Micro QR symbol (M1 to M4): the version and mask
// chosen (or forced), codewords placed and masked, format written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qrcode/encoder.h"
#include "qrcode/micro_matrix.h"
#include "qrcode/micro_version_table.h"

namespace qm {

// No mode holds more characters in M4 (35 digits at level L).
constexpr int32_t kMicroQrMaxCharacters = 35;

struct MicroQrOptions {
  // L, M or Q; L lets M1 (error detection only) be chosen.
  QrLevel level = QrLevel::kM;
  int version = 0;  // 0 automatic, else 1 to 4 for M1 to M4
  int mask = -1;    // -1 automatic, else 0 to 3
};

struct MicroQrSymbol {
  int symbolNumber = 0;  // version and level, as in MicroQrSymbolTable()
  int mask = 0;
  std::vector<QrSegment> segments;
  std::vector<uint8_t> dataCodewords;  // a last half codeword in the high four bits
  std::vector<uint8_t> codewords;      // data, then error correction
  MicroMatrix matrix;                  // masked, format written
};

struct MicroQrEncodeResult {
  std::optional<MicroQrSymbol> symbol;
  QrFailure failure = QrFailure::kNone;
  std::string detail;  // the reason in words, for the person
};

MicroQrEncodeResult EncodeMicroQr(std::string_view data, const MicroQrOptions& options);

// The 15 format bits: symbol number and mask, BCH(15,5), XOR 100010001000101.
uint32_t MicroQrFormatBits(int symbolNumber, int mask);

// Finder and separator, the two timing patterns, the format area reserved.
MicroMatrix MicroQrFunctionPatterns(int version);

// Whether mask 0 to 3 inverts the module (QR Code's masks 1, 4, 6 and 7).
bool MicroQrMaskInverts(int mask, int row, int col);

// The unmasked matrix with `mask` applied outside the function patterns
// and the format information of `symbolNumber` and `mask` written.
MicroMatrix MicroQrMasked(const MicroMatrix& unmasked, int symbolNumber, int mask);

// How well a masked symbol shows its right and bottom edges, which have no
// timing pattern: with the dark modules of each edge counted (the timing
// corner left out), 16 times the smaller count plus the larger. The mask
// with the highest score is taken.
int MicroQrMaskScore(const MicroMatrix& masked);

// What one segment of each mode carries in `bits` under `rules`, for a
// person: "35 digits, 21 alphanumeric characters or 15 bytes".
std::string QrCapacityText(const QrSegmentRules& rules, int64_t bits);

}  // namespace qm
