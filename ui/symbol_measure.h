// SPDX-License-Identifier: Apache-2.0
// The active symbol measured without being output: whether it can be drawn,
// and its extent at a resolution. The save button asks before its dialog
// opens, and the status line under the preview tells the size.
#pragma once

#include <cstdint>
#include <string>

#include "core/refusal.h"
#include "core/render_target.h"

namespace qm::ui {

struct SymbolExtent {
  bool drawn = false;
  int32_t width = 0;  // pixels at the resolution measured, margin not included
  int32_t height = 0;
  RefusalReason refusal;  // why, when nothing was drawn
  int32_t dpi = 0;        // the resolution measured at
  // The quiet zone the symbol asks for when the output leaves it (whole
  // pixels; zero while quiet zones are off).
  int32_t quietLeft = 0;
  int32_t quietTop = 0;
  int32_t quietRight = 0;
  int32_t quietBottom = 0;
  // The same zone as the render reported it, for the bitmap measure.
  SideMargins quiet;
};

// One measuring pass of the active symbol at `dpi`, as the engine draws the
// preview and every bitmap (point-sized text at the bitmaps' own 96 dpi).
// renderDpi and the target's surface are left as they were.
SymbolExtent MeasureActiveSymbol(int32_t dpi);

// Why there is nothing to `what` ("save", "print", "draw"), in plain words,
// for a refusal of the active symbology: "There is no EAN-8 symbol to
// save: EAN-8 takes 7 or 8 digits."
std::string NothingToOutput(const SymbolExtent& extent, const char* what);

}  // namespace qm::ui
