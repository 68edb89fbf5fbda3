// SPDX-License-Identifier: Apache-2.0
#include "core/escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

// The data read token by token: bytes as themselves, codes as <n>.
std::string Tokens(std::string_view data) {
  std::string out;
  for (size_t i = 0; i < data.size();) {
    const EscapeToken t = NextEscapeToken(data, i);
    EXPECT_GE(t.length, 1u);
    i += t.length;
    if (t.kind == EscapeToken::Kind::kCode) {
      out += "<" + std::to_string(t.number) + ">";
    } else {
      out += t.byte;
    }
  }
  return out;
}

TEST(Escapes, TildesDigitsAndTheEndOfTheData) {
  const struct {
    const char* data;
    const char* tokens;
  } cases[] = {
      {"abc", "abc"},
      {"~~", "~"},
      {"~~~", "~~"},         // "~~" then a lone tilde
      {"~~065", "~065"},     // the pair comes first
      {"~065", "<65>"},      // exactly four bytes at the end
      {"a~0659", "a<65>9"},  // three digits, no more
      {"~999~000", "<999><0>"},
      {"~12", "~12"},  // too short at the end
      {"~1", "~1"},
      {"~", "~"},
      {"~12a", "~12a"},  // not three digits
      {"~a12", "~a12"},
      {"~~~065", "~<65>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.data), c.tokens) << c.data;
}

}  // namespace
}  // namespace qm
