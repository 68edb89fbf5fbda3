// SPDX-License-Identifier: Apache-2.0
// Data bytes to ECC 200 data codewords (ASCII, C40 and Text schemes), with
// the tilde escapes and the human-readable text they leave.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/escapes.h"

namespace qm {

// Every work area of one encoding holds at most this many bytes: the data
// after escape expansion, the text with its NUL, the value stream and the
// codewords. Input that would pass it is refused, like data too long for
// the largest symbol.
constexpr int32_t kDataMatrixBufferBytes = 3000;

// Codeword values with a meaning of their own.
constexpr uint8_t kPadCodeword = 129;
constexpr uint8_t kDigitPairBase = 130;
constexpr uint8_t kLatchC40 = 230;
constexpr uint8_t kFnc1 = 232;
constexpr uint8_t kUpperShift = 235;
constexpr uint8_t kLatchText = 239;
constexpr uint8_t kUnlatch = 254;
constexpr uint8_t kEciCodeword = 241;

// The codewords of an ECI designator (0 to 999999) after kEciCodeword: one
// for 0 to 126 (the value plus 1), two or three above.
std::vector<uint8_t> DataMatrixEciCodewords(int eci);

struct DataMatrixEncoding {
  // Data codewords, then padding and error correction; always
  // kDataMatrixBufferBytes long, zero beyond what was written.
  std::vector<uint8_t> codewords;
  int32_t codewordCount = 0;  // data codewords (after padding: the capacity)
  std::string text;           // human-readable text, without its NUL
};

using ExpandedData = ExpandedEscapes;

// "~~" is one tilde; "~" and three digits is the byte of that value modulo
// 256 (shown only as a line break for 10, 13 and 29). Any other tilde is
// kept. Nothing when the bytes or the text would not fit the work areas.
std::optional<ExpandedData> ExpandTildeEscapes(std::string_view input);

// The value stream: ASCII codewords and, between a latch (230 or 239) and
// an unlatch (254), C40 or Text values 0 to 39. Nothing when it would pass
// the work area. With `gs1Separators` the byte 29 stands for FNC1 and is
// written as the ASCII codeword 232.
std::optional<std::vector<uint8_t>> SelectEncodation(std::string_view bytes,
                                                     bool gs1Separators = false);

// The C40 (or with `text` the Text) values of one byte, shifts included
// (a byte from 128 on starts with Shift 2 and Upper Shift): 1 to 4 values
// written to `values`, their count returned.
int SchemeValues(uint8_t byte, bool text, uint8_t values[4]);

// The value stream packed into codewords (three values in two codewords);
// every segment ends with an unlatch, so the codewords end in ASCII.
std::optional<std::vector<uint8_t>> PackValues(const std::vector<uint8_t>& values);

// The three steps above; nothing when the input does not fit. `inputLimit`,
// when given, tells whether it was the typed input that passed the work
// area (rather than the codewords it gives).
std::optional<DataMatrixEncoding> EncodeDataMatrix(const unsigned char* data, int32_t dataLength,
                                                   bool* inputLimit = nullptr);

// A GS1 element string (separators as byte 29) after FNC1 in first
// position, with `text` as its human-readable text; nothing when it does
// not fit.
std::optional<DataMatrixEncoding> EncodeGs1DataMatrix(std::string_view elementString,
                                                      std::string text);

// The bytes as they are (no escapes) in ASCII, C40 and Text by the run
// rule, with `text` as the human-readable text; nothing when they do not fit.
std::optional<DataMatrixEncoding> EncodeDataMatrixBytes(std::string_view bytes, std::string text);

// Puts kEciCodeword and the designator's codewords in front of the data
// codewords; false when the buffer cannot hold them.
bool PrependDataMatrixEci(DataMatrixEncoding& encoding, int eci);

// Pads the data codewords up to `capacity` (at most the buffer length).
void PadCodewords(DataMatrixEncoding& encoding, int32_t capacity);

}  // namespace qm
