// The 32 sizes of rMQR, R7x43 to R17x139: their shape, codewords, the
// blocks of levels M and H, alignment columns and count field lengths.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "qrcode/segmentation.h"
#include "qrcode/version_table.h"

namespace qm {

constexpr int kRmqrVersions = 32;
// Light modules every reader wants around the symbol.
constexpr int kRmqrQuietZoneModules = 2;

struct RmqrVersionInfo {
  uint8_t height;  // rows
  uint8_t width;   // columns
  uint8_t totalCodewords;
  uint8_t remainderBits;  // data-region modules left after the codewords
  std::array<uint8_t, 4> alignmentColumns;
  uint8_t alignmentCount;
  std::array<uint8_t, 3> countBits;     // by QrMode
  std::array<QrBlockLayout, 2> levels;  // M, H
};

// `version` 1 to 32, in the order of the table (by height, then width).
const RmqrVersionInfo& RmqrVersionTable(int version);

// Whether rMQR has the level (M and H only).
inline bool RmqrHasLevel(QrLevel level) { return level == QrLevel::kM || level == QrLevel::kH; }
// Levels M or H.
int RmqrDataCodewords(int version, QrLevel level);
const QrBlockLayout& RmqrBlocks(int version, QrLevel level);

// Three-bit mode indicators (001 numeric, 010 alphanumeric, 011 byte) and
// the size's count field lengths.
QrSegmentRules RmqrSegmentRules(int version);

// "R7x43".
std::string RmqrName(int version);

}  // namespace qm
