// SPDX-License-Identifier: Apache-2.0
#include "output/symbol_bitmap.h"

#include <new>

#include "core/render_target.h"
#include "core/scoped_render.h"
#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/artwork.h"

namespace qm {

// Renders a symbol, with its margin, into a grey raster ready for the encoders. The two overloads
// for the active symbol end in the general one, which measures, draws, turns and reports the
// outcome. Their painter draws through the process-wide renderTarget and copies the results into
// the call's own target, so only the general overload is free of shared state. A failure comes
// back as an empty raster, with the reason in the error or, for a refusal, in the renderer's
// reason.
SymbolBitmap RenderSymbolBitmap(int32_t resolution) {
  return RenderActiveBitmap(resolution, renderTarget.margin);
}

SymbolBitmap RenderActiveBitmap(int32_t resolution, int32_t margin) {
  SymbolBitmap result = RenderSymbolBitmap(resolution, margin, [](RenderTarget& target) {
    // The outputs share the one target: its extent stays behind for the
    // next output, and the resolution as the window's, as the window
    // expects.
    ScopedRender render(*target.graphics, target.dpi, target.originX, target.originY,
                        ScopedRender::Resolution::kKeep);
    // Drawing leaves its results in renderTarget, while the caller was given `target`, so extent,
    // refusal, quiet zone and output have to be copied across afterwards.
    int drawn = RenderActiveSymbol(render.Target());
    target.width = renderTarget.width;
    target.height = renderTarget.height;
    target.refusal = renderTarget.refusal;
    target.quiet = renderTarget.quiet;
    target.output = renderTarget.output;
    return drawn;
  });
  // No refusal pointer was passed, so a refusal shows up as an empty raster with an empty error.
  // Errors already worded, such as a resolution of 0, are kept.
  if (!result.ok() && result.error.empty()) {
    result.error = std::string("There is no ") + ActiveSymbologyName() +
                   " symbol to output: " + ActiveRefusalMessage(renderTarget, resolution) + ".";
  }
  return result;
}

SymbolBitmap RenderSymbolBitmap(int32_t resolution, int32_t margin, const SymbolPainter& paint,
                                RefusalReason* refusal) {
  SymbolBitmap result;
  if (resolution <= 0) {
    result.error = "The resolution must be at least 1 dpi.";
    return result;
  }
  RefusalReason reason;
  std::string error;
  RasterOutcome outcome;
  try {
    outcome = RenderSymbolRaster(resolution, margin, paint, result.raster, reason, error,
                                 RasterText::kDraw, &result.artwork);
    // The finished raster turned by whole pixels: nothing is drawn again.
    if (outcome == RasterOutcome::kDrawn) RotateRaster(result.raster, result.artwork.rotation);
  } catch (const std::bad_alloc&) {
    // Drawing or turning may have stopped half way; an empty raster makes ok() false.
    result.raster = GrayRaster{};
    result.error = "There is not enough memory for the image.";
    return result;
  }
  switch (outcome) {
    case RasterOutcome::kDrawn:
      // Read after the turn, so the figures fit the raster as returned: 120 pixels wide with side
      // margins of 10 gives a symbol width of 100.
      result.marginPixels = result.raster.margins.left;
      result.symbolWidth =
          result.raster.width - result.raster.margins.left - result.raster.margins.right;
      result.symbolHeight =
          result.raster.height - result.raster.margins.top - result.raster.margins.bottom;
      return result;
    case RasterOutcome::kRefused:
      if (refusal != nullptr) *refusal = reason;
      break;
    case RasterOutcome::kTooLarge:
    case RasterOutcome::kHasText:  // not with the text drawn
      result.error = error;
      break;
  }
  result.raster = GrayRaster{};
  return result;
}

}  // namespace qm
