// SPDX-License-Identifier: Apache-2.0
// The Aztec Code encoder (modes, stuffing, check words, placement) and its
// renderer on the recording surface. Run by hand:
//   build/bench/quellmark-aztec-bench
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "aztec/aztec_renderer.h"
#include "aztec/encodation.h"
#include "aztec/symbol.h"
#include "core/recording_surface.h"

namespace {

std::string Mixed(size_t n) {
  std::mt19937 random(5);
  const std::string kinds[] = {"ABCDEFGHIJ ", "abcdefghij ", "0123456789", ".,:\r\n!?",
                               "\xC4\xE9\xFF"};
  std::string s;
  while (s.size() < n) {
    const std::string& k = kinds[random() % 5];
    for (int i = 0, run = 1 + static_cast<int>(random() % 8); i < run; ++i)
      s += k[random() % k.size()];
  }
  s.resize(n);
  return s;
}

// The smallest symbol; the largest filled with digits (3832), bytes (1914)
// and mixed text.
void BM_Encode(benchmark::State& state, std::string data) {
  const std::vector<int32_t> symbols = qm::AztecSymbolsOf(data);
  for (auto _ : state) {
    qm::AztecEncodeResult r = qm::EncodeAztec(symbols, {});
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK_CAPTURE(BM_Encode, compact_1, std::string("Quellmark"));
BENCHMARK_CAPTURE(BM_Encode, full_32_digits, std::string(3832, '7'));
BENCHMARK_CAPTURE(BM_Encode, full_32_bytes, std::string(1914, '\xC4'));
BENCHMARK_CAPTURE(BM_Encode, mixed_2000, Mixed(2000));

void BM_Render(benchmark::State& state) {
  qm::AztecSettings s;
  s.data = Mixed(1000);
  for (auto _ : state) {
    qm::RecordingSurface surface(300);
    qm::RenderTarget target;
    target.graphics = &surface;
    target.dpi = 300;
    benchmark::DoNotOptimize(qm::RenderAztec(target, s));
  }
}
BENCHMARK(BM_Render);

}  // namespace

BENCHMARK_MAIN();
