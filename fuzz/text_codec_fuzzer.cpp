// SPDX-License-Identifier: Apache-2.0
// The conversions between typed UTF-16 text and the bytes the encoders see.
// The reference is the code page itself, read through FromAnsiByte: every
// byte is one character, and a unit converts to the byte that stands for it
// or to '?'.
//
// Input: add-on length u8, then the bytes, read both as bytes and as
// UTF-16 units (little-endian pairs); the add-on units come first.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text_codec.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"

namespace {

using qm::fuzz::Fail;

std::u16string Units(const std::string& bytes) {
  std::u16string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return out;
}

// The byte of a unit, from the code page read backwards: '?' when no byte
// stands for it.
unsigned char ReferenceByte(char16_t unit) {
  static const std::vector<unsigned char> table = [] {
    std::vector<unsigned char> t(0x10000, '?');
    for (int b = 255; b >= 0; --b)
      t[qm::FromAnsiByte(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
    return t;
  }();
  return table[unit];
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string ReferenceAnsi(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
      out.push_back('?');
      ++i;
    } else {
      out.push_back(static_cast<char>(ReferenceByte(text[i])));
    }
  }
  return out;
}

void CheckStoredField(const char* field, size_t fieldSize, const std::string& converted) {
  const size_t kept = std::min(converted.size(), fieldSize - 1);
  if (std::memcmp(field, converted.data(), kept) != 0)
    Fail("a stored field is not the converted text");
  for (size_t i = kept; i < fieldSize; ++i) {
    if (field[i] != 0) Fail("a stored field is not zero after the text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  fuzz::FuzzInput in(data, size);
  const std::string addOnBytes = in.Bytes(2 * size_t{in.Byte()});
  const std::string bytes = in.Rest();
  const std::u16string addOn = Units(addOnBytes);
  const std::u16string text = Units(bytes);

  // Bytes to UTF-16 and back is the identity, one unit per byte.
  const std::u16string wide = FromAnsi(bytes);
  if (wide.size() != bytes.size() || ToAnsi(wide) != bytes)
    Fail("bytes do not survive a round trip");

  const std::string ansi = ToAnsi(text);
  if (ansi != ReferenceAnsi(text)) Fail("ToAnsi is not the code page's conversion");
  for (char16_t u : text) {
    if (ToAnsiByte(u) != ReferenceByte(u)) Fail("ToAnsiByte is not the code page's conversion");
  }

  LinearSettings linear{};
  std::memset(&linear, 0x5A, sizeof linear);
  StoreLinearText(linear, text, addOn);
  CheckStoredField(linear.data, sizeof linear.data, ansi);
  CheckStoredField(linear.addOn, sizeof linear.addOn, ReferenceAnsi(addOn));
  // Every stored byte counts, a NUL among them: the data is what was typed,
  // cut only to the field.
  if (linear.dataLength != static_cast<int32_t>(std::min(ansi.size(), sizeof linear.data - 1))) {
    Fail("dataLength does not count every byte stored");
  }

  // The symbol pages keep one byte per unit and five zero bytes after them;
  // the sanitizer checks the buffer's size.
  SymbolData symbol;
  int32_t symbolLength = 0;
  StoreSymbolText(symbol, symbolLength, text);
  if (symbol.size() != text.size() + 5 || symbolLength != static_cast<int32_t>(text.size())) {
    Fail("the symbol text has the wrong length");
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (symbol[i] != ReferenceByte(text[i])) Fail("a symbol byte is not its unit's conversion");
  }
  for (size_t i = 0; i < 5; ++i) {
    if (symbol[text.size() + i] != 0) Fail("the symbol buffer does not end in five zero bytes");
  }
  StoreSymbolText(symbol, symbolLength, addOn);
  ReleaseSymbolText(symbol, symbolLength);
  if (!symbol.empty() || symbolLength != 0) Fail("a released buffer is still held");

  const std::u16string shown = DisplayText(bytes);
  const std::string visible = bytes.substr(0, std::min(bytes.find('\0'), kDisplayTextUnits));
  if (shown != FromAnsi(visible)) Fail("DisplayText is not the text up to its NUL, cut to fit");
  return 0;
}
