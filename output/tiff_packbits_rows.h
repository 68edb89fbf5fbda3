// SPDX-License-Identifier: Apache-2.0
// The TIFF writer of tiff_packbits.h over any source of rows (shared by
// the grey raster and the QImage overloads; not for other callers).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "output/tiff_packbits.h"

namespace qm::tiff_rows {

inline void Put16(std::string& out, uint32_t v) {
  const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  out.append(bytes, 2);
}

// A whole word at once: the strip tables hold two a row.
inline void Put32(std::string& out, uint32_t v) {
  const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                         static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  out.append(bytes, 4);
}

inline void Set32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

enum : uint16_t { kShort = 3, kLong = 4, kRational = 5 };

// An earlier row equal to `row` (the one before it, `previous`, or the
// first), or `row` itself, for Rows that know nothing of their sharing.
template <typename Rows>
uint32_t SearchEarlier(const Rows& rows, uint32_t row, uint32_t previous) {
  if (row > 0 && rows.Same(row, previous)) return previous;
  if (row > 0 && rows.Same(row, 0)) return 0;
  return row;
}

// Rows: Earlier(row, previous) gives an earlier row with the same bytes,
// or `row` (SearchEarlier with Same(a, b) telling two rows apart, or what
// the rows know of themselves), Rgb(y) gives row y as the file holds it
// (24-bit RGB, or with kBits 1 one bit a pixel, 1 for black).
template <typename Rows>
std::string Encode(uint32_t width, uint32_t height, Rows& rows, int32_t dpi, std::string& out) {
  const bool mono = Rows::kBits == 1;
  const size_t rowBytes = mono ? (size_t{width} + 7) / 8 : size_t{width} * 3;
  out.clear();
  out.append("II*\0", 4);
  Put32(out, 0);  // offset of the directory, set below

  std::vector<uint32_t> offsets(height);
  std::vector<uint32_t> counts(height);
  uint32_t previous = 0;  // the last row encoded or matched
  for (uint32_t row = 0; row < height; ++row) {
    const uint32_t same = rows.Earlier(row, previous);
    previous = row;
    if (same != row) {
      offsets[row] = offsets[same];
      counts[row] = counts[same];
      continue;
    }
    const size_t at = out.size();
    AppendPackBits(rows.Rgb(row), rowBytes, out);
    if (out.size() > 0xFFFFFFF0u) return "The image is too large for a TIFF file.";
    offsets[row] = static_cast<uint32_t>(at);
    counts[row] = static_cast<uint32_t>(out.size() - at);
  }
  if (out.size() % 2 != 0) out.push_back('\0');

  // Values that do not fit an entry: bits per sample, the two resolutions
  // and, for more than one strip, the strip tables.
  // (a single sample's bit count sits in its entry).
  const uint32_t bitsAt = mono ? 1 : static_cast<uint32_t>(out.size());
  Put16(out, 8);
  Put16(out, 8);
  Put16(out, 8);
  Put16(out, 0);
  const uint32_t xResAt = static_cast<uint32_t>(out.size());
  Put32(out, static_cast<uint32_t>(dpi));
  Put32(out, 1);
  const uint32_t yResAt = static_cast<uint32_t>(out.size());
  Put32(out, static_cast<uint32_t>(dpi));
  Put32(out, 1);
  uint32_t offsetsAt = offsets.empty() ? 0 : offsets[0];
  uint32_t countsAt = counts.empty() ? 0 : counts[0];
  if (height > 1) {
    offsetsAt = static_cast<uint32_t>(out.size());
    for (uint32_t v : offsets) Put32(out, v);
    countsAt = static_cast<uint32_t>(out.size());
    for (uint32_t v : counts) Put32(out, v);
  }

  const uint32_t ifd = static_cast<uint32_t>(out.size());
  Set32(out, 4, ifd);
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  const Entry entries[] = {
      {256, kLong, 1, width},                 // ImageWidth
      {257, kLong, 1, height},                // ImageLength
      {258, kShort, mono ? 1u : 3u, bitsAt},  // BitsPerSample
      {259, kShort, 1, 32773},                // Compression: PackBits
      {262, kShort, 1, mono ? 0u : 2u},       // PhotometricInterpretation: white is zero, or RGB
      {273, kLong, height, offsetsAt},        // StripOffsets
      {274, kShort, 1, 1},                    // Orientation: top left
      {277, kShort, 1, mono ? 1u : 3u},       // SamplesPerPixel
      {278, kLong, 1, 1},                     // RowsPerStrip
      {279, kLong, height, countsAt},         // StripByteCounts
      {282, kRational, 1, xResAt},            // XResolution
      {283, kRational, 1, yResAt},            // YResolution
      {284, kShort, 1, 1},                    // PlanarConfiguration: contiguous
      {296, kShort, 1, 2},                    // ResolutionUnit: inch
  };
  Put16(out, sizeof entries / sizeof entries[0]);
  for (const Entry& e : entries) {
    Put16(out, e.tag);
    Put16(out, e.type);
    Put32(out, e.count);
    // A SHORT held in the entry sits in its first two bytes.
    Put32(out, e.value);
  }
  Put32(out, 0);  // no further directory
  return {};
}

}  // namespace qm::tiff_rows
