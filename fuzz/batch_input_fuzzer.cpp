// SPDX-License-Identifier: Apache-2.0
// The batch's reader and name patterns with any bytes: records are read
// without a crash and in line order, every name a pattern gives keeps the
// data's bytes out of the path's structure, and names of a pattern that is
// unique by construction never repeat.
//
// Input: one byte choosing the reader (plain lines, CSV or TSV), the name
// pattern up to the first NUL, then the batch's bytes.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "cli/batch_input.h"
#include "cli/batch_names.h"
#include "cli/batch_paths.h"
#include "fuzz/fuzz_support.h"

namespace {

using qm::fuzz::Fail;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  if (size < 1) return 0;
  const char separators[] = {0, ',', '\t'};
  const char separator = separators[data[0] % 3];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t nul = rest.find('\0');
  const std::string_view patternText = rest.substr(0, nul);
  const std::string_view input =
      nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);

  std::string error;
  std::optional<NamePattern> pattern = NamePattern::Parse(patternText, error);
  if (!pattern && error.empty()) Fail("a pattern refused without a reason");

  // fmemopen refuses an empty buffer: an empty batch is a file of nothing.
  std::string copy(input);
  copy.push_back('\0');
  std::FILE* file = fmemopen(copy.data(), input.size() == 0 ? 1 : input.size(), "rb");
  if (file == nullptr) return 0;
  ByteReader bytes(file);
  RecordReader reader(bytes, separator);
  Record record;
  long lastLine = 0;
  std::set<std::string> names;
  FileIdentities identities;
  for (long n = 1; reader.Next(record) && n < 2000; ++n) {
    if (record.line <= lastLine) Fail("records are not in line order");
    lastLine = record.line;
    if (!record.error.empty()) continue;
    if (record.fields.empty()) Fail("a record without fields");
    if (separator == 0 && record.fields.size() != 1) Fail("a plain line split into fields");
    for (const std::string& field : record.fields) {
      if (field.size() > kMaxRecordBytes) Fail("a field beyond the longest record");
    }
    const std::string safe = SafeNamePart(record.fields[0]);
    if (safe.find('/') != std::string::npos || safe == "." || safe == "..") {
      Fail("the data's name part holds a path");
    }
    for (unsigned char c : safe) {
      if (c < 0x20 || c == 0x7F) Fail("the data's name part holds a control character");
    }
    if (!pattern) continue;
    const std::string name = pattern->Expand(n, record.line, record.fields[0]);
    if (pattern->UniqueByConstruction() && !names.insert(name).second) {
      Fail("a pattern unique by construction gave one name twice");
    }
    // A pattern that stays inside its folder gives names that do, whatever
    // the data (a "." data next to a literal "." must not make "..").
    if (!LeavesFolder(patternText) && LeavesFolder(name)) {
      Fail("the data led a name out of the pattern's folder");
    }
    (void)identities.Of(name.empty() ? std::string("x") : name);
  }
  std::fclose(file);
  return 0;
}
