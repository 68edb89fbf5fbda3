// SPDX-License-Identifier: Apache-2.0
// Rasters the writers' tests write and read back, and the command-line
// checkers run on the files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/settings.h"
#include "formats/raster.h"
#include "output/active_symbol.h"
#include "output/gray_raster.h"
#include "tests/support/images.h"
#include "tests/support/select.h"

namespace qm::test {

// A cap on the address space starves AddressSanitizer itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

inline GrayRaster Raster(int32_t width, int32_t height, uint8_t value) {
  return GrayRaster{
      width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, value), {}, {}};
}

// An EAN-13 without text as RenderSymbolRaster draws it, with its shared
// rows.
inline GrayRaster Ean13Raster(int32_t dpi) {
  SelectSymbol(kEan13, u"590123412345");
  linearSettings.showText = 0;
  GrayRaster raster;
  RefusalReason refusal;
  std::string error;
  RenderSymbolRaster(
      dpi, 10, [](RenderTarget& t) { return RenderSymbol(t, ActiveSymbolSettings()); }, raster,
      refusal, error);
  return raster;
}

// Bars and every grey from black to white, as anti-aliased text leaves
// them, with rows that repeat and rows that do not.
inline GrayRaster GreyRaster() {
  GrayRaster raster = Raster(301, 40, 255);
  for (int32_t y = 0; y < raster.height; ++y) {
    uint8_t* row = raster.pixels.data() + static_cast<size_t>(y) * raster.width;
    for (int32_t x = 0; x < 256; ++x) row[x] = static_cast<uint8_t>(y < 20 ? x : 255 - x);
    for (int32_t x = 260; x + 1 < 301; x += 4) row[x] = row[x + 1] = 0;
  }
  return raster;
}

// Pure black and white at random, `width` by `height`.
inline GrayRaster NoiseRaster(int32_t width, int32_t height, unsigned seed) {
  GrayRaster raster = Raster(width, height, 255);
  std::mt19937 random(seed);
  for (uint8_t& p : raster.pixels) p = (random() & 1) != 0 ? 0 : 255;
  return raster;
}

// The exit status of `tool file` on the bytes written to a file, its
// output in `output`.
inline int RunOnFile(const std::string& tool, const std::string& bytes, const std::string& name,
                     std::string* output = nullptr) {
  const std::string path = TempPath(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return -1;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  FILE* p = popen((tool + " '" + path + "' 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char buffer[4096];
  std::string text;
  while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) text.append(buffer, n);
  const int status = pclose(p);
  std::remove(path.c_str());
  if (output != nullptr) *output = text;
  return status;
}

}  // namespace qm::test
