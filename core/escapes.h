// SPDX-License-Identifier: Apache-2.0
// The tilde escapes of typed data, read in one place: "~~" is one tilde,
// "~" and three decimal digits a code of that number (000 to 999), and any
// other tilde the tilde itself. What a code means (a byte modulo 256, FNC1
// for 999 in Code 128, ...) is each symbology's own decision.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct EscapeToken {
  enum class Kind { kByte, kCode };
  Kind kind = Kind::kByte;
  char byte = 0;      // kByte: the byte it stands for (a tilde for "~~")
  int number = 0;     // kCode: 0 to 999 as typed
  size_t length = 1;  // input bytes it takes: 1, 2 ("~~") or 4 ("~ddd")
};

// The token that starts at `at` (below data.size()).
constexpr EscapeToken NextEscapeToken(std::string_view data, size_t at) {
  auto digit = [&](size_t i) { return i < data.size() && data[i] >= '0' && data[i] <= '9'; };
  if (data[at] != '~') return {EscapeToken::Kind::kByte, data[at], 0, 1};
  if (at + 1 < data.size() && data[at + 1] == '~') return {EscapeToken::Kind::kByte, '~', 0, 2};
  if (digit(at + 1) && digit(at + 2) && digit(at + 3)) {
    const int number =
        (data[at + 1] - '0') * 100 + (data[at + 2] - '0') * 10 + (data[at + 3] - '0');
    return {EscapeToken::Kind::kCode, 0, number, 4};
  }
  return {EscapeToken::Kind::kByte, '~', 0, 1};
}

// Typed data with every code taken as its byte modulo 256 (the reading of
// QR Code and Data Matrix).
struct ExpandedEscapes {
  std::string bytes;  // what the symbol holds
  std::string text;   // what is shown under it: a code only as a line
                      // break, for 10, 13 and 29
};

// Nothing when the bytes would pass `maxBytes`.
inline std::optional<ExpandedEscapes> ExpandByteEscapes(
    std::string_view input, size_t maxBytes = std::numeric_limits<size_t>::max()) {
  ExpandedEscapes out;
  for (size_t p = 0; p < input.size();) {
    if (out.bytes.size() >= maxBytes) return std::nullopt;
    const EscapeToken t = NextEscapeToken(input, p);
    p += t.length;
    if (t.kind == EscapeToken::Kind::kByte) {
      out.bytes.push_back(t.byte);
      out.text.push_back(t.byte);
      continue;
    }
    out.bytes.push_back(static_cast<char>(t.number % 256));
    if (t.number == 10 || t.number == 13) out.text.push_back(static_cast<char>(t.number));
    if (t.number == 29) out.text.push_back('\n');
  }
  return out;
}

}  // namespace qm
