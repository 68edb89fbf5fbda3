// SPDX-License-Identifier: Apache-2.0
// The output choices that change a symbol's geometry: whole printer dots,
// bar width reduction and the quiet zones each symbology asks for. Every
// renderer converts its module size through here, so the choices act the
// same way on every symbology.
#pragma once

#include <cstdint>
#include <string>

#include "core/render_target.h"

namespace qm {

// The X dimension in device units: hundredths of a millimetre at the
// target's resolution, or, with snapToDots, the nearest whole number of
// device units and never 0.
float ModulePixels(const RenderTarget& target, int32_t hundredths);

// The ratio a wide element really has: `ratio` as given, or, with
// snapToDots, the one of the nearest whole number of device units to
// ratio x module (at least one unit wider than the narrow element, so the
// two stay distinct).
float EffectiveRatio(const RenderTarget& target, float module, float ratio);

// The bar width reduction in device units (whole units with snapToDots).
float BarReductionPixels(const RenderTarget& target);

// The quiet zone the symbology `code` asks for around a symbol of X
// dimension `module` (device units) at `dpi`: the table's modules, or its
// millimetres where they are more.
SideMargins QuietZoneFor(int code, float module, int32_t dpi);

// Records the quiet zone in the target when the output asks for it.
void ReportQuietZone(RenderTarget& target, int code, float module);

// The X dimension whole dots make of `hundredths` of a millimetre at
// `dpi`, for people: "0.339 mm = 4 dots at 300 dpi" (empty at 0 dpi or below).
std::string WholeDotsText(int32_t hundredths, int32_t dpi);

// Whole device units of white an output leaves on each side.
struct PixelMargins {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// `margin` device units on every side, widened to the quiet zone that the
// render of `measured` asked for (rounded up to whole units).
PixelMargins OutputMargins(const RenderTarget& measured, int32_t margin);
// The same with a margin of its own on each side.
PixelMargins OutputMargins(const RenderTarget& measured, const PixelMargins& margins);

// The white of each side before the quiet zones, in device units at `dpi`:
// the output settings' own margin of a side, or else `margin` tenths of a
// millimetre.
PixelMargins SideMarginPixels(const OutputSettings& output, int32_t margin, int32_t dpi);

}  // namespace qm
