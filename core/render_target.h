// SPDX-License-Identifier: Apache-2.0
// The drawing surface handed to every renderer, with origin and extent.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/refusal.h"
#include "core/settings.h"
#include "core/surface.h"

namespace qm {

// White space around a drawn symbol, in device units, one figure a side.
struct SideMargins {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

// What a two-dimensional renderer chose, for the status line, the verbose
// output and the library: zero (eccLevel -1) when it reports nothing.
struct SymbolReport {
  int32_t rows = 0;           // Data Matrix modules; PDF417 rows
  int32_t columns = 0;        // Data Matrix modules; PDF417 data columns
  int32_t eccLevel = -1;      // PDF417's error-correction level
  int32_t dataCodewords = 0;  // codewords the data took, before padding
  int32_t capacity = 0;       // data codewords the symbol holds
};

struct RenderTarget {
  Surface* graphics = nullptr;  // owned by the output that set it
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t width = 0;   // result: extent of the drawn symbol
  int32_t height = 0;  // result, text included
  int32_t margin = 0;  // tenths of a millimetre, for the bitmap outputs
  // The resolution every renderer converts millimetres and points with.
  // Each render sets it (ScopedRender fills it and renderDpi together).
  int32_t dpi = 0;
  // Set by a renderer that returns 0; left alone when it draws.
  RefusalReason refusal;

  // How the output wants the symbol drawn (RenderSymbol fills them from the
  // output settings; all off draws what the program always drew).
  bool quietZones = false;      // report the symbology's quiet zone in `quiet`
  bool snapToDots = false;      // modules and wide elements whole device units
  float barWidthReduction = 0;  // micrometres taken off every bar, given to the spaces
  // Result: the quiet zone the drawn symbol asks for (zero unless
  // quietZones); the outputs widen their margins to it.
  SideMargins quiet;
  // Result: the size and codewords of the drawn symbol (reset by the
  // renderers that fill it).
  SymbolReport report;
  // Result: what the encoder chose, in words ("16 x 16 modules, 10 of 12
  // data codewords"), for --verbose and the library; RenderSymbol fills it
  // from the report or from what the newer renderers tell it, empty when a
  // type chooses nothing.
  std::string choice;
  // The output settings the symbol was drawn with (RenderSymbol copies
  // them), for the outputs' artwork: margins, rotation and colours. The X
  // dimension of moduleDots is read by ModulePixels.
  OutputSettings output;
};

// Records why nothing was drawn and returns the renderers' 0.
inline int Refuse(RenderTarget& target, Refusal kind, std::string detail = {}) {
  target.refusal = RefusalReason{kind, std::move(detail)};
  return 0;
}

// True, with the reason recorded, when the target has no surface to draw
// on (a caller that never set one); every renderer refuses it before it
// measures or draws anything.
inline bool RefusedForNoSurface(RenderTarget& target) {
  if (target.graphics != nullptr) return false;
  Refuse(target, Refusal::kNone, "there is no surface to draw on");
  return true;
}

// The one target of the program; outputs fill it before they render.
extern RenderTarget renderTarget;

}  // namespace qm
