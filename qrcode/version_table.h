// SPDX-License-Identifier: Apache-2.0
// The forty versions of QR Code Model 2: size, codewords, the block
// structure of each error-correction level and the alignment pattern centres.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

// Error-correction levels in the order of their strength (not of the two
// bits the format information gives them).
enum class QrLevel : uint8_t { kL = 0, kM = 1, kQ = 2, kH = 3 };

constexpr int kQrMinVersion = 1;
constexpr int kQrMaxVersion = 40;
// Light modules every reader wants around the symbol.
constexpr int kQrQuietZoneModules = 4;

struct QrBlockLayout {
  uint8_t ecPerBlock;    // error-correction codewords of every block
  uint8_t group1Blocks;  // blocks of the first group
  uint8_t group1Data;    // data codewords of each block of the first group
  uint8_t group2Blocks;  // blocks of the second group (one data codeword more)
  uint8_t group2Data;
};

struct QrVersionInfo {
  int16_t totalCodewords;
  std::array<uint8_t, 7> alignmentCentres;  // rows and columns alike
  std::array<QrBlockLayout, 4> levels;      // indexed by QrLevel
  uint8_t alignmentCount;
};

// `version` 1 to 40.
const QrVersionInfo& QrVersionTable(int version);
inline int QrSymbolSize(int version) { return 17 + 4 * version; }
int QrDataCodewords(int version, QrLevel level);
int QrBlockCount(int version, QrLevel level);

// The letter of a level: 'L', 'M', 'Q' or 'H'.
char QrLevelLetter(QrLevel level);

}  // namespace qm
