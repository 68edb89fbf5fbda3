// SPDX-License-Identifier: Apache-2.0
// Data bytes to a finished rMQR symbol: the size chosen (the smallest by
// area, or among those of one height) or forced, codewords interleaved,
// placed and masked, both format blocks written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qrcode/encoder.h"
#include "qrcode/micro_matrix.h"
#include "qrcode/rmqr_version_table.h"

namespace qm {

// No mode holds more characters in R17x139 (361 digits at level M).
constexpr int32_t kRmqrMaxCharacters = 361;

struct RmqrOptions {
  QrLevel level = QrLevel::kM;  // M or H
  int version = 0;              // 0 automatic, else 1 to 32 (R7x43 to R17x139)
  int height = 0;               // 0 any, else 7, 9, 11, 13, 15 or 17 (automatic size only)
};

struct RmqrSymbol {
  int version = 0;
  QrLevel level = QrLevel::kM;
  std::vector<QrSegment> segments;
  std::vector<uint8_t> dataCodewords;
  std::vector<uint8_t> codewords;  // data and error correction, interleaved
  MicroMatrix matrix;              // masked, format written
};

struct RmqrEncodeResult {
  std::optional<RmqrSymbol> symbol;
  QrFailure failure = QrFailure::kNone;
  std::string detail;  // the reason in words, for the person
};

RmqrEncodeResult EncodeRmqr(std::string_view data, const RmqrOptions& options);

// The 18 format bits of one side: level (0 M, 1 H) and version - 1,
// BCH(18,6), XOR 011111101010110010 beside the finder and
// 100000101001111011 beside the sub-pattern.
uint32_t RmqrFormatBits(int version, QrLevel level, bool subPatternSide);

// Finder and separator, finder sub-pattern, corner finders, alignment
// patterns, timing along all four edges and down every alignment column;
// the format areas reserved.
MicroMatrix RmqrFunctionPatterns(int version);

// Writes both format blocks.
void RmqrWriteFormat(MicroMatrix& matrix, int version, QrLevel level);

// The versions in the order the automatic choice tries them: by area, the
// table's order on a tie.
const std::array<uint8_t, kRmqrVersions>& RmqrVersionsByArea();

}  // namespace qm
