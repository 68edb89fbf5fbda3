// SPDX-License-Identifier: Apache-2.0
// Data bytes to QR Code segments (numeric, alphanumeric, byte) with the
// fewest bits, and the data codewords of one symbol. Micro QR and rMQR use
// the same modes with headers of their own: QrSegmentRules says how long
// and what they are for one symbol size.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "qrcode/version_table.h"

namespace qm {

enum class QrMode : uint8_t { kNumeric = 0, kAlphanumeric = 1, kByte = 2 };

struct QrSegment {
  QrMode mode;
  int32_t begin;  // first byte of the data
  int32_t end;    // one past the last
};

// How the data is read besides its bytes.
struct QrDataOptions {
  bool eciUtf8 = false;  // an ECI 000026 header first
  // Without eciUtf8: the designator (0 to 999999) of an ECI header first, or
  // -1 for none (Windows-1252 data is ECI 000023).
  int eci = -1;
  // GS1: FNC1 in first position; the byte 0x1D stands for the separator
  // FNC1, written '%' in alphanumeric segments (a literal '%' as "%%") and
  // as 0x1D in byte segments.
  bool gs1 = false;
};

// The three ranges of versions that share character count lengths:
// 0 for versions 1 to 9, 1 for 10 to 26, 2 for 27 to 40.
int QrVersionGroup(int version);
int QrCountBits(QrMode mode, int versionGroup);

// The header every segment of one kind and size of symbol starts with: the
// mode indicator (its length, 0 to 4 bits, and its value per mode) and the
// length of the character count per mode, 0 where the mode is not
// available (Micro QR M1 holds digits only, M2 no bytes).
struct QrSegmentRules {
  int indicatorBits = 4;
  std::array<uint8_t, 3> indicator{1, 2, 4};  // by QrMode
  std::array<uint8_t, 3> countBits{};         // by QrMode
};

// The rules of a QR Code version group.
QrSegmentRules QrCodeSegmentRules(int versionGroup);

// The value of an alphanumeric character (0 to 44), -1 for other bytes.
int QrAlphanumericValue(unsigned char byte);

// Bits of one segment without its header: `units` characters of the mode
// (for alphanumeric, a GS1 literal '%' counts twice).
int QrSegmentPayloadBits(QrMode mode, int32_t units);

// The segmentation with the fewest bits for a version group, and those bits
// (mode indicators, counts and payload; no ECI or FNC1 header). Empty data
// gives no segments.
struct QrSegmentation {
  std::vector<QrSegment> segments;
  int64_t bits = 0;
  // False when no mode the rules allow takes some byte of the data (the
  // segments are empty then); QR Code's byte mode takes every byte.
  bool encodable = true;
};
QrSegmentation SegmentQrData(std::string_view data, int versionGroup, const QrDataOptions& options);
QrSegmentation SegmentQrData(std::string_view data, const QrSegmentRules& rules,
                             const QrDataOptions& options);

// The most characters one segment of `mode` carries in `capacityBits`
// under the rules (its count field's limit included); 0 when the rules lack
// the mode.
int32_t QrModeCapacity(QrMode mode, const QrSegmentRules& rules, int64_t capacityBits);

// Bits of the ECI and FNC1 headers the options ask for.
int QrHeaderBits(const QrDataOptions& options);

// Bits of a given segmentation (without the headers above); nothing when a
// segment is empty, holds a byte its mode lacks or passes its count field.
std::optional<int64_t> QrSegmentationBits(std::string_view data,
                                          const std::vector<QrSegment>& segments, int versionGroup,
                                          const QrDataOptions& options);
std::optional<int64_t> QrSegmentationBits(std::string_view data,
                                          const std::vector<QrSegment>& segments,
                                          const QrSegmentRules& rules,
                                          const QrDataOptions& options);

// The data codewords of a symbol of `version` and `level`: headers,
// segments, terminator, bit padding and the pad codewords 236 and 17.
// Nothing when they do not fit.
std::optional<std::vector<uint8_t>> QrDataCodewordsFor(std::string_view data,
                                                       const std::vector<QrSegment>& segments,
                                                       int version, QrLevel level,
                                                       const QrDataOptions& options);

// The same for any kind of symbol: `capacityBits` of data (Micro QR M1 and
// M3 end in a codeword of four bits, which is the high half of the last byte
// returned) and a terminator of `terminatorBits` zeros, cut short where the
// capacity ends. Pad codewords fill whole bytes; a last half codeword that
// is left stays zero.
std::optional<std::vector<uint8_t>> QrDataCodewordsFor(std::string_view data,
                                                       const std::vector<QrSegment>& segments,
                                                       const QrSegmentRules& rules,
                                                       int64_t capacityBits, int terminatorBits,
                                                       const QrDataOptions& options);

}  // namespace qm
