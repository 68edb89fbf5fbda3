// Data bytes to QR Code segments (numeric, alphanumeric, byte) with the
// fewest bits, and the data codewords of one symbol.
#pragma once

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
  // GS1: FNC1 in first position; the byte 0x1D stands for the separator
  // FNC1, written '%' in alphanumeric segments (a literal '%' as "%%") and
  // as 0x1D in byte segments.
  bool gs1 = false;
};

// The three ranges of versions that share character count lengths:
// 0 for versions 1 to 9, 1 for 10 to 26, 2 for 27 to 40.
int QrVersionGroup(int version);
int QrCountBits(QrMode mode, int versionGroup);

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
};
QrSegmentation SegmentQrData(std::string_view data, int versionGroup, const QrDataOptions& options);

// Bits of the ECI and FNC1 headers the options ask for.
int QrHeaderBits(const QrDataOptions& options);

// Bits of a given segmentation (without the headers above); nothing when a
// segment is empty, holds a byte its mode lacks or passes its count field.
std::optional<int64_t> QrSegmentationBits(std::string_view data,
                                          const std::vector<QrSegment>& segments, int versionGroup,
                                          const QrDataOptions& options);

// The data codewords of a symbol of `version` and `level`: headers,
// segments, terminator, bit padding and the pad codewords 236 and 17.
// Nothing when they do not fit.
std::optional<std::vector<uint8_t>> QrDataCodewordsFor(std::string_view data,
                                                       const std::vector<QrSegment>& segments,
                                                       int version, QrLevel level,
                                                       const QrDataOptions& options);

}  // namespace qm
