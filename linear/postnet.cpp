// SPDX-License-Identifier: Apache-2.0
// Postnet: a ZIP code of 5, 9 or 11 digits and its check digit, five bars of
// two heights per digit, between two full frame bars.
#include <optional>

#include "core/output_geometry.h"
#include "core/units.h"
#include "linear/bar_pen.h"
#include "linear/encoders.h"

namespace qm {

namespace {

// Five bars per digit; F full, H half.
constexpr const char* kDigitBars[10] = {
    "FFHHH", "HHHFF", "HHFHF", "HHFFH", "HFHHF",  // 0-4
    "HFHFH", "HFFHH", "FHHHF", "FHHFH", "FHFHH",  // 5-9
};

}  // namespace

int EncodePostnet(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                  int32_t& symbolHeight, std::string& text) {
  const int length = settings.dataLength;
  if (length != 5 && length != 9 && length != 11) return Refuse(target, Refusal::kInvalidData);
  int sum = 0;
  for (int i = 0; i < length; ++i) {
    if (settings.data[i] < '0' || settings.data[i] > '9') {
      return Refuse(target, Refusal::kInvalidData, "Postnet takes digits only");
    }
    sum += settings.data[i] - '0';
  }
  const char check = static_cast<char>('0' + (10 - sum % 10) % 10);

  const float module = ModulePixels(target, settings.moduleWidth);
  const float halfHeight = MmToPixels(settings.moduleHeight, target.dpi);
  if (!UsableSizes(target, module, halfHeight)) return 0;
  const int n = length + 1;
  std::optional<int32_t> width = Truncated(10.0f * module * static_cast<float>(n) + 5.0f * module);
  std::optional<int32_t> half = Truncated(halfHeight);
  // Twice the half height must still be an int32.
  if (half && (*half > 1073741823 || *half < -1073741824)) half.reset();
  std::optional<int32_t> height;
  if (half) height = 2 * *half;
  if (!UsableExtent(target, width, height)) return 0;

  BarPen pen(target, static_cast<float>(target.originX), static_cast<float>(target.originY));
  // Full and half bars share their bottom edge.
  auto bar = [&](bool full) {
    if (full) {
      pen.Fill(module, 2.0f * halfHeight);
    } else {
      pen.Fill(module, halfHeight, halfHeight);
    }
    pen.Advance(2.0f * module);
  };
  auto digit = [&](char d) {
    for (const char* b = kDigitBars[d - '0']; *b != '\0'; ++b) bar(*b == 'F');
  };
  bar(true);
  for (int i = 0; i < length; ++i) digit(settings.data[i]);
  digit(check);
  bar(true);

  symbolWidth = *width;
  symbolHeight = *height;
  text.assign(settings.data, static_cast<size_t>(length));
  if (settings.checksum != 0 && settings.showChecksum != 0) text += check;
  return 1;
}

}  // namespace qm
