// SPDX-License-Identifier: Apache-2.0
#include "core/output_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/symbology.h"
#include "core/units.h"

namespace qm {

namespace {

float WholeUnits(float value) { return std::max(1.0f, std::round(value)); }

// A quiet zone as whole device units; none that no image could hold
// anyway is kept beyond 2^30, so sums of them stay in 64 bits easily.
// number x numerator / denominator, rounded half away from zero, in 64
// bits (bitmap_limits' MulDiv, which core cannot reach).
int32_t RoundedProduct(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator <= 0) return -1;
  const int64_t product = static_cast<int64_t>(number) * numerator;
  const int64_t half = denominator / 2;
  const int64_t magnitude = ((product < 0 ? -product : product) + half) / denominator;
  return static_cast<int32_t>(product < 0 ? -magnitude : magnitude);
}

int32_t AtLeast(int32_t margin, float zone) {
  if (!(zone > static_cast<float>(margin))) return margin;
  if (zone >= 1073741824.0f) return 1073741824;
  return static_cast<int32_t>(std::ceil(zone));
}

}  // namespace

float ModulePixels(const RenderTarget& target, int32_t hundredths) {
  const OutputSettings& o = target.output;
  // A module of whole printer dots is that many dots at the printer's
  // resolution and its exact share of them at any other.
  // A module typed to the micrometre is drawn at what was typed.
  const float module =
      o.moduleDots > 0 && o.dotsDpi > 0
          ? static_cast<float>(static_cast<double>(o.moduleDots) * target.dpi / o.dotsDpi)
      : o.moduleMicrometres > 0
          ? static_cast<float>(static_cast<double>(o.moduleMicrometres) * target.dpi / 25400.0)
          : MmToPixels(hundredths, target.dpi);
  if (!target.snapToDots || !(module > 0) || !std::isfinite(module)) return module;
  return WholeUnits(module);
}

float EffectiveRatio(const RenderTarget& target, float module, float ratio) {
  if (!target.snapToDots || !(module > 0) || !(ratio > 1.0f) || !std::isfinite(ratio * module)) {
    return ratio;
  }
  const float wide = std::max(module + 1.0f, std::round(ratio * module));
  return wide / module;
}

float BarReductionPixels(const RenderTarget& target) {
  if (!(target.barWidthReduction > 0)) return 0;
  const float pixels = static_cast<float>(target.barWidthReduction * target.dpi / 25400.0);
  return target.snapToDots ? std::round(pixels) : pixels;
}

SideMargins QuietZoneFor(int code, float module, int32_t dpi) {
  const Symbology* row = FindSymbology(code);
  if (row == nullptr) return {};
  const QuietZoneRule& rule = row->quietZone;
  const float perMm = static_cast<float>(dpi / 25.4);
  const float horizontalMm = rule.horizontalMm * perMm;
  const float verticalMm = rule.verticalMm * perMm;
  SideMargins zone;
  zone.left = std::max(rule.left * module, horizontalMm);
  zone.right = std::max(rule.right * module, horizontalMm);
  zone.top = zone.bottom = std::max(rule.vertical * module, verticalMm);
  return zone;
}

void ReportQuietZone(RenderTarget& target, int code, float module) {
  target.quiet = target.quietZones ? QuietZoneFor(code, module, target.dpi) : SideMargins{};
}

std::string WholeDotsText(int32_t hundredths, int32_t dpi) {
  if (dpi <= 0 || hundredths <= 0) return {};
  RenderTarget target;
  target.dpi = dpi;
  target.snapToDots = true;
  const float dots = ModulePixels(target, hundredths);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.3f mm = %.0f dots at %d dpi",
                static_cast<double>(dots) * 25.4 / dpi, static_cast<double>(dots), dpi);
  return buffer;
}

PixelMargins OutputMargins(const RenderTarget& measured, int32_t margin) {
  return OutputMargins(measured, PixelMargins{margin, margin, margin, margin});
}

PixelMargins OutputMargins(const RenderTarget& measured, const PixelMargins& margins) {
  const SideMargins& q = measured.quiet;
  return PixelMargins{AtLeast(margins.left, q.left), AtLeast(margins.top, q.top),
                      AtLeast(margins.right, q.right), AtLeast(margins.bottom, q.bottom)};
}

PixelMargins SideMarginPixels(const OutputSettings& output, int32_t margin, int32_t dpi) {
  auto side = [&](int i) {
    const int32_t um = output.margins[i];
    if (um < 0) return RoundedProduct(margin, dpi, 254);
    return RoundedProduct(um, dpi, 25400);
  };
  return PixelMargins{side(0), side(1), side(2), side(3)};
}

}  // namespace qm
