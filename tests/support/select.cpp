#include "tests/support/select.h"

#include "core/settings.h"
#include "core/text_codec.h"

namespace qm::test {

void SelectSymbol(int codeType, std::u16string_view data, std::u16string_view addOn) {
  SetDefaultSettings();
  linearSettings.codeType = static_cast<int16_t>(codeType);
  if (codeType == kPdf417) {
    StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, data);
  } else if (codeType == kDataMatrix) {
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, data);
  } else if (codeType == kQrCode) {
    StoreSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength, data);
  } else {
    StoreLinearText(linearSettings, data, addOn);
  }
}

}  // namespace qm::test
