// SPDX-License-Identifier: Apache-2.0
// Code 128 symbol character patterns and the encoder's internal symbol
// values.
#pragma once

namespace qm {

// Widths of values 0 to 105 (data, code switches, FNC1, the three starts),
// six elements each, bar first.
extern const unsigned char kCode128Patterns[106][6];
// The stop character: seven elements, bar first.
extern const unsigned char kCode128Stop[7];

// Inside the encoder a symbol value is held in one byte: 0 to 94 as
// themselves, 95 to 106 as the value plus 100.
constexpr unsigned char kCode128CodeC = 199;
constexpr unsigned char kCode128CodeB = 200;
constexpr unsigned char kCode128CodeA = 201;
constexpr unsigned char kCode128Fnc1 = 202;
constexpr unsigned char kCode128StartA = 203;
constexpr unsigned char kCode128StartB = 204;
constexpr unsigned char kCode128StartC = 205;
constexpr unsigned char kCode128StopCode = 206;

// The symbol value a held byte stands for.
constexpr int Code128Value(unsigned char held) { return held >= 95 ? held - 100 : held; }
// The byte that holds a symbol value.
constexpr unsigned char Code128Held(int value) {
  return static_cast<unsigned char>(value > 94 ? value + 100 : value);
}

}  // namespace qm
