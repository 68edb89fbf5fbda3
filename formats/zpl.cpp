// SPDX-License-Identifier: Apache-2.0
#include "formats/zpl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qm {

namespace {

// Builds the text of a ZPL label. ZplGraphicField thresholds the raster to one bit a pixel, row
// after row, and hands each row with the one above it to CompressZplRow, which shortens the hex
// digits through AppendRun. ZplLabel wraps finished fields in the label's frame and turns sizes in
// millimetres into dots with ZplDots. Nothing is kept between calls.
constexpr char kHex[] = "0123456789ABCDEF";

// A run of `count` copies of `digit`: the count in ZPL's letters first
// (none for a single digit). One prefix holds at most 419 (z and Y).
void AppendRun(std::string& out, char digit, int32_t count) {
  while (count > 0) {
    // A run above 419 gives off 400 at a time, each part with its own digit: 500 zeros become z0
    // and then k0, for 400 and 100.
    const int32_t part = count > 419 ? 400 : count;
    count -= part;
    if (part >= 20) out.push_back(static_cast<char>('g' + part / 20 - 1));
    // A remainder of one is written only behind a multiple of 20, so 21 is gG while a single digit
    // has no count.
    if (part % 20 > 1 || (part % 20 == 1 && part > 20)) {
      out.push_back(static_cast<char>('G' + part % 20 - 1));
    }
    out.push_back(digit);
  }
}

}  // namespace

bool IsZplResolution(int32_t dpi) { return dpi == 203 || dpi == 300 || dpi == 600; }

int32_t ZplDots(double mm, int32_t dpi) {
  return static_cast<int32_t>(std::lround(mm * dpi / 25.4));
}

std::string CompressZplRow(const uint8_t* row, const uint8_t* previous, int32_t bytesPerRow) {
  if (previous != nullptr && std::memcmp(row, previous, static_cast<size_t>(bytesPerRow)) == 0) {
    return ":";
  }
  std::string hex;
  hex.reserve(static_cast<size_t>(bytesPerRow) * 2);
  for (int32_t i = 0; i < bytesPerRow; ++i) {
    hex.push_back(kHex[row[i] >> 4]);
    hex.push_back(kHex[row[i] & 15]);
  }
  // The tail of zeros (or of ones) is one character, whatever its length;
  // a lone last digit is left as it is, which is as short.
  size_t end = hex.size();
  char tail = 0;
  // Needs at least one byte in the row, as the last digit is read unconditionally. FF0000 comes
  // out as "HF,": two F, then the comma for the four zeros.
  const char last = hex.back();
  if (last == '0' || last == 'F') {
    size_t start = end;
    while (start > 0 && hex[start - 1] == last) --start;
    if (end - start > 1) {
      tail = last == '0' ? ',' : '!';
      end = start;
    }
  }
  std::string out;
  for (size_t i = 0; i < end;) {
    size_t j = i;
    while (j < end && hex[j] == hex[i]) ++j;
    AppendRun(out, hex[i], static_cast<int32_t>(j - i));
    i = j;
  }
  if (tail != 0) out.push_back(tail);
  return out;
}

std::string ZplGraphicField(const GrayRaster& raster) {
  const int32_t bytesPerRow = (raster.width + 7) / 8;
  const size_t total = static_cast<size_t>(bytesPerRow) * static_cast<size_t>(raster.height);
  std::string out = "^GFA," + std::to_string(total) + "," + std::to_string(total) + "," +
                    std::to_string(bytesPerRow) + ",";
  // Two buffers take turns, so the row above is still at hand when the next is compressed. The one
  // reused holds row y - 2 and has to be zeroed, since the loop only sets bits.
  std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(static_cast<size_t>(bytesPerRow)),
                                  std::vector<uint8_t>(static_cast<size_t>(bytesPerRow))};
  for (int32_t y = 0; y < raster.height; ++y) {
    std::vector<uint8_t>& row = rows[y % 2];
    std::fill(row.begin(), row.end(), 0);
    const uint8_t* pixels = raster.Row(y);
    for (int32_t x = 0; x < raster.width; ++x) {
      if (pixels[x] < 128) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out += CompressZplRow(row.data(), y > 0 ? rows[(y + 1) % 2].data() : nullptr, bytesPerRow);
  }
  return out;
}

std::string ZplLabel(const ZplLabelOptions& options, int32_t dpi, int32_t widthDots,
                     int32_t heightDots, std::string_view fields) {
  const int32_t width = options.widthMm > 0 ? ZplDots(options.widthMm, dpi) : widthDots;
  const int32_t length = options.lengthMm > 0 ? ZplDots(options.lengthMm, dpi) : heightDots;
  std::string out = "^XA\n";
  if (options.darkness >= 0) {
    char darkness[16];
    // Two digits at least: 5 goes out as ~SD05.
    std::snprintf(darkness, sizeof darkness, "~SD%02d\n", options.darkness);
    out += darkness;
  }
  out += "^PW" + std::to_string(width) + "\n^LL" + std::to_string(length) + "\n^LH" +
         std::to_string(options.homeX) + "," + std::to_string(options.homeY) + "\n";
  out += fields;
  if (!fields.empty() && fields.back() != '\n') out += "\n";
  out += "^XZ\n";
  return out;
}

}  // namespace qm
