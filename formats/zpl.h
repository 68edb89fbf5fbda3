// SPDX-License-Identifier: Apache-2.0
// ZPL II labels for Zebra-language label printers: the frame of a label
// (^XA ... ^XZ with its width, length, home and darkness) and the symbol as
// a ^GFA graphic field compressed with the printers' own run-length code.
// No Qt, no printer: the bytes go to the printer as they are (lp -o raw).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/raster.h"

namespace qm {

// How a ZPL label draws its symbol.
enum class ZplMode : uint8_t {
  kAuto,     // the printer's own barcode command where there is one, else graphic
  kNative,   // the same: native is asked for, graphic where it cannot be
  kGraphic,  // always the engine's 1-bit raster as a ^GFA field
};

struct ZplLabelOptions {
  ZplMode mode = ZplMode::kAuto;
  double widthMm = 0;   // ^PW; 0: the symbol's width with its margin
  double lengthMm = 0;  // ^LL; 0: the symbol's height with its margin
  int32_t homeX = 0;    // ^LH, in dots
  int32_t homeY = 0;
  int darkness = -1;  // ~SD 0 to 30; -1 leaves the printer's setting
};

// The resolutions of the printers ZPL labels are made for.
bool IsZplResolution(int32_t dpi);

// One row of 1-bit data (bytesPerRow bytes, 1 for black) in the
// compressed hex of ^GFA: runs of a hex digit as the counts G to Y (1 to
// 19) and g to z (20 to 400), "," for a row that ends in zeros, "!" for one
// that ends in ones and ":" for a row equal to the one before.
// `previous` is the row before (nullptr for the first).
std::string CompressZplRow(const uint8_t* row, const uint8_t* previous, int32_t bytesPerRow);

// The raster as "^GFA,b,c,d,data" (no ^FO, no ^FS): a pixel below 128 is
// black, as the program's 1-bit TIFF and PNG have it.
std::string ZplGraphicField(const GrayRaster& raster);

// A whole label: ^XA, ~SD, ^PW, ^LL, ^LH, then `fields` (each with its
// own ^FO ... ^FS), then ^XZ. `widthDots` and `heightDots` are the
// symbol's extent with its margin, used where the options give no size.
std::string ZplLabel(const ZplLabelOptions& options, int32_t dpi, int32_t widthDots,
                     int32_t heightDots, std::string_view fields);

// Millimetres as whole dots at `dpi`, the nearest.
int32_t ZplDots(double mm, int32_t dpi);

}  // namespace qm
