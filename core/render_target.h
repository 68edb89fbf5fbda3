// The drawing surface handed to every renderer, with origin and extent.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/refusal.h"
#include "core/surface.h"

namespace qm {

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
};

// Records why nothing was drawn and returns the renderers' 0.
inline int Refuse(RenderTarget& target, Refusal kind, std::string detail = {}) {
  target.refusal = RefusalReason{kind, std::move(detail)};
  return 0;
}

// The one target of the program; outputs fill it before they render.
extern RenderTarget renderTarget;

}  // namespace qm
