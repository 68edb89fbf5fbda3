// SPDX-License-Identifier: Apache-2.0
// What putting a file in place costs: the unnamed temporary against the
// named one, flushed to the disk or not, for a small label and a large
// image.
//
//   build/bench/quellmark-save-bench [--benchmark_filter=...]
//
// The files go to QM_BENCH_DIR (default /tmp), so the file system under
// test can be chosen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// A batch's label: a new name looked up and saved as any file (looked_up),
// and in a folder kept open, the way the batch saves (an unnamed file
// linked under its name). Each iteration makes a new file; the folder is
// emptied between runs.
void BM_SaveNew(benchmark::State& state, int way) {
  const std::string bytes(static_cast<size_t>(state.range(0)), 'x');
  const char* root = std::getenv("QM_BENCH_DIR");
  const std::string folder = std::string(root != nullptr ? root : "/tmp") +
                             "/quellmark-save-bench-" + std::to_string(getpid());
  mkdir(folder.c_str(), 0755);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const qm::SaveOptions options{.durable = false, .followLinks = false};
  long n = 0;
  for (auto _ : state) {
    const std::string path = folder + "/q" + std::to_string(n++) + ".png";
    std::string error = way == 0 ? qm::SaveFileContents(path, bytes, options)
                                 : qm::SaveNewFileContents(fd, path, bytes, options);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  for (long i = 0; i < n; ++i) unlinkat(fd, ("q" + std::to_string(i) + ".png").c_str(), 0);
  close(fd);
  rmdir(folder.c_str());
}

BENCHMARK_CAPTURE(BM_SaveNew, batch_looked_up, 0)->Arg(546);
BENCHMARK_CAPTURE(BM_SaveNew, batch_unnamed, 1)->Arg(546);

BENCHMARK_CAPTURE(BM_Save, unnamed_not_flushed, true, false)->Arg(4 << 10)->Arg(8 << 20);
BENCHMARK_CAPTURE(BM_Save, named_not_flushed, false, false)->Arg(4 << 10)->Arg(8 << 20);
BENCHMARK_CAPTURE(BM_Save, unnamed_flushed, true, true)->Arg(4 << 10)->Arg(8 << 20);
BENCHMARK_CAPTURE(BM_Save, named_flushed, false, true)->Arg(4 << 10)->Arg(8 << 20);

BENCHMARK_MAIN();
