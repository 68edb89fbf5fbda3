// SPDX-License-Identifier: Apache-2.0
// The refusals the linear encoders share, worded once.
#include <cmath>
#include <cstdio>

#include "core/output_geometry.h"
#include "core/settings.h"
#include "core/symbology.h"
#include "linear/encoders.h"

namespace qm {

namespace {

// Checks a linear symbol's input and computed sizes, and words the refusal when one fails. Each
// check returns true to go on, or records the reason in the target through Refuse and returns
// false, on which the encoder returns 0. The 2 of 5 encoders call them as the values arise:
// length, pixel sizes, ratio, then extent, all before the first bar.
std::string Label(const LinearSettings& settings) {
  const Symbology* row = FindSymbology(settings.codeType);
  return row != nullptr ? std::string(row->label) : std::string("The symbology");
}

std::string Number(float value) {
  char buffer[32];
  // %g drops trailing zeros, so 2.50 reads 2.5; its six significant digits fit the buffer even
  // with an exponent.
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

}  // namespace

bool UsableLength(RenderTarget& target, const LinearSettings& settings) {
  const int32_t length = settings.dataLength;
  if (length <= 0) return Refuse(target, Refusal::kNoData) != 0;
  // A length equal to the array size is refused too, so the longest data leaves one byte free.
  if (length >= static_cast<int32_t>(sizeof settings.data)) {
    return Refuse(target, Refusal::kInputLimit,
                  Label(settings) + " takes at most " + std::to_string(sizeof settings.data - 1) +
                      " characters") != 0;
  }
  return true;
}

bool UsableSizes(RenderTarget& target, float module, float barHeight) {
  if (module > 0 && barHeight > 0) {
    // The narrowest bar is one module: the reduction must leave some of it.
    if (BarReductionPixels(target) < module) return true;
    return Refuse(target, Refusal::kModuleSize,
                  "a bar width reduction of " + Number(target.barWidthReduction) +
                      " micrometres leaves nothing of a " + Number(module) + "-pixel bar at " +
                      std::to_string(target.dpi) + " dpi") != 0;
  }
  // The resolution is blamed before either size.
  if (target.dpi <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the resolution must be at least 1 dpi") != 0;
  }
  return Refuse(target, Refusal::kModuleSize,
                module > 0 ? "the bar height must be above 0 mm"
                           : "the module width must be above 0 mm") != 0;
}

bool UsableRatio(RenderTarget& target, float ratio) {
  // At exactly 1, wide and narrow bars would be equal; NaN fails the comparison too.
  if (ratio > 1.0f) return true;
  return Refuse(target, Refusal::kRatio,
                "the wide-to-narrow ratio must be above 1, not " + Number(ratio)) != 0;
}

bool UsableExtent(RenderTarget& target, std::optional<int32_t> width, std::optional<int32_t> height,
                  float ratio, bool ratioIsCause) {
  if (!width || !height) {
    // The 2 of 5 encoders set this when the height fits and the width would fit at ratio 3.
    if (ratioIsCause) {
      return Refuse(target, Refusal::kExtentTooLarge,
                    "the ratio of " + Number(ratio) +
                        " makes the symbol larger than 32-bit extents") != 0;
    }
    return Refuse(target, Refusal::kExtentTooLarge) != 0;
  }
  // A bar height of 0.4 pixels passes UsableSizes but truncates to 0 here.
  if (*width <= 0 || *height <= 0) return Refuse(target, Refusal::kExtentTooSmall) != 0;
  return true;
}

}  // namespace qm
