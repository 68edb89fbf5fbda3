// The tilde escapes of typed data, read in one place: "~~" is one tilde,
// "~" and three decimal digits a code of that number (000 to 999), and any
// other tilde the tilde itself. What a code means (a byte modulo 256, FNC1
// for 999 in Code 128, ...) is each symbology's own decision.
#pragma once

#include <cstddef>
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

}  // namespace qm
