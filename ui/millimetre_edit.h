// SPDX-License-Identifier: Apache-2.0
// Lengths the pages show in millimetres and store in hundredths.
#pragma once

#include <cstdint>

namespace qm::ui {

// What an edit shows for a stored length: hundredths times 0.01, both in
// single precision.
float HundredthsToMm(int32_t hundredths);

// A length typed in millimetres (held in single precision) as hundredths:
// the hundredfold formed exactly and truncated toward zero, so 0.33 gives
// 33 but 0.29 gives 28. A value beyond the field is held at its ends, and
// one that is not a number gives 0.
int16_t MmToHundredths16(float mm);
int32_t MmToHundredths32(float mm);

}  // namespace qm::ui
