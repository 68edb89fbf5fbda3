// SPDX-License-Identifier: Apache-2.0
// Running out of memory under a cap on the address space: one line and
// exit 3, for one symbol and for each line of a batch, never an abort.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/images.h"

#if defined(__SANITIZE_ADDRESS__)
#define QM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ADDRESS_SANITIZER 1
#endif
#endif

namespace qm {
namespace {

struct Capped {
  int exitCode = -1;  // -1 when the child did not exit (a signal)
  std::string err;
};

// quellmark-render in a child whose address space is capped at `bytes`.
Capped RunCapped(const std::vector<std::string>& args, rlim_t bytes) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    const rlimit cap{bytes, bytes};
    setrlimit(RLIMIT_AS, &cap);
    std::vector<char*> argv{const_cast<char*>(QM_RENDER_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(QM_RENDER_PATH, argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  Capped result;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// A QR Code of 2000 letters in 2 mm modules at 1200 dpi is about 13000
// pixels a side, 170 MB of grey: more than a 150 MB address space holds.
constexpr rlim_t kCap = 150u << 20;
const std::string kBigData(2000, 'A');
const std::string kNoMemory = "quellmark-render: There is not enough memory for the image.\n";

TEST(QuellmarkRenderMemory, OneSymbolIsOneLineAndExit3) {
#ifdef QM_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer reserves more address space than any cap allows";
#endif
  for (const char* format : {"png", "tiff"}) {
    const std::string path = test::TempPath(std::string("memory.") + format);
    std::remove(path.c_str());
    const Capped run = RunCapped({"--type", "qrcode", "--data", kBigData, "--module-size", "2",
                                  "--resolution", "1200", "-o", path},
                                 kCap);
    EXPECT_EQ(run.exitCode, 3) << format << ": " << run.err;
    EXPECT_EQ(run.err, kNoMemory) << format;
    EXPECT_FALSE(std::ifstream(path).good()) << format;
  }
}

TEST(QuellmarkRenderMemory, ABatchLineThatRunsOutFailsAloneAndTheBatchGoesOn) {
#ifdef QM_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer reserves more address space than any cap allows";
#endif
  const std::string input = test::TempPath("memory-batch.csv");
  std::ofstream(input) << "data\nsmall\n" << kBigData << "\nsmall too\n";
  // Made beforehand, so that the batch's one message is the line's.
  const std::string folder = test::TempPath("memory-batch");
  std::filesystem::create_directories(folder);
  for (const char* jobs : {"1", "2"}) {
    const Capped run = RunCapped({"--type", "qrcode", "--module-size", "2", "--resolution", "1200",
                                  "--batch", input, "-q", "-j", jobs, "-o", folder + "/{n}.png"},
                                 kCap);
    EXPECT_EQ(run.exitCode, 1) << jobs << ": " << run.err;  // a batch with a failed line
    EXPECT_EQ(run.err, "quellmark-render: line 3: There is not enough memory for the image.\n")
        << jobs;
    EXPECT_TRUE(std::ifstream(folder + "/1.png").good()) << jobs;
    EXPECT_FALSE(std::ifstream(folder + "/2.png").good()) << jobs;
    EXPECT_TRUE(std::ifstream(folder + "/3.png").good()) << jobs;
  }
}

}  // namespace
}  // namespace qm
