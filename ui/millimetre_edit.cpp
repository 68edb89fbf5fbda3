// SPDX-License-Identifier: Apache-2.0
#include "ui/millimetre_edit.h"

#include <cmath>
#include <limits>

namespace qm::ui {

namespace {

// 0.01 rounded to single precision (0.0099999998).
constexpr float kHundredth = 0.01f;

// The limits are checked before the cast because converting an out-of-range double to an integer
// is undefined; 400 mm as 16 bits becomes 40000 and is held at 32767.
template <typename T>
T TruncateInto(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (t >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(t);
}

}  // namespace

float HundredthsToMm(int32_t hundredths) { return static_cast<float>(hundredths) * kHundredth; }

int16_t MmToHundredths16(float mm) {
  // Widened before multiplying: in single precision 0.29 times 100 would round up to 29 before the
  // truncation.
  return TruncateInto<int16_t>(static_cast<double>(mm) * 100.0);
}

int32_t MmToHundredths32(float mm) {
  return TruncateInto<int32_t>(static_cast<double>(mm) * 100.0);
}

}  // namespace qm::ui
