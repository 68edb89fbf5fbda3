// SPDX-License-Identifier: Apache-2.0
// Intelligent Mail: the tracking code and routing ZIP typed as one digit
// string, turned into the 65 bars of four states.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct ImbEncoding {
  std::array<uint8_t, 13> binary{};       // the 102-bit value, most significant byte first
  uint16_t fcs = 0;                       // the 11-bit frame check sequence
  std::array<uint16_t, 10> codewords{};   // A to J as the value divides, before J is doubled
  std::array<uint16_t, 10> characters{};  // A to J, 13 bits each, inverted where the FCS says
  std::string bars;  // 65 bars from the left: F full, A ascender, D descender, T tracker
};

// The encoding of 20, 25, 29 or 31 digits (barcode ID, service type, mailer
// ID and serial number, then the routing ZIP), or nothing with the rule the
// data breaks in `why`.
std::optional<ImbEncoding> EncodeIntelligentMailData(std::string_view digits, std::string& why);

// The 13-bit character of a codeword 0 to 1364 (the 5-of-13 characters,
// then the 2-of-13 ones).
uint16_t ImbCharacter(int codeword);

}  // namespace qm
