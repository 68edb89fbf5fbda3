// SPDX-License-Identifier: Apache-2.0
// The bitmap formats beside the 24-bit TIFF: PNG with its resolution, and
// 1-bit images for label printers (TIFF with CCITT Group 4, and PNG).
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

namespace qm {

// The image as 1 bit per pixel: a pixel darker than half intensity is
// black, anything else white, with no dithering, so anti-aliased text edges
// neither speckle nor blur.
QImage ThresholdedMono(const QImage& image);

// A PNG of the image whose pHYs chunk carries `dpi`, in 24-bit RGB or, with
// bits 1, thresholded to one bit per pixel. Returns an empty string, or why
// nothing was made.
std::string EncodePng(const QImage& image, int32_t dpi, int bits, std::string& bytes);

// A little-endian TIFF of the thresholded image: 1 bit per sample, white is
// zero, CCITT Group 4, XResolution and YResolution dpi/1 in inches.
std::string EncodeMonoTiff(const QImage& image, int32_t dpi, std::string& bytes);

}  // namespace qm
