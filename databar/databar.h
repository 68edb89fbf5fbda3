// SPDX-License-Identifier: Apache-2.0
// GS1 DataBar: the settings record of its seven types and their renderer.
#pragma once

#include <cstdint>

#include "core/render_target.h"
#include "core/settings.h"

namespace qm {

// The codeType numbers of the DataBar rows of the symbology table.
enum DataBarCodeType : int16_t {
  kDataBarOmni = 24,
  kDataBarTruncated = 25,
  kDataBarStacked = 26,
  kDataBarStackedOmni = 27,
  kDataBarLimited = 28,
  kDataBarExpanded = 29,
  kDataBarExpandedStacked = 30,
};

struct DataBarSettings {
  // GS1 data with its identifiers in brackets, "(01)09501101530003"; the
  // types other than Expanded also take the 13 or 14 digits of the GTIN.
  SymbolData data;  // owned by the record
  int32_t dataLength = 0;
  int16_t codeType = kDataBarOmni;  // DataBarCodeType
  int32_t moduleWidth = 33;         // 1/100 mm, the X dimension
  // Expanded Stacked: symbol characters a row, 2 to 20 and even.
  int32_t segmentsPerRow = 4;
  int32_t showText = 1;  // bool: the data in brackets under the symbol
  int32_t textPosition = 1;
  int32_t textAlignment = 0;
  char16_t fontFace[kFontFaceUnits] = {u'A', u'r', u'i', u'a', u'l'};
  int32_t fontSize = 10;  // points
};

// Returns 1 when a symbol was drawn, 0 when nothing was (the target's width
// and height keep their previous values and its refusal says why). The
// symbol's top left module lies at the origin; the height includes one
// module and the text below it when the text is shown. DataBar asks for no
// quiet zone beyond its guards (Limited: 1 module left, 5 right).
int RenderDataBar(RenderTarget& target, const DataBarSettings& settings);

}  // namespace qm
