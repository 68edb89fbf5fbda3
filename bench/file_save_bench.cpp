// What putting a file in place costs: the unnamed temporary against the
// named one, flushed to the disk or not, for a small label and a large
// image.
//
//   build/bench/quellmark-save-bench [--benchmark_filter=...]
//
// The files go to QM_BENCH_DIR (default /tmp), so the file system under
// test can be chosen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/file_save.h"

namespace {

std::string BenchPath() {
  const char* dir = std::getenv("QM_BENCH_DIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/quellmark-save-bench-" +
         std::to_string(getpid()) + ".tiff";
}

void BM_Save(benchmark::State& state, bool unnamed, bool durable) {
  const std::string bytes(static_cast<size_t>(state.range(0)), 'x');
  const std::string path = BenchPath();
  const qm::SaveOptions options{durable, unnamed};
  for (auto _ : state) {
    std::string error = qm::SaveFileContents(path, bytes, options);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK_CAPTURE(BM_Save, unnamed_not_flushed, true, false)->Arg(4 << 10)->Arg(8 << 20);
BENCHMARK_CAPTURE(BM_Save, named_not_flushed, false, false)->Arg(4 << 10)->Arg(8 << 20);
BENCHMARK_CAPTURE(BM_Save, unnamed_flushed, true, true)->Arg(4 << 10)->Arg(8 << 20);
BENCHMARK_CAPTURE(BM_Save, named_flushed, false, true)->Arg(4 << 10)->Arg(8 << 20);

BENCHMARK_MAIN();
