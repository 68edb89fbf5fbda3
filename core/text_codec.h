// SPDX-License-Identifier: Apache-2.0
// Text typed by the user (UTF-16) to the bytes the encoders see, and back.
// Windows-1252 stands for the ANSI code page; characters it lacks become '?'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace qm {

// One UTF-16 unit to its Windows-1252 byte, '?' when it has none.
unsigned char ToAnsiByte(char16_t unit);
// One Windows-1252 byte to UTF-16 (the five unassigned bytes map to the C1
// control of the same value).
char16_t FromAnsiByte(unsigned char byte);

std::string ToAnsi(std::u16string_view text);
std::u16string FromAnsi(std::string_view bytes);

// The linear page's conversion: all 100 data bytes zeroed, at most 99 stored,
// dataLength set; the add-on zeroed and cut after 5 bytes.
void StoreLinearText(LinearSettings& settings, std::u16string_view data, std::u16string_view addOn);

// The PDF417, Data Matrix and QR Code pages' conversion: the record's data
// becomes n + 5 zero bytes holding the n converted units.
void StoreSymbolText(SymbolData& data, int32_t& dataLength, std::u16string_view text);
// The same into UTF-8 (a QR Code with ECI UTF-8): the buffer holds the
// UTF-8 bytes and five zero bytes; an unpaired surrogate becomes U+FFFD.
void StoreSymbolUtf8(SymbolData& data, int32_t& dataLength, std::u16string_view text);
std::string ToUtf8(std::u16string_view text);

// The code point of the well-formed UTF-8 sequence at `at` (below
// bytes.size()) and the bytes it takes; length 0 where the bytes there are
// ill-formed (overlong forms, surrogates, beyond U+10FFFF, cut short).
struct Utf8Step {
  uint32_t code = 0;
  size_t length = 0;
};
Utf8Step NextUtf8(std::string_view bytes, size_t at);
// Empties a record's data and gives its memory back.
void ReleaseSymbolText(SymbolData& data, int32_t& dataLength);

// The renderers' conversion of human-readable bytes for drawing: at most
// 253 characters fit the 254-unit buffer beside the NUL.
constexpr size_t kDisplayTextUnits = 253;
std::u16string DisplayText(std::string_view bytes);
// The same for UTF-8 bytes: the characters they hold, each ill-formed byte
// shown as U+FFFD, cut before a character that no longer fits.
std::u16string DisplayTextFromUtf8(std::string_view bytes);

}  // namespace qm
