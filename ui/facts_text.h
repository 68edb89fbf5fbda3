// SPDX-License-Identifier: Apache-2.0
// The short description of each symbology shown under the preview.
#pragma once

#include <QString>
#include <cstdint>

namespace qm::ui {

// The facts text of a codeType in the symbology table; empty for any other value.
QString FactsText(int16_t codeType);

}  // namespace qm::ui
