// SPDX-License-Identifier: Apache-2.0
// The printer's own barcode commands for a symbol the program would draw:
// ^BY with the module, ratio and height in dots as the program computes
// them at the printer's resolution (whole dots, as --snap-to-dots draws),
// and the symbology's ^B command with the data in the form the printer
// takes, so that the printer makes the same bars or modules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/render_target.h"
#include "output/active_symbol.h"

namespace qm {

// The parameters of one native field, as the tests compare them with the
// engine's figures.
struct ZplNativeField {
  std::string command;  // "^BE", "^BC", ...
  int32_t moduleDots = 0;
  double ratio = 0;  // ^BY's ratio; 0 where the symbology has no wide elements
  int32_t heightDots = 0;
  std::string fieldData;  // what goes between ^FD and ^FS, escapes included
  std::string text;       // the whole field: ^BY, the command and ^FD ... ^FS
};

// The native field of the symbol, or nothing with `why` saying why the
// printer's command would not make the same symbol (the caller draws it
// as a graphic then). `measured` is a measuring render of the symbol at
// `dpi` with whole dots (its report says the rows and columns chosen).
std::optional<ZplNativeField> MakeZplNativeField(const SymbolSettings& symbol,
                                                 const RenderTarget& measured, int32_t dpi,
                                                 std::string& why);

// Bytes as ZPL field data under ^FH_: the printable ones as they are, and
// ^, ~, _, control bytes and bytes above 126 as _ and two hex digits.
std::string ZplFieldHex(std::string_view bytes);

}  // namespace qm
