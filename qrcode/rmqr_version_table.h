// SPDX-License-Identifier: Apache-2.0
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

// Height, width, total codewords, remainder bits, alignment columns and
// their count, count bits (numeric, alphanumeric, byte), then the blocks of
// M and H: EC codewords per block, group 1 blocks and data, group 2 blocks
// and data (one codeword more). By height, then width.
inline constexpr RmqrVersionInfo kRmqrVersionRows[kRmqrVersions] = {
    {7, 43, 13, 0, {21, 0, 0, 0}, 1, {4, 3, 3}, {{{7, 1, 6, 0, 0}, {10, 1, 3, 0, 0}}}},
    {7, 59, 21, 3, {19, 39, 0, 0}, 2, {5, 5, 4}, {{{9, 1, 12, 0, 0}, {14, 1, 7, 0, 0}}}},
    {7, 77, 32, 5, {25, 51, 0, 0}, 2, {6, 5, 5}, {{{12, 1, 20, 0, 0}, {22, 1, 10, 0, 0}}}},
    {7, 99, 44, 6, {23, 49, 75, 0}, 3, {7, 6, 5}, {{{16, 1, 28, 0, 0}, {30, 1, 14, 0, 0}}}},
    {7, 139, 68, 1, {27, 55, 83, 111}, 4, {7, 6, 6}, {{{24, 1, 44, 0, 0}, {22, 2, 12, 0, 0}}}},
    {9, 43, 21, 2, {21, 0, 0, 0}, 1, {5, 5, 4}, {{{9, 1, 12, 0, 0}, {14, 1, 7, 0, 0}}}},
    {9, 59, 33, 3, {19, 39, 0, 0}, 2, {6, 5, 5}, {{{12, 1, 21, 0, 0}, {22, 1, 11, 0, 0}}}},
    {9, 77, 49, 1, {25, 51, 0, 0}, 2, {7, 6, 5}, {{{18, 1, 31, 0, 0}, {16, 1, 8, 1, 9}}}},
    {9, 99, 66, 4, {23, 49, 75, 0}, 3, {7, 6, 6}, {{{24, 1, 42, 0, 0}, {22, 2, 11, 0, 0}}}},
    {9, 139, 99, 5, {27, 55, 83, 111}, 4, {8, 7, 6}, {{{18, 1, 31, 1, 32}, {22, 3, 11, 0, 0}}}},
    {11, 27, 15, 2, {0, 0, 0, 0}, 0, {4, 4, 3}, {{{8, 1, 7, 0, 0}, {10, 1, 5, 0, 0}}}},
    {11, 43, 31, 1, {21, 0, 0, 0}, 1, {6, 5, 5}, {{{12, 1, 19, 0, 0}, {20, 1, 11, 0, 0}}}},
    {11, 59, 47, 0, {19, 39, 0, 0}, 2, {7, 6, 5}, {{{16, 1, 31, 0, 0}, {16, 1, 7, 1, 8}}}},
    {11, 77, 67, 2, {25, 51, 0, 0}, 2, {7, 6, 6}, {{{24, 1, 43, 0, 0}, {22, 1, 11, 1, 12}}}},
    {11, 99, 89, 7, {23, 49, 75, 0}, 3, {8, 7, 6}, {{{16, 1, 28, 1, 29}, {30, 1, 14, 1, 15}}}},
    {11, 139, 132, 6, {27, 55, 83, 111}, 4, {8, 7, 7}, {{{24, 2, 42, 0, 0}, {30, 3, 14, 0, 0}}}},
    {13, 27, 21, 4, {0, 0, 0, 0}, 0, {5, 5, 4}, {{{9, 1, 12, 0, 0}, {14, 1, 7, 0, 0}}}},
    {13, 43, 41, 1, {21, 0, 0, 0}, 1, {6, 6, 5}, {{{14, 1, 27, 0, 0}, {28, 1, 13, 0, 0}}}},
    {13, 59, 60, 6, {19, 39, 0, 0}, 2, {7, 6, 6}, {{{22, 1, 38, 0, 0}, {20, 2, 10, 0, 0}}}},
    {13, 77, 85, 4, {25, 51, 0, 0}, 2, {7, 7, 6}, {{{16, 1, 26, 1, 27}, {28, 1, 14, 1, 15}}}},
    {13, 99, 113, 3, {23, 49, 75, 0}, 3, {8, 7, 7}, {{{20, 1, 36, 1, 37}, {26, 1, 11, 2, 12}}}},
    {13, 139, 166, 0, {27, 55, 83, 111}, 4, {8, 8, 7}, {{{20, 2, 35, 1, 36}, {28, 2, 13, 2, 14}}}},
    {15, 43, 51, 1, {21, 0, 0, 0}, 1, {7, 6, 6}, {{{18, 1, 33, 0, 0}, {18, 1, 7, 1, 8}}}},
    {15, 59, 74, 4, {19, 39, 0, 0}, 2, {7, 7, 6}, {{{26, 1, 48, 0, 0}, {24, 2, 13, 0, 0}}}},
    {15, 77, 103, 6, {25, 51, 0, 0}, 2, {8, 7, 7}, {{{18, 1, 33, 1, 34}, {24, 2, 10, 1, 11}}}},
    {15, 99, 136, 7, {23, 49, 75, 0}, 3, {8, 7, 7}, {{{24, 2, 44, 0, 0}, {22, 4, 12, 0, 0}}}},
    {15, 139, 199, 2, {27, 55, 83, 111}, 4, {9, 8, 7}, {{{24, 2, 42, 1, 43}, {26, 1, 13, 4, 14}}}},
    {17, 43, 61, 1, {21, 0, 0, 0}, 1, {7, 6, 6}, {{{22, 1, 39, 0, 0}, {20, 1, 10, 1, 11}}}},
    {17, 59, 88, 2, {19, 39, 0, 0}, 2, {8, 7, 6}, {{{16, 2, 28, 0, 0}, {30, 2, 14, 0, 0}}}},
    {17, 77, 122, 0, {25, 51, 0, 0}, 2, {8, 7, 7}, {{{22, 2, 39, 0, 0}, {28, 1, 12, 2, 13}}}},
    {17, 99, 160, 3, {23, 49, 75, 0}, 3, {8, 8, 7}, {{{20, 2, 33, 1, 34}, {26, 4, 14, 0, 0}}}},
    {17, 139, 232, 4, {27, 55, 83, 111}, 4, {9, 8, 8}, {{{20, 4, 38, 0, 0}, {26, 2, 12, 4, 13}}}},
};

// `version` 1 to 32, in the order of the table.
constexpr const RmqrVersionInfo& RmqrVersionTable(int version) {
  return kRmqrVersionRows[version - 1];
}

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
