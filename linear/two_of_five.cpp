// SPDX-License-Identifier: Apache-2.0
// 2 of 5 Interleaved and 2 of 5 Industrial: digits only, one digit table,
// an optional modulo-10 check digit. Interleaved carries the first digit of
// each pair in its bars and the second in its spaces; Industrial draws every
// element as a bar followed by a narrow space.
#include <cmath>
#include <optional>

#include "core/output_geometry.h"
#include "core/units.h"
#include "linear/bar_pen.h"
#include "linear/ean_tables.h"
#include "linear/encoders.h"

namespace qm {

namespace {

// Five elements per digit; W wide, N narrow.
constexpr const char* kDigitPatterns[10] = {
    "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",  // 0-4
    "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN",  // 5-9
};

// Bars only; each is followed by a narrow space.
constexpr const char* kInterleavedStart = "NN";
constexpr const char* kInterleavedStop = "WN";
constexpr const char* kIndustrialStart = "WWN";
constexpr const char* kIndustrialStop = "WNW";

// The data, when it is a digit string the field can hold; otherwise the
// reason is in the target.
std::optional<std::string> Digits(RenderTarget& target, const LinearSettings& settings) {
  const int length = settings.dataLength;
  if (!UsableLength(target, settings)) return std::nullopt;
  if (!AllDigits(settings.data, length)) {
    Refuse(target, Refusal::kInvalidData);
    return std::nullopt;
  }
  return std::string(settings.data, static_cast<size_t>(length));
}

// The wide and narrow elements of both symbologies on the bar pen.
struct Pen {
  BarPen bars;
  float barHeight;
  float narrow;
  float wide;

  float Width(char element) const { return element == 'W' ? wide : narrow; }
  void Bar(float width) { bars.Bar(width, barHeight); }
  void Space(float width) { bars.Advance(width); }
  // Every element of the pattern as a bar followed by a narrow space.
  void Bars(const char* pattern) {
    for (const char* e = pattern; *e != '\0'; ++e) {
      Bar(Width(*e));
      Space(narrow);
    }
  }
};

}  // namespace

void DrawInterleavedPairs(BarPen& bars, const std::string& digits, float narrow, float wide,
                          float barHeight) {
  auto width = [&](char element) { return element == 'W' ? wide : narrow; };
  auto barsOnly = [&](const char* pattern) {
    for (const char* e = pattern; *e != '\0'; ++e) {
      bars.Bar(width(*e), barHeight);
      bars.Advance(narrow);
    }
  };
  barsOnly(kInterleavedStart);
  for (size_t p = 0; p + 1 < digits.size(); p += 2) {
    const char* inBars = kDigitPatterns[digits[p] - '0'];
    const char* inSpaces = kDigitPatterns[digits[p + 1] - '0'];
    for (int i = 0; i < 5; ++i) {
      bars.Bar(width(inBars[i]), barHeight);
      bars.Advance(width(inSpaces[i]));
    }
  }
  barsOnly(kInterleavedStop);
}

int EncodeInterleaved25(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                        int32_t& symbolHeight, std::string& text) {
  std::optional<std::string> data = Digits(target, settings);
  if (!data) return 0;

  const bool checksum = settings.checksum != 0;
  std::string digits = *data;
  if (checksum)
    digits += static_cast<char>('0' + EanCheckDigit(data->data(), static_cast<int>(data->size())));
  // Pairs need an even count; a leading zero changes neither the value nor
  // the check digit.
  if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
  const int pairs = static_cast<int>(digits.size() / 2);

  const float module = ModulePixels(target, settings.moduleWidth);
  const float barHeight = MmToPixels(settings.moduleHeight, target.dpi);
  if (!UsableSizes(target, module, barHeight) || !UsableRatio(target, settings.ratio)) return 0;
  const float ratio = EffectiveRatio(target, module, settings.ratio);
  auto widthAt = [&](float r) -> std::optional<int32_t> {
    std::optional<int32_t> h = Truncated(
        (4.0f * r * module + 6.0f * module) * static_cast<float>(pairs) + (r + 6.0f) * module);
    if (!h) return std::nullopt;
    return Truncated(module * r + static_cast<float>(*h));
  };
  // Bearer bars above and below, as ITF-14 prints them: 4.8 mm at its
  // X dimension of 1.016 mm, scaled with the module (about 4.7 modules,
  // well above the least of twice the narrow bar).
  float bearer = 0;
  if (settings.bearerBars != 0) {
    bearer = module * (4.8f / 1.016f);
    if (target.snapToDots) bearer = std::round(bearer);
  }
  std::optional<int32_t> width = widthAt(ratio);
  std::optional<int32_t> height = Truncated(barHeight + 2.0f * bearer);
  if (!UsableExtent(target, width, height, ratio, height && widthAt(3.0f))) return 0;

  const float left = static_cast<float>(target.originX);
  const float top = static_cast<float>(target.originY);
  Pen pen{BarPen(target, left, top + bearer), barHeight, module, module * ratio};
  if (bearer > 0) {
    // Across the quiet zones too, when the output leaves them.
    const SideMargins zone =
        target.quietZones ? QuietZoneFor(kInterleaved25, module, target.dpi) : SideMargins{};
    const float span = zone.left + static_cast<float>(*width) + zone.right;
    pen.bars.Band(-zone.left, -bearer, span, bearer);
    pen.bars.Band(-zone.left, barHeight, span, bearer);
  }
  DrawInterleavedPairs(pen.bars, digits, pen.narrow, pen.wide, barHeight);

  symbolWidth = *width;
  symbolHeight = *height;
  if (checksum && settings.showChecksum == 0) digits.pop_back();
  text = std::move(digits);
  return 1;
}

int EncodeIndustrial25(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                       int32_t& symbolHeight, std::string& text) {
  std::optional<std::string> data = Digits(target, settings);
  if (!data) return 0;

  const bool checksum = settings.checksum != 0;
  std::string digits = *data;
  if (checksum)
    digits += static_cast<char>('0' + EanCheckDigit(data->data(), static_cast<int>(data->size())));
  const int k = static_cast<int>(digits.size());

  const float module = ModulePixels(target, settings.moduleWidth);
  const float barHeight = MmToPixels(settings.moduleHeight, target.dpi);
  if (!UsableSizes(target, module, barHeight) || !UsableRatio(target, settings.ratio)) return 0;
  const float ratio = EffectiveRatio(target, module, settings.ratio);
  auto widthAt = [&](float r) -> std::optional<int32_t> {
    std::optional<int32_t> a = Truncated(static_cast<float>(5 * k + 6) * module);
    std::optional<int32_t> b = Truncated(
        (2.0f * module * r + 3.0f * module) * static_cast<float>(k) + (4.0f * r + 2.0f) * module);
    if (!a || !b) return std::nullopt;
    return Truncated(module * r + static_cast<float>(*a) + static_cast<float>(*b));
  };
  std::optional<int32_t> width = widthAt(ratio);
  std::optional<int32_t> height = Truncated(barHeight);
  if (!UsableExtent(target, width, height, ratio, height && widthAt(3.0f))) return 0;

  Pen pen{BarPen(target, static_cast<float>(target.originX), static_cast<float>(target.originY)),
          barHeight, module, module * ratio};
  pen.Bars(kIndustrialStart);
  for (char d : digits) pen.Bars(kDigitPatterns[d - '0']);
  pen.Bars(kIndustrialStop);

  symbolWidth = *width;
  symbolHeight = *height;
  if (checksum && settings.showChecksum == 0) digits.pop_back();
  text = std::move(digits);
  return 1;
}

}  // namespace qm
