// SPDX-License-Identifier: Apache-2.0
// The fewest-codewords encodations of 1500 characters of mixed data
// (target: at most 2 ms each), and of the longest input Data Matrix takes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "datamatrix/minimal_encodation.h"
#include "pdf417/compaction.h"

namespace {

// Runs of capitals, lower case, digits, punctuation and Latin-1, so that
// every scheme has its turn.
std::string MixedData(size_t length) {
  const std::string classes[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz ",
                                 "0123456789", ".,;:-/*>@!?", "\xC4\xD6\xDC\xE4\xF6\xFC\xE9"};
  std::mt19937 random(1500);
  std::string out;
  while (out.size() < length) {
    const std::string& set = classes[random() % 5];
    const size_t run = 1 + random() % 12;
    for (size_t i = 0; i < run && out.size() < length; ++i) out += set[random() % set.size()];
  }
  return out;
}

void BM_DataMatrixSmallest(benchmark::State& state) {
  const std::string data = MixedData(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto plan = qm::PlanMinimalEncodation(data, false);
    auto codewords = qm::EmitMinimal(*plan, 1558);
    benchmark::DoNotOptimize(codewords);
  }
}
BENCHMARK(BM_DataMatrixSmallest)->Arg(1500)->Arg(2999)->Unit(benchmark::kMillisecond);

void BM_Pdf417Smallest(benchmark::State& state) {
  const std::string data = MixedData(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qm::CompactSmallest(data));
}
BENCHMARK(BM_Pdf417Smallest)->Arg(1500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
