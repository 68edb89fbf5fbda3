// The one dispatch from an output to the renderer of the active page.
#pragma once

#include "core/render_target.h"

namespace qm {

// codeType 13 draws PDF417, 14 Data Matrix, anything else a linear symbol.
// Returns the renderer's 1 (drawn) or 0 (nothing drawn).
int RenderActiveSymbol(RenderTarget& target);

// The name of the active symbology, for messages.
const char* ActiveSymbologyName();

}  // namespace qm
