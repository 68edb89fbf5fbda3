// SPDX-License-Identifier: Apache-2.0
#include "output/active_symbol.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "aztec/aztec_renderer.h"
#include "core/symbology.h"
#include "databar/databar.h"
#include "datamatrix/datamatrix_renderer.h"
#include "linear/linear_frame.h"
#include "maxicode/maxicode_renderer.h"
#include "output/artwork.h"
#include "pdf417/pdf417_renderer.h"
#include "qrcode/micro_renderer.h"
#include "qrcode/qrcode_renderer.h"

namespace qm {

namespace {

// Draws the symbol a code type names by passing its settings record to the renderer of its family.
// RenderSymbol is the entry: it clears the target's choice text, then DrawFamily settles sizes and
// output options on copies, looks up the family and calls the renderer, and a text about the
// chosen size follows a successful draw. The active settings are shared globals that
// ActiveSymbolSettings bundles as pointers, so they must stay alive and unchanged during a draw. A
// family whose record is null is refused through NoRecord.
int NoRecord(RenderTarget& target, const Symbology& row) {
  target.refusal = {};
  return Refuse(target, Refusal::kNoData, "there are no " + std::string(row.label) + " settings");
}

}  // namespace

MicroQrSettings microQrSettings;
DataBarSettings dataBarSettings;
AztecSettings aztecSettings;
MaxiCodeSettings maxiCodeSettings;

// Resets these four records only; the linear, PDF417, Data Matrix, QR Code and output settings
// keep their values. Assigning in place keeps pointers handed out by ActiveSymbolSettings valid.
void SetDefaultFamilySettings() {
  microQrSettings = MicroQrSettings{};
  dataBarSettings = DataBarSettings{};
  aztecSettings = AztecSettings{};
  maxiCodeSettings = MaxiCodeSettings{};
}

SymbolSettings ActiveSymbolSettings() {
  // The code type comes from the linear record whatever the family, so that field also selects the
  // two-dimensional symbols.
  SymbolSettings settings{linearSettings.codeType, &linearSettings, &pdf417Settings,
                          &dataMatrixSettings,     &qrCodeSettings, &outputSettings};
  settings.microQr = &microQrSettings;
  settings.dataBar = &dataBarSettings;
  settings.aztec = &aztecSettings;
  settings.maxiCode = &maxiCodeSettings;
  return settings;
}

namespace {

// The report of Data Matrix and PDF417 in words.
std::string ReportChoice(const SymbolReport& report, SymbolFamily family) {
  // No rows means there is nothing to describe, and the choice text stays empty.
  if (report.rows <= 0) return {};
  const std::string codewords = std::to_string(report.dataCodewords) + " of " +
                                std::to_string(report.capacity) + " data codewords";
  if (family == SymbolFamily::kDataMatrix) {
    return std::to_string(report.rows) + " x " + std::to_string(report.columns) + " modules, " +
           codewords;
  }
  return std::to_string(report.rows) + " rows x " + std::to_string(report.columns) +
         (report.columns == 1 ? " data column" : " data columns") + ", level " +
         std::to_string(report.eccLevel) + ", " + codewords;
}

// Declared ahead because RenderSymbol calls it before its definition; both unnamed namespace
// blocks are the same namespace.
int DrawFamily(RenderTarget& target, const SymbolSettings& given);

}  // namespace

int RenderSymbol(RenderTarget& target, const SymbolSettings& settings) {
  // Cleared before drawing so that a refused symbol does not keep the text of the one before.
  target.choice.clear();
  const Symbology* row = FindSymbology(settings.codeType);
  const int drawn = DrawFamily(target, settings);
  // Only these two families are described from target.report, and only after the draw. Micro QR,
  // Aztec and MaxiCode set their text inside DrawFamily, and an unknown code has no row.
  if (drawn != 0 && row != nullptr &&
      (row->family == SymbolFamily::kDataMatrix || row->family == SymbolFamily::kPdf417)) {
    target.choice = ReportChoice(target.report, row->family);
  }
  return drawn;
}

namespace {

int DrawFamily(RenderTarget& target, const SymbolSettings& given) {
  // A copy, because the fitted dots are written into it; without an output record the defaults
  // apply.
  OutputSettings output = given.output != nullptr ? *given.output : OutputSettings{};
  // An explicit module size in dots wins over a width to fit.
  if (output.fitWidth > 0 && output.moduleDots <= 0) {
    std::string why;
    int32_t dots = 0;
    if (!FitModuleDots(given, output, target.margin, dots, why)) {
      // This return comes before the reset further down, so the quiet zones of an earlier symbol
      // are cleared here too.
      target.quiet = {};
      return Refuse(target, Refusal::kModuleSize, std::move(why));
    }
    output.moduleDots = dots;
  }
  // The width has become a dot count by now, or was overruled by one, so target.output carries no
  // second request for the size.
  output.fitWidth = 0;
  target.output = output;
  target.quietZones = output.quietZones != 0;
  // Whole printer dots at the printer's resolution: wide elements too.
  target.snapToDots =
      output.snapToDots != 0 || (output.moduleDots > 0 && output.dotsDpi == target.dpi);
  target.barWidthReduction = output.barWidthReduction;
  target.quiet = {};
  // Copies the pointers, not the records: only the linear one is redirected below, and the
  // caller's records are not written to.
  SymbolSettings settings = given;
  // The linear record's module follows a module of dots (EAN's digits are
  // sized from it), and its bar height a height in X dimensions.
  LinearSettings sized{};
  if (settings.linear != nullptr && (output.moduleDots > 0 || output.heightX > 0)) {
    sized = *settings.linear;
    double xMm = sized.moduleWidth / 100.0;
    if (output.moduleDots > 0 && output.dotsDpi > 0) {
      // Dots to millimetres: 4 dots at 300 dpi are 4 x 25.4 / 300 = 0.3387 mm, stored as 34
      // hundredths.
      xMm = output.moduleDots * 25.4 / output.dotsDpi;
      sized.moduleWidth = static_cast<int16_t>(std::clamp(std::lround(xMm * 100), 1L, 32767L));
    }
    if (output.heightX > 0) {
      // Uses the unrounded module: a height of 10 X at 0.3387 mm gives 339, where the rounded 34
      // would give 340. The clamp keeps the result positive and within 16 bits.
      sized.moduleHeight =
          static_cast<int16_t>(std::clamp(std::lround(output.heightX * xMm * 100), 1L, 32767L));
    }
    // Points at a local declared outside this block, so it stays alive until the renderer returns.
    settings.linear = &sized;
  }
  const Symbology* row = FindSymbology(settings.codeType);
  if (row == nullptr || row->family == SymbolFamily::kLinear) {
    // A code the table lacks goes to the linear frame, which refuses it.
    if (settings.linear == nullptr) {
      target.refusal = {};
      return Refuse(target, Refusal::kInvalidData, "there are no linear settings");
    }
    if (settings.linear->codeType == settings.codeType) {
      return RenderLinear(target, *settings.linear);
    }
    // When the record names another code, a copy takes the requested one and the caller's record
    // keeps its own.
    LinearSettings linear = *settings.linear;
    linear.codeType = settings.codeType;
    return RenderLinear(target, linear);
  }
  switch (row->family) {
    case SymbolFamily::kPdf417:
      if (settings.pdf417 == nullptr) return NoRecord(target, *row);
      return RenderPdf417(target, *settings.pdf417);
    case SymbolFamily::kDataMatrix:
      if (settings.dataMatrix == nullptr) return NoRecord(target, *row);
      return RenderDataMatrix(target, *settings.dataMatrix);
    case SymbolFamily::kQrCode:
      if (settings.qrCode == nullptr) return NoRecord(target, *row);
      return RenderQrCode(target, *settings.qrCode);
    case SymbolFamily::kMicroQr: {
      if (settings.microQr == nullptr) return NoRecord(target, *row);
      MicroQrChoice choice;
      int drawn = 0;
      if (settings.microQr->codeType == settings.codeType) {
        drawn = RenderMicroQr(target, *settings.microQr, &choice);
      } else {
        // The requested code type overrules the record's here as well, on a copy.
        MicroQrSettings kind = *settings.microQr;
        kind.codeType = settings.codeType;
        drawn = RenderMicroQr(target, kind, &choice);
      }
      if (drawn != 0) {
        // The name carries the level ("M2-L"); M1 has error detection only.
        target.choice = choice.name + (choice.level == 'D' ? ", error detection only" : "");
      }
      return drawn;
    }
    case SymbolFamily::kDataBar: {
      if (settings.dataBar == nullptr) return NoRecord(target, *row);
      if (settings.dataBar->codeType == settings.codeType) {
        return RenderDataBar(target, *settings.dataBar);
      }
      DataBarSettings dataBar = *settings.dataBar;
      dataBar.codeType = settings.codeType;
      return RenderDataBar(target, dataBar);
    }
    case SymbolFamily::kAztec: {
      if (settings.aztec == nullptr) return NoRecord(target, *row);
      // Runes share the Aztec record, so the table row's code, not the record, picks the renderer.
      const bool rune = row->code == kAztecRunes;
      const int drawn =
          rune ? RenderAztecRunes(target, *settings.aztec) : RenderAztec(target, *settings.aztec);
      if (drawn == 0) return 0;
      // The size is worked out again from the settings after the draw; if none comes back, the
      // symbol still counts as drawn and just has no text. Runes get the size text without
      // codeword counts.
      if (std::optional<AztecChosenSize> size = AztecSizeOf(*settings.aztec, rune)) {
        target.choice = size->text;
        if (!rune) {
          target.choice += ", " + std::to_string(size->dataCodewords) + " data and " +
                           std::to_string(size->checkCodewords) + " check codewords";
        }
      }
      return drawn;
    }
    case SymbolFamily::kMaxiCode: {
      if (settings.maxiCode == nullptr) return NoRecord(target, *row);
      MaxiCodeReport report;
      const int drawn = RenderMaxiCode(target, *settings.maxiCode, &report);
      // The report is filled only for a drawn symbol. The text reads like "mode 4, 20 of 93
      // codewords".
      if (drawn != 0) {
        target.choice = "mode " + std::to_string(report.mode) + ", " +
                        std::to_string(report.messageCodewords) + " of " +
                        std::to_string(report.capacity) + " codewords";
      }
      return drawn;
    }
    // Linear codes have already returned above; the case completes the switch and would fall to
    // the refusal below.
    case SymbolFamily::kLinear:
      break;
  }
  return Refuse(target, Refusal::kInvalidData);
}

}  // namespace

int RenderActiveSymbol(RenderTarget& target) {
  return RenderSymbol(target, ActiveSymbolSettings());
}

const char* ActiveSymbologyName() {
  const Symbology* row = FindSymbology(linearSettings.codeType);
  // The labels are literals, so their views end in a NUL.
  return row != nullptr ? row->label.data() : "the selected symbology";
}

// Worded for the code type selected at the time of this call, so ask before the selection changes
// after a refused draw.
std::string ActiveRefusalMessage(const RenderTarget& target, int32_t dpi) {
  return RefusalMessage(target.refusal, linearSettings.codeType, dpi);
}

}  // namespace qm
