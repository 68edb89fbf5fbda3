// SPDX-License-Identifier: Apache-2.0
// Draws an Aztec Code symbol or an Aztec rune from AztecSettings.
#pragma once

#include <optional>
#include <string>

#include "aztec/aztec_settings.h"
#include "core/render_target.h"

namespace qm {

// Both return 1 when a symbol was drawn, 0 when nothing was (the target's
// width and height keep their previous values and its refusal says why),
// as RenderQrCode does: the top left module at the origin; width and
// height the symbol's, plus one module and the text below when it is shown.
// Aztec Code needs no quiet zone (its finder is at the centre), so none
// is reported.
int RenderAztec(RenderTarget& target, const AztecSettings& settings);
// The rune of the number typed as data (0 to 255), 11 x 11 modules.
int RenderAztecRunes(RenderTarget& target, const AztecSettings& settings);

// The size RenderAztec (or, with `rune`, RenderAztecRunes) chooses for the
// settings, for a status line: nothing when it would refuse them.
struct AztecChosenSize {
  bool compact = true;
  int layers = 0;  // 0 for a rune
  int modules = 0;
  int dataCodewords = 0;
  int checkCodewords = 0;
  std::string text;  // "compact, 2 layers, 19 x 19 modules", "rune, 11 x 11 modules"
};
std::optional<AztecChosenSize> AztecSizeOf(const AztecSettings& settings, bool rune = false);

}  // namespace qm
