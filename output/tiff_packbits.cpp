// SPDX-License-Identifier: Apache-2.0
#include "output/tiff_packbits.h"

#include <array>
#include <cstring>
#include <vector>

#include "output/tiff_packbits_rows.h"

namespace qm {

void AppendPackBits(const unsigned char* b, size_t n, std::string& out) {
  size_t i = 0;
  while (i < n) {
    // A run of equal bytes, up to 128.
    size_t run = 1;
    while (i + run < n && run < 128 && b[i + run] == b[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<char>(static_cast<int8_t>(1 - static_cast<int>(run))));
      out.push_back(static_cast<char>(b[i]));
      i += run;
      continue;
    }
    // Literal bytes until a run of three or more begins, up to 128.
    size_t start = i;
    size_t len = 0;
    while (i < n && len < 128) {
      if (i + 2 < n && b[i] == b[i + 1] && b[i] == b[i + 2]) break;
      ++i;
      ++len;
    }
    out.push_back(static_cast<char>(len - 1));
    out.append(reinterpret_cast<const char*>(b + start), len);
  }
}

namespace {

// Rows of a grey raster, compared as they are and encoded by `Rows`.
struct RasterRows {
  const GrayRaster& raster;
  std::vector<unsigned char> line;
  bool Same(uint32_t a, uint32_t b) const {
    return std::memcmp(raster.Row(static_cast<int32_t>(a)), raster.Row(static_cast<int32_t>(b)),
                       static_cast<size_t>(raster.width)) == 0;
  }
  // The drawing's own record of shared rows, when it left one, spares the
  // comparing.
  uint32_t Earlier(uint32_t row, uint32_t previous) const {
    if (raster.rowSource.size() == static_cast<size_t>(raster.height)) {
      const int32_t source = raster.rowSource[row];
      if (source >= 0 && static_cast<uint32_t>(source) <= row) return static_cast<uint32_t>(source);
    }
    return tiff_rows::SearchEarlier(*this, row, previous);
  }
};

// Spread to RGB only when a row is encoded.
struct GrayRows : RasterRows {
  static constexpr int kBits = 24;
  const unsigned char* Rgb(uint32_t y) {
    const uint8_t* in = raster.Row(static_cast<int32_t>(y));
    line.resize(static_cast<size_t>(raster.width) * 3);
    for (int32_t x = 0; x < raster.width; ++x)
      line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = in[x];
    return line.data();
  }
};

// Spread to two colours, a grey to their mix in its proportion.
struct ColourRows : RasterRows {
  static constexpr int kBits = 24;
  std::array<unsigned char, 768> colours{};
  const unsigned char* Rgb(uint32_t y) {
    const uint8_t* in = raster.Row(static_cast<int32_t>(y));
    line.resize(static_cast<size_t>(raster.width) * 3);
    for (int32_t x = 0; x < raster.width; ++x) std::memcpy(&line[3 * x], &colours[3u * in[x]], 3);
    return line.data();
  }
};

// At one bit a pixel: darker than half intensity is black, as every 1-bit
// output thresholds.
struct MonoRows : RasterRows {
  static constexpr int kBits = 1;
  const unsigned char* Rgb(uint32_t y) {
    const uint8_t* in = raster.Row(static_cast<int32_t>(y));
    line.assign((static_cast<size_t>(raster.width) + 7) / 8, 0);
    for (int32_t x = 0; x < raster.width; ++x) {
      if (in[x] < 128)
        line[static_cast<size_t>(x) / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
    return line.data();
  }
};

template <typename Rows>
std::string EncodeRaster(const GrayRaster& raster, int32_t dpi, std::string& out) {
  std::string error = RasterWriteError(raster, dpi);
  if (!error.empty()) return error;
  Rows rows{{raster, {}}};
  return tiff_rows::Encode(static_cast<uint32_t>(raster.width),
                           static_cast<uint32_t>(raster.height), rows, dpi, out);
}

}  // namespace

std::string EncodeMonoTiffPackBits(const GrayRaster& raster, int32_t dpi, std::string& out) {
  return EncodeRaster<MonoRows>(raster, dpi, out);
}

std::string EncodeTiffPackBits(const GrayRaster& raster, int32_t dpi, std::string& out) {
  return EncodeRaster<GrayRows>(raster, dpi, out);
}

std::string EncodeTiffPackBitsColour(const GrayRaster& raster, int32_t dpi, RgbColour foreground,
                                     RgbColour background, std::string& out) {
  std::string error = RasterWriteError(raster, dpi);
  if (!error.empty()) return error;
  ColourRows rows{{raster, {}}, {}};
  auto mix = [](uint8_t fore, uint8_t back, unsigned g) {
    return static_cast<unsigned char>((back * g + fore * (255 - g) + 127) / 255);
  };
  for (unsigned g = 0; g < 256; ++g) {
    rows.colours[3 * g] = mix(foreground.red, background.red, g);
    rows.colours[3 * g + 1] = mix(foreground.green, background.green, g);
    rows.colours[3 * g + 2] = mix(foreground.blue, background.blue, g);
  }
  return tiff_rows::Encode(static_cast<uint32_t>(raster.width),
                           static_cast<uint32_t>(raster.height), rows, dpi, out);
}

}  // namespace qm
