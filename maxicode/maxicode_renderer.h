// SPDX-License-Identifier: Apache-2.0
// Draws a MaxiCode symbol from MaxiCodeSettings.
#pragma once

#include "core/render_target.h"
#include "maxicode/maxicode_settings.h"

namespace qm {

// What a drawn symbol used, for the status line and --verbose.
struct MaxiCodeReport {
  int mode = 0;              // 2 to 6
  int messageCodewords = 0;  // codewords the data took
  int capacity = 0;          // codewords the mode holds
};

// Returns 1 when a symbol was drawn, 0 when nothing was (the target's
// width and height keep their previous values and its refusal says why).
// The symbol's top left corner lies at the origin; it is 30 module pitches
// wide and 32 row pitches plus one hexagon high (the row pitch is the
// module pitch x sqrt(3) / 2). The hexagons and the bull's-eye rings are
// drawn as stacks of horizontal rectangles (the surface fills only
// rectangles). No quiet zone is drawn (one module pitch a side); no text
// is drawn. `report`, when given, is filled for a drawn symbol.
int RenderMaxiCode(RenderTarget& target, const MaxiCodeSettings& settings,
                   MaxiCodeReport* report = nullptr);

}  // namespace qm
