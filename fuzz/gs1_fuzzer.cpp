// SPDX-License-Identifier: Apache-2.0
// The GS1 parser with any bytes, and the two encoders behind it with what
// it accepts. What it accepts must hold together: every value keeps its
// rules, the separators stand exactly after the variable-length values
// that are not last, and the text reads back to the same element string.
//
// Input: the bytes, taken as bracketed GS1 data.
#include <string>
#include <string_view>

#include "datamatrix/encodation.h"
#include "fuzz/fuzz_support.h"
#include "gs1/gs1.h"
#include "linear/code128.h"
#include "linear/code128_tables.h"

namespace {

using qm::fuzz::Fail;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  gs1::ElementString element;
  const std::string refusal = gs1::ParseBracketed(input, element);
  if (!refusal.empty()) {
    if (!element.fields.empty() || !element.data.empty()) Fail("a refusal left fields behind");
    return 0;
  }
  if (element.fields.empty()) Fail("accepted data without a field");

  std::string expected;
  std::string text;
  for (size_t i = 0; i < element.fields.size(); ++i) {
    const gs1::Field& f = element.fields[i];
    if (!gs1::CheckValue(*f.entry, f.value).empty()) Fail("an accepted value breaks its rules");
    expected += f.entry->ai + f.value;
    if (!f.entry->predefinedLength && i + 1 < element.fields.size()) expected += gs1::kSeparator;
    text += "(" + std::string(f.entry->ai) + ")" + f.value;
  }
  if (element.data != expected) Fail("separators are not where the values end");
  if (element.text != text) Fail("the text is not the fields in brackets");
  // Without a bracket in a value the text is bracketed data itself.
  if (input.find('\\') == std::string_view::npos) {
    gs1::ElementString again;
    if (!gs1::ParseBracketed(element.text, again).empty() || again.data != element.data) {
      Fail("the text does not read back to the same element string");
    }
  }

  // GS1-128 holds at most 48 data characters; anything accepted within
  // them is drawn, and starts with FNC1.
  Code128Symbol symbol;
  const bool fits = element.data.size() <= 48;
  const std::string refused = BuildGs1Code128(input, symbol);
  if (fits && !refused.empty()) Fail("GS1-128 refused accepted data");
  if (!fits && refused.empty()) Fail("GS1-128 took more than 48 data characters");
  if (fits && (symbol.values.size() < 2 || Code128Value(symbol.values[1]) != 102)) {
    Fail("GS1-128 does not start with FNC1");
  }
  auto encoding = EncodeGs1DataMatrix(element.data, element.text);
  if (element.data.size() < 1000 && !encoding) Fail("GS1 Data Matrix refused accepted data");
  if (encoding && encoding->codewords[0] != kFnc1) Fail("GS1 Data Matrix does not start with FNC1");
  return 0;
}
