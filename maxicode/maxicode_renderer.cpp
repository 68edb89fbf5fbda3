// SPDX-License-Identifier: Apache-2.0
#include "maxicode/maxicode_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/escapes.h"
#include "core/output_geometry.h"
#include "core/settings.h"
#include "core/units.h"
#include "maxicode/encoder.h"

namespace qm {

namespace {

// More bytes than any mode could hold even as digits (138): refused before
// encoding, so the encoder's work stays bounded.
constexpr size_t kMaxBytes = 1000;

constexpr float kSqrt3 = 1.7320508f;

Refusal RefusalOf(MaxiFailure failure) {
  switch (failure) {
    case MaxiFailure::kNoData:
      return Refusal::kNoData;
    case MaxiFailure::kTooMuchData:
      return Refusal::kTooMuchData;
    default:
      return Refusal::kInvalidData;
  }
}

// One hexagon, points up and down, `w` across its flats, centred on (cx,
// cy): the band between its side corners as one rectangle and each point
// as `slices` rectangles, each as wide as the hexagon half way up it.
void FillHexagon(Surface& s, float cx, float cy, float w, int slices) {
  const float h = w / kSqrt3;  // half the height, centre to point
  s.FillRectangle(cx - w / 2, cy - h / 2, w, h);
  const float step = h / 2 / static_cast<float>(slices);
  for (int k = 0; k < slices; ++k) {
    const float near = h / 2 + static_cast<float>(k) * step;
    const float half = w / 2 * (h - (near + step / 2)) / (h / 2);
    s.FillRectangle(cx - half, cy - near - step, 2 * half, step);
    s.FillRectangle(cx - half, cy + near, 2 * half, step);
  }
}

// The bull's-eye: six bands of equal width from the centre, light, dark,
// light, dark, light, dark, the last ending one band short of the nearest
// module (4.5 pitches from the centre, by the module layout), so its
// outer radius is 4.5 x 6 / 7 = 3.86 pitches. Drawn in horizontal slices
// about one device unit high (at most 256 of them), each as wide as the
// rings at its middle.
void FillBullseye(Surface& s, float cx, float cy, float w) {
  const float band = w * 4.5f / 7.0f;
  const float outer = 6 * band;
  const int slices = std::clamp(static_cast<int>(std::ceil(2 * outer)), 12, 256);
  const float step = 2 * outer / static_cast<float>(slices);
  for (int k = 0; k < slices; ++k) {
    const float top = -outer + static_cast<float>(k) * step;
    const float t = top + step / 2;
    for (int ring = 0; ring < 3; ++ring) {
      const float in = band * static_cast<float>(2 * ring + 1);
      const float out = in + band;
      if (std::fabs(t) >= out) continue;
      const float xo = std::sqrt(out * out - t * t);
      if (std::fabs(t) < in) {
        const float xi = std::sqrt(in * in - t * t);
        s.FillRectangle(cx - xo, cy + top, xo - xi, step);
        s.FillRectangle(cx + xi, cy + top, xo - xi, step);
      } else {
        s.FillRectangle(cx - xo, cy + top, 2 * xo, step);
      }
    }
  }
}

}  // namespace

int RenderMaxiCode(RenderTarget& target, const MaxiCodeSettings& settings, MaxiCodeReport* report) {
  target.refusal = {};
  if (settings.data.empty() && settings.postalCode.empty()) {
    return Refuse(target, Refusal::kNoData);
  }
  if (RefusedForNoSurface(target)) return 0;
  if (settings.moduleSize <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the module size must be above 0 mm");
  }
  const auto expanded = ExpandByteEscapes(settings.data, kMaxBytes);
  if (!expanded) {
    return Refuse(target, Refusal::kTooMuchData,
                  "MaxiCode holds at most 93 codewords; the data passes " +
                      std::to_string(kMaxBytes) + " bytes");
  }
  const MaxiCodeEncodeResult encoded = EncodeMaxiCode(expanded->bytes, settings);
  if (!encoded.symbol) return Refuse(target, RefusalOf(encoded.failure), encoded.detail);
  const MaxiCodeSymbol& symbol = *encoded.symbol;

  const float w = ModulePixels(target, settings.moduleSize);
  if (!(w > 0)) {
    return Refuse(target, Refusal::kModuleSize, "the resolution must be at least 1 dpi");
  }
  const float rowPitch = w * kSqrt3 / 2;
  const float hexHeight = 2 * w / kSqrt3;
  const float widthF = static_cast<float>(kMaxiColumns) * w;
  const float heightF = static_cast<float>(kMaxiRows - 1) * rowPitch + hexHeight;
  if (!FitsExtent(target.originX, widthF) || !FitsExtent(target.originY, heightF)) {
    return Refuse(target, Refusal::kExtentTooLarge);
  }
  const auto width = static_cast<int32_t>(widthF);
  const auto height = static_cast<int32_t>(heightF);
  if (width == 0 || height == 0) return Refuse(target, Refusal::kExtentTooSmall);

  // Each point of a hexagon in one to four slices: a device unit each up to
  // about 11 units a module (300 dpi at the nominal size), four taller ones
  // beyond, which already give a reader the shape.
  const int slices = std::clamp(static_cast<int>(hexHeight / 4), 1, 4);
  const auto x0 = static_cast<float>(target.originX);
  const auto y0 = static_cast<float>(target.originY);
  Surface& s = *target.graphics;
  for (int row = 0; row < kMaxiRows; ++row) {
    const float cy = y0 + static_cast<float>(row) * rowPitch + hexHeight / 2;
    const float shift = (row % 2 == 1) ? w / 2 : 0;
    for (int col = 0; col < kMaxiColumns; ++col) {
      if (!symbol.Dark(row, col)) continue;
      FillHexagon(s, x0 + shift + (static_cast<float>(col) + 0.5f) * w, cy, w, slices);
    }
  }
  // The finder's centre: the middle of the area the layout leaves free,
  // 14.5 pitches from the left on row 16.
  FillBullseye(s, x0 + 14.5f * w, y0 + 16 * rowPitch + hexHeight / 2, w);

  target.width = width;
  target.height = height;
  ReportQuietZone(target, kMaxiCode, w);
  if (report != nullptr) *report = {symbol.mode, symbol.messageCodewords, symbol.capacity};
  return 1;
}

}  // namespace qm
