// SPDX-License-Identifier: Apache-2.0
// The line breaking rules of the layout: Qt's reading of UAX #14 for the
// characters text on a symbol meets, its spaces and its characters'
// starts.
#pragma once

#include <cstddef>
#include <string>

namespace qm::text {

// The layout's line separator: "\n" and "\r\n" become it.
inline constexpr char16_t kSeparator = 0x2028;

// Qt's QChar::isSpace.
bool IsSpace(char16_t c);
// A space a line may break after: not the no-break spaces.
bool IsBreakableSpace(char16_t c);
// A combining mark, variation selector or joiner: part of the character
// before it.
bool IsMark(char16_t c);
// Whether a line may break before s[i] (never at 0 or past the end).
bool LineBreakBefore(const std::u16string& s, size_t i);
// Whether s[i] starts a character (a grapheme) of its own.
bool GraphemeStart(const std::u16string& s, size_t i);

}  // namespace qm::text
