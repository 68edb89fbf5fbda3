// SPDX-License-Identifier: Apache-2.0
// The line under the preview: how large the symbol comes out, and what the
// program changed in the data.
#pragma once

#include <QString>
#include <cstdint>

namespace qm::ui {

// The symbol's size in millimetres, the image's in pixels at the output
// resolution (its margin and quiet zones included, as the files have it),
// the QR Code version and level or the Data Matrix size chosen, a check
// digit the symbol replaced, and the scale when the preview is fitted
// (shownDpi against screenDpi). When nothing can be drawn, why.
QString SymbolStatus(int32_t outputDpi, bool fitted, int32_t shownDpi, int32_t screenDpi);

}  // namespace qm::ui
