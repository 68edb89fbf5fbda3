// SPDX-License-Identifier: Apache-2.0
// Data bytes to a finished QR Code symbol: version, level and mask chosen
// (or forced), codewords placed and masked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/escapes.h"
#include "qrcode/matrix.h"
#include "qrcode/segmentation.h"
#include "qrcode/version_table.h"

namespace qm {

// No mode holds more characters in the largest symbol (numeric, 40-L).
constexpr int32_t kQrMaxCharacters = 7089;

struct QrEncodeOptions {
  QrLevel level = QrLevel::kM;
  int version = 0;          // 0 automatic, else 1 to 40
  int mask = -1;            // -1 automatic, else 0 to 7
  bool raiseLevel = false;  // a stronger level while the data fits the same version
  QrDataOptions data;
};

struct QrSymbol {
  int version = 0;
  QrLevel level = QrLevel::kM;
  int mask = 0;
  std::vector<QrSegment> segments;
  std::vector<uint8_t> codewords;  // data and error correction, interleaved
  QrMatrix matrix;                 // masked, format written
};

enum class QrFailure : uint8_t {
  kNone,
  kNoData,
  kBadOption,        // a version, mask or level outside its range
  kNotUtf8,          // ECI UTF-8 asked for and the data is not UTF-8
  kTooMuchData,      // more than version 40 holds at the level
  kVersionTooSmall,  // more than the forced version holds at the level
};

struct QrEncodeResult {
  std::optional<QrSymbol> symbol;
  QrFailure failure = QrFailure::kNone;
  std::string detail;  // the reason in words, for the person
};

QrEncodeResult EncodeQrCode(std::string_view data, const QrEncodeOptions& options);

// The lowest-penalty mask of an unmasked matrix (the lowest number on a tie).
int QrChooseMask(const QrMatrix& unmasked, QrLevel level);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsUtf8(std::string_view bytes);

// The data the symbol holds and the human-readable text: "~~" is one tilde,
// "~" and three digits the byte of that value modulo 256 (shown only for 10
// and 13, and as a line break for 29); any other tilde is kept.
using QrExpandedData = ExpandedEscapes;
QrExpandedData ExpandQrEscapes(std::string_view input);

}  // namespace qm
