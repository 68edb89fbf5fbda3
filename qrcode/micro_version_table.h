// SPDX-License-Identifier: Apache-2.0
// The eight symbols of Micro QR, M1 to M4 with their levels: size,
// codewords, data bits, terminator and count field lengths.
#pragma once

#include <cstdint>
#include <string>

#include "qrcode/segmentation.h"
#include "qrcode/version_table.h"

namespace qm {

constexpr int kMicroQrVersions = 4;
// Light modules every reader wants around the symbol.
constexpr int kMicroQrQuietZoneModules = 2;

// One version at one level; the symbol number is what the format
// information carries (0 for M1 to 7 for M4-Q).
struct MicroQrSymbolInfo {
  uint8_t version;  // 1 to 4 for M1 to M4
  QrLevel level;    // M1 has error detection only: it stands as level L
  uint8_t size;     // modules a side
  uint8_t dataCodewords;
  uint8_t ecCodewords;
  uint8_t dataBits;  // M1 and M3 end in a codeword of four bits
  uint8_t terminatorBits;
};

constexpr int kMicroQrSymbolCount = 8;
// By symbol number.
const MicroQrSymbolInfo& MicroQrSymbolTable(int symbolNumber);

// The symbol number of a version at a level, -1 when the version lacks the
// level (M1 has only L, for its error detection; M2 and M3 have L and M; M4
// L, M and Q).
int MicroQrSymbolNumber(int version, QrLevel level);

// Mode indicators of version - 1 bits (none in M1), count field lengths and
// the modes the version has: M1 digits, M2 no bytes.
QrSegmentRules MicroQrSegmentRules(int version);

// "M1", "M2-L", ... "M4-Q".
std::string MicroQrName(int symbolNumber);

}  // namespace qm
