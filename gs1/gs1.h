// SPDX-License-Identifier: Apache-2.0
// GS1 data in the bracketed form people type, "(01)09501101530003(10)ABC",
// checked against the Application Identifier table and turned into the
// element string a GS1 symbol carries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gs1/ai_table.h"

namespace qm::gs1 {

// Stands for the separator FNC1 in an element string.
constexpr char kSeparator = '\x1D';

struct Field {
  const AiEntry* entry = nullptr;
  std::string value;
};

struct ElementString {
  std::vector<Field> fields;
  // Each identifier and its value; a separator follows every value of
  // variable length except the last. The leading FNC1 is the symbology's.
  std::string data;
  // The human-readable form, identifiers in brackets.
  std::string text;
};

// Inputs longer than this are refused before anything else is looked at.
constexpr size_t kMaxInputBytes = 4096;

// Parses and checks `input`: every identifier must be known, every value
// must keep its identifier's length, character set and content rules, and
// the identifiers must come with those they need and without those they
// rule out. "\(" in a value stands for a "(" of the data. Returns an empty
// string and fills `out`, or returns why the data is refused, the
// identifier first: "(01): check digit should be 3".
std::string ParseBracketed(std::string_view input, ElementString& out);

// The same for an element string as a symbol carries it: identifiers and
// values run together, kSeparator after a value of variable length (and
// allowed anywhere between fields). Every rule of the bracketed form is
// checked; `out` is filled as ParseBracketed fills it.
std::string ParseElementString(std::string_view raw, ElementString& out);

// True when the data is meant as GS1 bracketed data.
inline bool LooksBracketed(std::string_view data) { return !data.empty() && data[0] == '('; }

// The rule a value breaks, without the identifier ("check digit should be
// 3"), or an empty string. Exposed for the tests.
std::string CheckValue(const AiEntry& entry, std::string_view value);

// The GS1 mod-10 check digit of `digits` (all digits), the check digit left out.
int Mod10CheckDigit(std::string_view digits);

}  // namespace qm::gs1
