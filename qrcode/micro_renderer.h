// SPDX-License-Identifier: Apache-2.0
// Draws a Micro QR or an rMQR symbol from MicroQrSettings: the record's
// code picks the kind.
#pragma once

#include <cstdint>
#include <string>

#include "core/render_target.h"
#include "core/settings.h"

namespace qm {

// The codes of the two kinds in the symbology table.
constexpr int16_t kMicroQrCode = 33;
constexpr int16_t kRmqrCode = 34;

struct MicroQrSettings {
  int16_t codeType = kMicroQrCode;  // kMicroQrCode or kRmqrCode
  std::string data;                 // the bytes the symbol holds, as they are
  // QrEccLevel. Micro QR: L, M or Q (at L the data may go into M1, which
  // has error detection only). rMQR: M or H.
  int32_t eccLevel = kQrLevelM;
  // 0 automatic. Micro QR: 1 to 4 for M1 to M4. rMQR: 1 to 32, R7x43 to
  // R17x139 in the order of the table (by height, then width).
  int32_t version = 0;
  // rMQR, automatic size: 0 any height, else 7, 9, 11, 13, 15 or 17 modules
  // (a fixed size must have it). Micro QR ignores it.
  int32_t rmqrHeight = 0;
  // Micro QR: -1 automatic, 0 to 3. rMQR has one mask and ignores it.
  int32_t mask = -1;
  int32_t moduleSize = 50;  // 1/100 mm
  int32_t showText = 0;     // bool
  int32_t textPosition = 1;
  int32_t textAlignment = 0;
  char16_t fontFace[kFontFaceUnits] = u"Arial";
  int32_t fontSize = 10;
};

// What a drawn symbol is: for the status line and the verbose output.
struct MicroQrChoice {
  int version = 0;   // 1 to 4 (M1 to M4) or 1 to 32 (rMQR)
  char level = 0;    // 'L', 'M', 'Q' or 'H'; 'D' for M1's error detection
  std::string name;  // "M1", "M2-L", "R7x43-M"
};

// Returns 1 when a symbol was drawn, 0 when nothing was (the target's width
// and height keep their previous values and its refusal says why). The
// symbol's top left module lies at the origin; width and height are the
// symbol's, plus one module and the text below it when the text is shown.
// No quiet zone is drawn (it is 2 modules wide, reported for the outputs).
// `choice`, when given, receives the version and level of a drawn symbol.
int RenderMicroQr(RenderTarget& target, const MicroQrSettings& settings,
                  MicroQrChoice* choice = nullptr);

}  // namespace qm
