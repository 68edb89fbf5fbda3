// SPDX-License-Identifier: Apache-2.0
// What the encoders choose for the active two-dimensional symbol: the QR
// Code version and the level really used (Raise level may lift it above the
// one shown on the page), the Data Matrix size. The status line tells it.
#pragma once

#include <QString>

namespace qm::ui {

// "version 3-Q (level raised from M)", "18 × 18 modules", or empty for
// the other symbologies and for data the encoder refuses.
QString ChosenSymbolSize();

}  // namespace qm::ui
