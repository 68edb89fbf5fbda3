// SPDX-License-Identifier: Apache-2.0
// ITF-14: the fourteen digits of a GS1 trade item number (the last its
// check digit) as 2 of 5 Interleaved, framed by bearers and with quiet
// zones of ten modules inside the frame, so a carton print keeps them
// whatever the output adds.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/output_geometry.h"
#include "core/units.h"
#include "linear/bar_pen.h"
#include "linear/check_digit.h"
#include "linear/ean_tables.h"
#include "linear/encoders.h"

namespace qm {

int EncodeItf14(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                int32_t& symbolHeight, std::string& text) {
  if (!UsableLength(target, settings)) return 0;
  const int length = settings.dataLength;
  if ((length != 13 && length != 14) || !AllDigits(settings.data, length)) {
    return Refuse(target, Refusal::kInvalidData,
                  "ITF-14 takes 13 digits, or 14 ending in the GS1 check digit; " +
                      std::to_string(length) + " characters were given");
  }
  std::string digits(settings.data, 13);
  const char check = static_cast<char>('0' + EanCheckDigit(digits.data(), 13));
  // A typed check digit is the person's claim about the number: a wrong
  // one means a wrong number, so it is refused rather than replaced.
  if (length == 14) {
    if (std::optional<CheckDigitChange> wrong =
            WrongCheckDigit(std::string_view(settings.data, 14))) {
      return Refuse(target, Refusal::kInvalidData,
                    "the GS1 check digit of " + digits + " is " + std::string(1, wrong->drawn) +
                        ", not " + std::string(1, wrong->typed));
    }
  }
  digits += check;

  const float module = ModulePixels(target, settings.moduleWidth);
  const float barHeight = MmToPixels(settings.moduleHeight, target.dpi);
  if (!UsableSizes(target, module, barHeight) || !UsableRatio(target, settings.ratio)) return 0;
  const float ratio = EffectiveRatio(target, module, settings.ratio);
  const float wide = module * ratio;
  // 4.8 mm at the largest X dimension of 1.016 mm, scaled with the module.
  float bearer = module * (4.8f / 1.016f);
  if (target.snapToDots) bearer = std::max(1.0f, std::round(bearer));
  const float side = settings.bearerBarsOnly != 0 ? 0.0f : bearer;
  const float quiet = 10.0f * module;
  // Start (four narrow), seven pairs of two wide and three narrow bars and
  // spaces each, stop (wide, narrow, narrow).
  auto widthAt = [&](float r) {
    const float bars = 7.0f * (4.0f * r * module + 6.0f * module) + r * module + 6.0f * module;
    return Truncated(2.0f * side + 2.0f * quiet + bars);
  };
  std::optional<int32_t> width = widthAt(ratio);
  std::optional<int32_t> height = Truncated(barHeight + 2.0f * bearer);
  if (!UsableExtent(target, width, height, ratio, height && widthAt(3.0f))) return 0;

  const float left = static_cast<float>(target.originX);
  const float top = static_cast<float>(target.originY);
  // The frame ends at the reported extent; the right quiet zone loses at
  // most the fraction of a unit that truncation takes.
  const float span = static_cast<float>(*width);
  BarPen frame(target, left, top);
  frame.Band(0, 0, span, bearer);
  frame.Band(0, bearer + barHeight, span, bearer);
  if (side > 0) {
    frame.Band(0, bearer, side, barHeight);
    frame.Band(span - side, bearer, side, barHeight);
  }
  BarPen pen(target, left + side + quiet, top + bearer);
  DrawInterleavedPairs(pen, digits, module, wide, barHeight);

  symbolWidth = *width;
  symbolHeight = *height;
  if (settings.showChecksum == 0) digits.pop_back();
  text = std::move(digits);
  return 1;
}

}  // namespace qm
