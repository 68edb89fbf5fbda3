// PatchTiffResolution on arbitrary files. The file keeps its length, and no
// byte changes outside the numerators of the XResolution and YResolution
// entries of the first directory; in a well-formed little-endian file the
// numerators then hold the resolution.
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

struct Entry {
  size_t at;  // of the 12 bytes
  uint32_t tag, type, offset;
};

// The entries of the first directory that are read in full.
std::vector<Entry> FirstDirectory(const Bytes& b) {
  std::vector<Entry> out;
  if (b.size() < 8) return out;
  const uint64_t ifd = Le(b, 4, 4);
  if (ifd + 2 > b.size()) return out;
  const int count = static_cast<int16_t>(Le(b, ifd, 2));
  for (int i = 0; i < count; ++i) {
    const uint64_t at = ifd + 2 + 12 * static_cast<uint64_t>(i);
    if (at + 12 > b.size()) break;
    out.push_back({at, Le(b, at, 2), Le(b, at + 2, 2), Le(b, at + 8, 4)});
  }
  return out;
}

bool IsResolution(const Entry& e) { return e.tag == 282 || e.tag == 283; }

bool Inside(uint64_t p, uint64_t start, uint64_t length) {
  return p >= start && p < start + length;
}

bool Overlap(uint64_t a, uint64_t aLength, uint64_t b, uint64_t bLength) {
  return a < b + bLength && b < a + aLength;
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

  // A numerator may lie anywhere, even over the directory itself, so the
  // entries are taken both as they were and as they are now.
  std::vector<Entry> entries = FirstDirectory(before);
  const std::vector<Entry> now = FirstDirectory(after);
  entries.insert(entries.end(), now.begin(), now.end());
  for (size_t p = 0; p < before.size(); ++p) {
    if (before[p] == after[p]) continue;
    bool numerator = false;
    for (const Entry& e : entries)
      numerator = numerator || (IsResolution(e) && Inside(p, e.offset, 4));
    if (!numerator) qm::fuzz::Fail("the patch changed a byte outside the numerators");
  }

  // A well-formed little-endian file: RATIONAL values inside the file that
  // overlap neither the header, the directory nor each other.
  if (before.size() < 8 || before[0] != 'I' || before[1] != 'I' || dpi < 1 || dpi > 32767) return 0;
  const std::vector<Entry> original = FirstDirectory(before);
  if (original.empty()) return 0;
  const uint64_t directoryStart = Le(before, 4, 4);
  const uint64_t directoryLength = 2 + 12 * static_cast<uint64_t>(original.size());
  for (const Entry& e : original) {
    // A write into the directory would change the entries still to be read.
    if (IsResolution(e) && Overlap(e.offset, 4, directoryStart, directoryLength)) return 0;
  }
  for (const Entry& e : original) {
    if (!IsResolution(e) || e.type != 5 || uint64_t{e.offset} + 8 > before.size()) continue;
    bool clear = e.offset >= 8;
    for (const Entry& f : original) {
      if (IsResolution(f) && f.offset != e.offset && Overlap(e.offset, 8, f.offset, 8))
        clear = false;
    }
    if (clear && Le(after, e.offset, 4) != static_cast<uint32_t>(dpi)) {
      qm::fuzz::Fail("a resolution numerator does not hold the resolution");
    }
  }
  return 0;
}
