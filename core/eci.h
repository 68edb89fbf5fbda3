// SPDX-License-Identifier: Apache-2.0
// The Extended Channel Interpretations the 2D symbologies put in front of
// their data, and when the data needs one.
#pragma once

#include <string_view>

namespace qm {

constexpr int kEciWindows1252 = 23;
constexpr int kEciUtf8 = 26;

// Readers take bytes without an ECI as ISO-8859-1, where 0x80 to 0x9F are
// C1 controls; Windows-1252 has the euro sign, dashes and quotes there, so
// data holding one of those bytes says it is Windows-1252.
inline bool NeedsWindows1252Eci(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b <= 0x9F) return true;
  }
  return false;
}

// The ECI a symbol's data gets: ECI 000026 for data stored as UTF-8, ECI
// 000023 for Windows-1252 data that needs it, or -1 for none. GS1 data has
// none.
inline int DataEci(std::string_view bytes, bool utf8, bool gs1) {
  if (gs1) return -1;
  if (utf8) return kEciUtf8;
  return NeedsWindows1252Eci(bytes) ? kEciWindows1252 : -1;
}

}  // namespace qm
