// SPDX-License-Identifier: Apache-2.0
// File names of a batch: a pattern such as "label-{n:05}.tiff" turned into
// one name a symbol, with whatever comes from the data made safe for the
// file system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The data as a piece of a file name: no path separators, no control
// characters, no bytes that are not UTF-8 (each becomes '_'), never "." or
// "..", and cut at a character boundary to 100 bytes.
std::string SafeNamePart(std::string_view data);

class NamePattern {
 public:
  // Fields: {n} the symbol's number (from 1), {line} the line it starts
  // on, {data} its data made safe; {n:05} and {line:05} pad with zeros to
  // the width given. "{{" and "}}" stand for single braces. Returns nothing
  // and the reason in `error` for an unknown field or an unmatched brace.
  static std::optional<NamePattern> Parse(std::string_view pattern, std::string& error);

  std::string Expand(long n, long line, std::string_view data) const;

  // True when no two symbols can get the same name: exactly one number
  // field and nothing from the data.
  bool UniqueByConstruction() const;

 private:
  enum class Kind { kText, kNumber, kLine, kData };
  struct Piece {
    Kind kind;
    std::string text;
    int width = 0;
  };
  std::vector<Piece> pieces_;
};

// The path as the file system sees it, for telling collisions apart:
// repeated slashes and "." components removed.
std::string NormalizedPath(std::string_view path);

// A 64-bit FNV-1a hash, for keeping many names in little memory.
uint64_t NameHash(std::string_view text);

}  // namespace qm
