// SPDX-License-Identifier: Apache-2.0
// Draws a PDF417 symbol from Pdf417Settings.
#pragma once

#include "core/render_target.h"
#include "core/settings.h"

namespace qm {

// Returns 1 when a symbol was drawn, 0 when nothing was (the target's width
// and height keep their previous values).
int RenderPdf417(RenderTarget& target, const Pdf417Settings& settings);

}  // namespace qm
