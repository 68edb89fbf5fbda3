// SPDX-License-Identifier: Apache-2.0
// Big-number conversions as PDF417 compaction uses them: six bytes to five
// base-900 codewords, 44 digits to fifteen, and whole encoding sessions, plus
// long decimal text both ways. Run by hand:
//   build/bench/quellmark-big-number-bench
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "pdf417/big_number.h"

namespace {

using qm::BigNumber;

// Appends the base-900 digits of v from 900^highest down, leading zeros
// skipped when asked, the way compaction takes them. Consumes v.
template <typename Sink>
void Base900(qm::BigSession& session, BigNumber* v, int highest, bool skipLeading, Sink&& sink) {
  BigNumber* nine = qm::BigFromInt(session, 900);
  qm::BigMakePermanent(nine);
  bool started = !skipLeading;
  for (int k = highest; k >= 0; --k) {
    BigNumber* power = qm::BigPow(nine, qm::BigFromInt(session, k));
    if (!started && qm::BigCompare(qm::BigRetain(power), qm::BigRetain(v)) > 0) {
      qm::BigRelease(power);
      continue;
    }
    started = true;
    BigNumber* c = qm::BigDiv(qm::BigRetain(v), qm::BigRetain(power));
    sink(qm::BigToInt(qm::BigRetain(c)));
    v = qm::BigSub(v, qm::BigMul(c, power));
  }
  qm::BigRelease(v);
  qm::BigMakeOrdinary(nine);
  qm::BigRelease(nine);
}

const std::array<std::uint8_t, 6> kGroup{0xE9, 0x00, 0x98, 0xC2, 0xD5, 0xE1};
const std::string kDigits = "1" + std::string("12345678901234567890123456789012345678901234");

void BM_ByteGroup(benchmark::State& state) {
  qm::BigSession session;
  for (auto _ : state) {
    int sum = 0;
    Base900(session, qm::BigFromBytes(session, kGroup, 6), 4, false, [&](int c) { sum += c; });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ByteGroup);

void BM_NumericGroup(benchmark::State& state) {
  qm::BigSession session;
  for (auto _ : state) {
    int sum = 0;
    Base900(session, qm::BigFromDecimal(session, kDigits), 16, true, [&](int c) { sum += c; });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_NumericGroup);

// One encoding's worth of groups, session set-up and shutdown included:
// range(0) byte groups and as many numeric groups.
void BM_EncodingSession(benchmark::State& state) {
  const auto groups = static_cast<int>(state.range(0));
  for (auto _ : state) {
    qm::BigSession session;
    int sum = 0;
    for (int i = 0; i < groups; ++i) {
      Base900(session, qm::BigFromBytes(session, kGroup, 6), 4, false, [&](int c) { sum += c; });
      Base900(session, qm::BigFromDecimal(session, kDigits), 16, true, [&](int c) { sum += c; });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["records"] = qm::BigStats(session).created;
  }
}
BENCHMARK(BM_EncodingSession)->Arg(1)->Arg(20)->Arg(60);

// Decimal text of range(0) digits in and out again.
void BM_DecimalRoundTrip(benchmark::State& state) {
  std::string text(static_cast<std::size_t>(state.range(0)), '7');
  text[0] = '9';
  qm::BigSession session;
  for (auto _ : state) {
    std::string back = qm::BigToDecimal(qm::BigFromDecimal(session, text));
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_DecimalRoundTrip)->Arg(45)->Arg(1000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
