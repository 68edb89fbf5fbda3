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
int32_t AtLeast(int32_t margin, float zone) {
  if (!(zone > static_cast<float>(margin))) return margin;
  if (zone >= 1073741824.0f) return 1073741824;
  return static_cast<int32_t>(std::ceil(zone));
}

}  // namespace

float ModulePixels(const RenderTarget& target, int32_t hundredths) {
  const float module = MmToPixels(hundredths, target.dpi);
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
  const SideMargins& q = measured.quiet;
  return PixelMargins{AtLeast(margin, q.left), AtLeast(margin, q.top), AtLeast(margin, q.right),
                      AtLeast(margin, q.bottom)};
}

}  // namespace qm
