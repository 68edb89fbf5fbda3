// SPDX-License-Identifier: Apache-2.0
// Draws a QR Code symbol from QrCodeSettings.
#pragma once

#include "core/render_target.h"
#include "core/settings.h"

namespace qm {

// Returns 1 when a symbol was drawn, 0 when nothing was (the target's width
// and height keep their previous values and its refusal says why). The
// symbol's top left module lies at the origin; width and height are the
// symbol's, plus one module and the text below it when the text is shown.
// No quiet zone is drawn (it is kQrQuietZoneModules wide).
int RenderQrCode(RenderTarget& target, const QrCodeSettings& settings);

}  // namespace qm
