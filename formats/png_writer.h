// SPDX-License-Identifier: Apache-2.0
// PNG files from a grey raster, through libpng, without Qt: the rows are
// converted one at a time and streamed to the encoder, so the only whole
// image in memory is the raster itself. Each row is filtered against the
// one above it ("Up"), so a row that repeats costs a few bytes; zlib runs
// at a fast level, which loses little on such rows. The pHYs chunk carries
// the resolution in dots per metre.
#pragma once

#include <cstdint>
#include <string>

#include "formats/raster.h"

namespace qm {

// A PNG of the raster into `bytes`. bits 1: one bit a pixel, a pixel
// darker than half intensity (below 128) black, anything else white, as
// the 1-bit outputs threshold. bits 8 or 24 (the person asked for no
// thresholding): the pixels without loss, in the smallest grey that holds
// them: one bit a pixel when every pixel is pure black or white, 8-bit grey
// otherwise (anti-aliased text). Returns an empty string, or why nothing
// was made in one sentence (`bytes` is then left as it was).
std::string EncodePng(const GrayRaster& raster, int32_t dpi, int bits, std::string& bytes);

struct RgbColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// A 24-bit RGB PNG of the raster in two colours: black becomes
// `foreground`, white `background`, and a grey in between the mix of the
// two in its proportion (rounded to the nearest value), so anti-aliased
// edges blend. A black foreground on a white background is the grey file
// of EncodePng. Returns an empty string or why not, as EncodePng does.
std::string EncodePngColour(const GrayRaster& raster, int32_t dpi, RgbColour foreground,
                            RgbColour background, std::string& bytes);

// A PNG with an alpha channel and no background: every pixel the
// foreground, black fully opaque, white fully transparent and a grey in
// between at its share, so the symbol can be laid on any ground.
std::string EncodePngAlpha(const GrayRaster& raster, int32_t dpi, RgbColour foreground,
                           std::string& bytes);

}  // namespace qm
