// SPDX-License-Identifier: Apache-2.0
// Draws a Data Matrix ECC 200 symbol from DataMatrixSettings.
#pragma once

#include "core/render_target.h"
#include "core/settings.h"

namespace qm {

// Returns 1 when a symbol was drawn, 0 when nothing was (the target's width
// and height keep their previous values).
int RenderDataMatrix(RenderTarget& target, const DataMatrixSettings& settings);

}  // namespace qm
