// SPDX-License-Identifier: Apache-2.0
// The underlined letters of the dialogs: Alt and the letter moves to a
// control or presses a button. The letters are chosen so that on every page
// no two controls of the window share one (the main dialog's letters count
// on every page).
#pragma once

#include "ui/dialog_layout.h"

namespace qm::ui {

// Marks the letters of the template's labels, buttons and check boxes; a
// label hands its letter on to the control it names.
void ApplyMnemonics(const DialogTemplate& tmpl, const DialogControls& controls);

}  // namespace qm::ui
