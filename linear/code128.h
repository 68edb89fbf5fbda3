// SPDX-License-Identifier: Apache-2.0
// Code 128 and Code 128 EAN/UCC: the data, with its tilde escapes, turned
// into symbol values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct Code128Symbol {
  // Start character, FNC1 for EAN/UCC, then the data values and code-set
  // switches, each held as in code128_tables.h. Check and stop are not held.
  std::vector<unsigned char> values;
  unsigned char check = 0;  // held like the values
  std::string text;         // the data as shown, escapes left out
};

// Builds the symbol values of `length` data bytes. Returns false, leaving
// `symbol` unspecified, for a byte above 127 or a code that has no place in
// the symbol (127 to 195, 198 to 201, 203 and above, which only escapes and
// DEL give: of the function codes only FNC1 ~202, FNC2 ~197 and FNC3 ~196
// read as typed); `why` (if given) then says which and why, for a code.
bool BuildCode128(const char* data, int length, bool eanUcc, Code128Symbol& symbol,
                  std::string* why = nullptr);

// Builds a GS1-128 symbol from GS1 data in brackets, "(01)...(10)...": FNC1
// after the start, an FNC1 for every separator, and the text with the
// brackets. Returns an empty string, or why the data is refused.
std::string BuildGs1Code128(std::string_view bracketed, Code128Symbol& symbol);

}  // namespace qm
