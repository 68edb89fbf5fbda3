// SPDX-License-Identifier: Apache-2.0
#include "output/tiff_export.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "output/export.h"
#include "output/file_save.h"

namespace qm {

namespace {

// Rewrites the resolution inside finished TIFF bytes, in memory or in a file, and exports the
// active symbol as a 24-bit TIFF. The file rewrite reads everything, patches the copy in memory
// and writes it back only if something changed.
uint32_t ReadLe(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

void PatchTiffResolutionBytes(std::string& bytes, int32_t dpi) {
  const uint64_t size = bytes.size();
  auto* b = reinterpret_cast<unsigned char*>(bytes.data());
  if (size < 8 || b[0] != 'I' || b[1] != 'I') return;
  const uint64_t ifd = ReadLe(b + 4, 4);
  // Offsets are summed in 64 bits, so one near the 32-bit limit cannot wrap round and pass the
  // check.
  if (ifd + 2 > size) return;
  // Entries are read one after the other from the bytes being rewritten,
  // as they would be from a file patched in place.
  const int count = static_cast<int16_t>(ReadLe(b + ifd, 2));
  for (int i = 0; i < count; ++i) {
    // Entries of 12 bytes follow the two-byte count: with the directory at 8, entry 2 starts at
    // 34.
    const uint64_t at = ifd + 2 + 12 * static_cast<uint64_t>(i);
    if (at + 12 > size) return;
    const uint32_t tag = ReadLe(b + at, 2);
    const uint32_t type = ReadLe(b + at + 2, 2);
    // A RATIONAL takes eight bytes, too many for the entry, which therefore holds an offset to it.
    const uint64_t valueOffset = ReadLe(b + at + 8, 4);
    constexpr uint32_t kRational = 5;
    if ((tag != 282 && tag != 283) || type != kRational || valueOffset + 8 > size) continue;
    const uint32_t value = static_cast<uint32_t>(dpi);
    // Only the numerator is written, low byte first, and the denominator stays: 300 becomes 2C 01
    // 00 00.
    for (int k = 0; k < 4; ++k) b[valueOffset + k] = static_cast<unsigned char>(value >> (8 * k));
  }
}

void PatchTiffResolution(const std::string& path, int32_t dpi) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) return;
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::string before = bytes;
  PatchTiffResolutionBytes(bytes, dpi);
  if (bytes == before) return;
  file.clear();
  // Reading left the position at the end. The length is unchanged, so writing from the start
  // covers the old contents exactly.
  file.seekp(0);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RenderSymbolTiff(int32_t dpi, std::string& bytes) {
  return RenderSymbolFile(ExportOptions{FileFormat::kTiff, dpi, 24}, bytes);
}

std::string SaveSymbolTiff(const std::string& path, int32_t dpi) {
  std::string bytes;
  std::string error = RenderSymbolTiff(dpi, bytes);
  if (!error.empty()) return error;
  return SaveFileContents(path, bytes);
}

}  // namespace qm
