// SPDX-License-Identifier: Apache-2.0
// The 1-bit TIFF of a grey raster, through libtiff into memory, without
// Qt: for label printers and the 1-bit file outputs.
#pragma once

#include <cstdint>
#include <string>

#include "formats/raster.h"

namespace qm {

// A little-endian TIFF of the raster at one bit a pixel into `bytes`: a
// pixel darker than half intensity (below 128) is black, anything else
// white; white is zero, CCITT Group 4 in one strip, XResolution and
// YResolution dpi/1 in inches. Returns an empty string, or why nothing was
// made in one sentence (`bytes` is then left as it was). Safe to call from
// several threads at once: libtiff's complaints go to this call alone.
std::string EncodeMonoTiff(const GrayRaster& raster, int32_t dpi, std::string& bytes);

}  // namespace qm
