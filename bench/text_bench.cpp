// SPDX-License-Identifier: Apache-2.0
// What the text engine costs for the text of an EAN-13: its 13 digits laid
// out in the bitmap setting (as the renderer draws them, one group at a
// time) and in the vector setting, and drawn into grey pixels.
#include <benchmark/benchmark.h>

#include <vector>

#include "text/text.h"

namespace {

constexpr const char16_t* kGroups[] = {u"5", u"901234", u"123457"};

void LayOutEan13Digits(benchmark::State& state) {
  const auto hinting =
      state.range(0) == 0 ? qm::text::Hinting::kBitmap : qm::text::Hinting::kVector;
  const double em = hinting == qm::text::Hinting::kBitmap ? 13.333 : 1000.0;
  for (auto _ : state) {
    for (const char16_t* group : kGroups) {
      benchmark::DoNotOptimize(
          qm::text::LayOutText(group, u"Arial", em, 0, qm::StringAlignment::kNear, hinting));
    }
  }
}
BENCHMARK(LayOutEan13Digits)->Arg(0)->Arg(1);

void DrawEan13Digits(benchmark::State& state) {
  std::vector<uint8_t> pixels(400 * 60, 255);
  const qm::text::GrayPixels target{pixels.data(), 400, 60, 400};
  const double em = static_cast<double>(state.range(0));
  for (auto _ : state) {
    double x = 2;
    for (const char16_t* group : kGroups) {
      const qm::text::TextBlock block = qm::text::LayOutText(
          group, u"Arial", em, 0, qm::StringAlignment::kNear, qm::text::Hinting::kBitmap);
      qm::text::DrawText(block, x, 4, target);
      x += block.lines.empty() ? 0 : block.lines[0].width + 8;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(DrawEan13Digits)->Arg(13)->Arg(40);

}  // namespace

BENCHMARK_MAIN();
