// SPDX-License-Identifier: Apache-2.0
// A symbol rendered into a white grey raster with its margin: the one
// bitmap every raster output starts from (files, the clipboard, the
// preview, the library's images). No Qt: the window turns the raster into
// its own image type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/render_target.h"
#include "output/bitmap_limits.h"
#include "output/gray_raster.h"

namespace qm {

struct SymbolBitmap {
  GrayRaster raster;  // empty when there is nothing to use
  std::string error;  // why, in plain words, when the raster is empty
  int32_t marginPixels = 0;
  int32_t symbolWidth = 0;
  int32_t symbolHeight = 0;
  // The output settings it was drawn with; the raster is already turned by
  // their rotation, and its colours are the encoders' to apply.
  OutputSettings artwork;
  bool ok() const { return raster.width > 0 && raster.height > 0; }
};

// Draws one symbol on the target it is given (surface, origin and dpi set)
// and returns the renderer's 1 or 0.
using SymbolPainter = std::function<int(RenderTarget&)>;

// Renders the active symbol at `resolution` dpi with the window's margin:
// a measuring pass, then the symbol on a white raster of MeasureBitmap's
// extent (the margin, widened to the quiet zone the render asked for, on
// every side). Refuses a resolution of 0 or below, a renderer that drew
// nothing and a bitmap over the limits, before allocating it.
SymbolBitmap RenderSymbolBitmap(int32_t resolution);

// The active symbol with a margin of the caller's (the preview draws it
// without one, at its own origin); otherwise as above.
SymbolBitmap RenderActiveBitmap(int32_t resolution, int32_t margin);

// The same for any symbol, on a target of the call's own, with `margin` in
// tenths of a millimetre: nothing process-wide is read or written, so
// workers may call it in parallel (with painters that keep to their own
// records, such as RenderSymbol's). When nothing is drawn, `refusal` (if
// given) receives the renderer's reason and `error` stays empty for the
// caller to name the symbology.
SymbolBitmap RenderSymbolBitmap(int32_t resolution, int32_t margin, const SymbolPainter& paint,
                                RefusalReason* refusal = nullptr);

}  // namespace qm
