// SPDX-License-Identifier: Apache-2.0
// A fast TIFF writer for the program's bitmaps: little-endian, 24-bit RGB,
// PackBits, XResolution and YResolution dpi/1 in inches, written straight
// into memory. Each row is its own strip, and a row equal to the one above
// it (or to the first row, the top margin) points at that row's bytes
// instead of being encoded again: a linear symbol's rows repeat, so most of
// its file is one row, and a Data Matrix module row is stored once.
#pragma once

#include <cstdint>
#include <string>

#include "formats/png_writer.h"
#include "output/gray_raster.h"

class QImage;

namespace qm {

// PackBits of `size` bytes appended to `out`.
void AppendPackBits(const unsigned char* bytes, size_t size, std::string& out);

// The whole file. Returns an empty string, or why nothing could be made.
std::string EncodeTiffPackBits(const QImage& image, int32_t dpi, std::string& out);

// The same file from a grey raster (its grey spread to the three samples).
std::string EncodeTiffPackBits(const GrayRaster& raster, int32_t dpi, std::string& out);

// A 1-bit TIFF of the raster (white is zero, PackBits, the same strips and
// shared rows): a pixel darker than half intensity is black. A batch's
// 1-bit file of a symbol without text; the pixels are those of the Group 4
// file the single export makes.
std::string EncodeMonoTiffPackBits(const GrayRaster& raster, int32_t dpi, std::string& out);

// The 24-bit file in two colours: black becomes `foreground`, white
// `background`, a grey the mix of the two in its proportion.
std::string EncodeTiffPackBitsColour(const GrayRaster& raster, int32_t dpi, RgbColour foreground,
                                     RgbColour background, std::string& out);

}  // namespace qm
