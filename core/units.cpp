// SPDX-License-Identifier: Apache-2.0
#include "core/units.h"

namespace qm {

float MmToPixels(int32_t hundredths, int32_t dpi) {
  // The product of two integers is exact in double precision; only the
  // final result is rounded to single precision.
  double product = static_cast<double>(hundredths) * static_cast<double>(dpi);
  return static_cast<float>(product * static_cast<double>(kPerHundredthInch));
}

float PointsToEm(int32_t points, int32_t dpi) {
  double product = static_cast<double>(points) * static_cast<double>(dpi);
  return static_cast<float>(product * static_cast<double>(kPerPoint));
}

}  // namespace qm
