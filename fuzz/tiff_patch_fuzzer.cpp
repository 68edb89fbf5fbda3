// SPDX-License-Identifier: Apache-2.0
// PatchTiffResolution on arbitrary files. The file keeps its length, and no
// byte changes but the numerators of the XResolution and YResolution
// RATIONALs of the first directory of a little-endian file, which then hold
// the resolution.
//
// Input: dpi i32, then the file's bytes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "output/tiff_export.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string& TempPath() {
  static std::string path;
  return path;
}

void RemoveTemp() { std::remove(TempPath().c_str()); }

uint32_t Le(const Bytes& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// The file as the patch must leave it. The entries are read one after the
// other from the file as it is being patched: a numerator may lie anywhere,
// even over the directory or the header, and the entries read after it see
// what was written there.
Bytes Patched(Bytes f, int32_t dpi) {
  const uint64_t size = f.size();
  if (size < 8 || f[0] != 'I' || f[1] != 'I') return f;
  const uint64_t ifd = Le(f, 4, 4);
  if (ifd + 2 > size) return f;
  const int count = static_cast<int16_t>(Le(f, ifd, 2));
  for (int i = 0; i < count; ++i) {
    const uint64_t at = ifd + 2 + 12 * static_cast<uint64_t>(i);
    if (at + 12 > size) break;
    const uint32_t tag = Le(f, at, 2);
    const uint32_t type = Le(f, at + 2, 2);
    const uint64_t offset = Le(f, at + 8, 4);
    constexpr uint32_t kRational = 5;
    if ((tag != 282 && tag != 283) || type != kRational || offset + 8 > size) continue;
    for (int k = 0; k < 4; ++k)
      f[offset + k] = static_cast<unsigned char>(static_cast<uint32_t>(dpi) >> (8 * k));
  }
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/quellmark-tiff-fuzz-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0) qm::fuzz::Fail("no temporary file");
  close(fd);
  TempPath() = pattern;
  std::atexit(RemoveTemp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::fuzz::FuzzInput in(data, size);
  const int32_t dpi = in.Int32();
  const std::string file = in.Rest();
  const Bytes before(file.begin(), file.end());
  {
    std::ofstream out(TempPath(), std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }

  qm::PatchTiffResolution(TempPath(), dpi);

  std::ifstream back(TempPath(), std::ios::binary);
  const Bytes after{std::istreambuf_iterator<char>(back), std::istreambuf_iterator<char>()};
  if (after.size() != before.size()) qm::fuzz::Fail("the patch changed the file's length");

  if (after != Patched(before, dpi)) {
    qm::fuzz::Fail("the patch changed other bytes than the resolution numerators");
  }
  return 0;
}
