// SPDX-License-Identifier: Apache-2.0
// The one dispatch from an output to the renderer of a symbology.
#pragma once

#include <cstdint>
#include <string>

#include "aztec/aztec_settings.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "maxicode/maxicode_settings.h"

namespace qm {

struct MicroQrSettings;
struct DataBarSettings;

// What one symbol is drawn from: the symbology and the records of its
// family (a record not given refuses). The window's are the process-wide
// records; a batch worker hands its own.
struct SymbolSettings {
  int16_t codeType = kEan8;
  const LinearSettings* linear = nullptr;
  const Pdf417Settings* pdf417 = nullptr;
  const DataMatrixSettings* dataMatrix = nullptr;
  const QrCodeSettings* qrCode = nullptr;
  const OutputSettings* output = nullptr;    // none: quiet zones, dots and reduction off
  const MicroQrSettings* microQr = nullptr;  // Micro QR and rMQR
  const DataBarSettings* dataBar = nullptr;  // codes 24 to 30
  const AztecSettings* aztec = nullptr;      // Aztec Code and Aztec Runes
  const MaxiCodeSettings* maxiCode = nullptr;
};

// The process-wide records of the families that came after the window's
// first pages, beside core's (settings.h): the window's pages and the
// command line write them as they write the others.
extern MicroQrSettings microQrSettings;
extern DataBarSettings dataBarSettings;
extern AztecSettings aztecSettings;
extern MaxiCodeSettings maxiCodeSettings;

// Their start values (SetDefaultSettings stores core's).
void SetDefaultFamilySettings();

// The process-wide records, codeType from linearSettings.
SymbolSettings ActiveSymbolSettings();

// Draws the symbology `settings.codeType` selects, by its family in the
// symbology table, with the target's surface, origin and dpi. Reads and
// writes nothing process-wide, so workers may call it on targets and
// records of their own in parallel. Returns the renderer's 1 (drawn) or 0
// (nothing drawn, the reason in target.refusal).
int RenderSymbol(RenderTarget& target, const SymbolSettings& settings);

// RenderSymbol with the process-wide records.
int RenderActiveSymbol(RenderTarget& target);

// The name of the active symbology, for messages ("EAN-8").
const char* ActiveSymbologyName();

// Why the last render of the active symbology into `target` drew nothing,
// in one line for a person (RefusalMessage at that resolution).
std::string ActiveRefusalMessage(const RenderTarget& target, int32_t dpi);

}  // namespace qm
