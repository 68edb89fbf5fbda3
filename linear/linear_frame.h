// SPDX-License-Identifier: Apache-2.0
// The one entry point that draws any linear symbol with its text: the
// dispatch to the encoders of this folder by codeType.
#pragma once

#include "core/render_target.h"
#include "core/settings.h"

namespace qm {

// Returns 1 when a symbol was drawn, 0 when nothing was; on 0 the target's
// width and height keep their previous values.
int RenderLinear(RenderTarget& target, const LinearSettings& settings);

}  // namespace qm
