// SPDX-License-Identifier: Apache-2.0
// Millimetres and points into device units, in single precision.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace qm {

// 1/2540 and 1/72 rounded to single precision; the figures every renderer
// produces depend on these exact constants.
constexpr float kPerHundredthInch = 0.0003937008f;
constexpr float kPerPoint = 0.013888889f;

// Hundredths of a millimetre to pixels at `dpi` (a render target's).
float MmToPixels(int32_t hundredths, int32_t dpi);

// Points to the em size handed to a font at `dpi` (unit: points on the
// surface).
float PointsToEm(int32_t points, int32_t dpi);

// Whether a device-unit value can be held by the int32 extents (NaN cannot).
inline bool FitsInt32(double value) { return value > -2147483648.0 && value < 2147483648.0; }

// Whether a non-negative extent still fits an int32 once `origin` is added
// to its truncation (NaN and infinity do not).
inline bool FitsExtent(int64_t origin, float extent) {
  constexpr float kLimit = 2147483648.0f;
  return std::isfinite(extent) && extent >= 0 && extent < kLimit &&
         origin + static_cast<int64_t>(extent) <= std::numeric_limits<int32_t>::max();
}

// Truncation toward zero of an extent, or nothing when the value has no
// int32 (absurd module widths, ratios or resolutions).
inline std::optional<int32_t> Truncated(float value) {
  if (!FitsInt32(value)) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace qm
