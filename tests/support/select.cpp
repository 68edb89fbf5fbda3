// SPDX-License-Identifier: Apache-2.0
#include "tests/support/select.h"

#include "core/settings.h"
#include "core/symbology.h"
#include "core/text_codec.h"
#include "databar/databar.h"
#include "output/active_symbol.h"
#include "qrcode/micro_renderer.h"

namespace qm::test {

// Resets the global settings, makes codeType the active symbology and stores the data in the
// settings of its family. The defaults come first, as they would otherwise overwrite what is
// stored here. The families differ in storage: some take the text through StoreSymbolText with a
// separate length, others take an ANSI string.
void SelectSymbol(int codeType, std::u16string_view data, std::u16string_view addOn) {
  SetDefaultSettings();
  SetDefaultFamilySettings();
  linearSettings.codeType = static_cast<int16_t>(codeType);
  const Symbology* row = FindSymbology(codeType);
  // A code without a row is handled as a linear one.
  switch (row != nullptr ? row->family : SymbolFamily::kLinear) {
    case SymbolFamily::kPdf417:
      StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, data);
      break;
    case SymbolFamily::kDataMatrix:
      StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, data);
      break;
    case SymbolFamily::kQrCode:
      StoreSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength, data);
      break;
    case SymbolFamily::kMicroQr:
      microQrSettings.data = ToAnsi(data);
      break;
    case SymbolFamily::kDataBar:
      StoreSymbolText(dataBarSettings.data, dataBarSettings.dataLength, data);
      break;
    case SymbolFamily::kAztec:
      aztecSettings.data = ToAnsi(data);
      break;
    case SymbolFamily::kMaxiCode:
      maxiCodeSettings.data = ToAnsi(data);
      break;
    default:
      // Only this branch uses addOn; the other families ignore it.
      StoreLinearText(linearSettings, data, addOn);
      break;
  }
}

}  // namespace qm::test
