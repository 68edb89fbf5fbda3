// SPDX-License-Identifier: Apache-2.0
// The record an Aztec Code or Aztec rune is drawn from.
#pragma once

#include <cstdint>
#include <string>

#include "aztec/symbol.h"
#include "core/settings.h"

namespace qm {

// The codes of the symbology table's two Aztec rows.
constexpr int16_t kAztecCode = 31;
constexpr int16_t kAztecRunes = 32;

constexpr int32_t kAztecNoEci = -1;

struct AztecSettings {
  // The typed bytes: tilde escapes as in QR Code ("~~", "~ddd"); with gs1
  // bracketed element strings; for a rune a number from 0 to 255.
  std::string data;
  int32_t moduleSize = 50;                       // 1/100 mm
  int32_t eccPercent = kAztecDefaultEccPercent;  // 5..95: check words, plus 3
  int32_t layers = 0;                            // 0 smallest that holds the data, 1..32
  int32_t compact = 1;                           // bool, with layers: compact (1..4) or full
  int32_t eci = kAztecNoEci;                     // -1 none, 0..999999 written first
  int32_t gs1 = 0;                               // bool: FNC1 first, separators FLG(0)
  int32_t showText = 0;                          // bool
  int32_t textPosition = 1;
  int32_t textAlignment = 0;
  char16_t fontFace[kFontFaceUnits] = u"Arial";
  int32_t fontSize = 10;
};

}  // namespace qm
