// SPDX-License-Identifier: Apache-2.0
// The symbol as a label's artwork needs it: its colours and the check that
// a scanner can read them, its rotation by whole quarter turns, and the X
// dimension that fits a box in whole printer dots. The choices live in
// OutputSettings, so every output of the one engine (the files of every
// format, the batch, the library) follows them alike.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "formats/png_writer.h"
#include "formats/raster.h"
#include "output/active_symbol.h"

namespace qm {

// The least symbol contrast, as a reflectance difference, that the program
// draws: below it scanners fail on the best print.
constexpr double kMinimumSymbolContrast = 0.40;

RgbColour ColourOf(int32_t rrggbb);

// "#1a2b3c", for messages and the SVG writer.
std::string ColourText(int32_t rrggbb);

// The reflectance a scanner sees of an sRGB colour: its relative luminance
// Y, from 0 (black) to 1 (white).
double Reflectance(int32_t rrggbb);

// The foreground in RGB of CMYK percentages, as a screen shows them (the
// plain conversion without a colour profile).
int32_t RgbOfCmyk(const float (&cmyk)[4]);

// Whether the symbology is read as light modules on a dark ground too (the
// matrix symbols whose readers try both).
bool TakesInvertedSymbols(int codeType);

// Whether the settings draw black on white, as the program always did.
bool IsBlackOnWhite(const OutputSettings& output);

// Empty when the artwork can be drawn for the symbology `codeType`,
// otherwise why not in one line: a rotation other than a quarter turn,
// colours of too little contrast or dark bars on a darker ground, an
// inverted symbol of a symbology read only dark on light.
std::string ArtworkError(const OutputSettings& output, int codeType);

// Turns the raster clockwise by `degrees` (0, 90, 180, 270; anything else
// leaves it), pixel by pixel, margins with it.
void RotateRaster(GrayRaster& raster, int32_t degrees);

// The smallest X dimension the symbology's facts allow, in millimetres
// (0 when they state none).
double MinimumModuleMm(int codeType);

// The largest whole number of dots at output.dotsDpi for the X dimension
// whose finished artwork (margins, quiet zones and rotation included) is at
// most output.fitWidth micrometres wide. False, with why in `why`, when
// even the smallest the symbology allows (or one dot) does not fit.
bool FitModuleDots(const SymbolSettings& settings, const OutputSettings& output, int32_t margin,
                   int32_t& dots, std::string& why);

}  // namespace qm
