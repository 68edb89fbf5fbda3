// The one dispatch from an output to the renderer of the active page.
#pragma once

#include <cstdint>
#include <string>

#include "core/render_target.h"

namespace qm {

// Draws the symbology that linearSettings.codeType selects, by its family in
// the symbology table. Returns the renderer's 1 (drawn) or 0 (nothing drawn,
// the reason in target.refusal).
int RenderActiveSymbol(RenderTarget& target);

// The name of the active symbology, for messages ("EAN-8").
const char* ActiveSymbologyName();

// Why the last render of the active symbology into `target` drew nothing,
// in one line for a person (RefusalMessage at that resolution).
std::string ActiveRefusalMessage(const RenderTarget& target, int32_t dpi);

}  // namespace qm
