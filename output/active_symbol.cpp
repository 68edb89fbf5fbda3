#include "output/active_symbol.h"

#include "core/linear_frame.h"
#include "core/settings.h"
#include "datamatrix/datamatrix_renderer.h"
#include "pdf417/pdf417_renderer.h"
#include "qrcode/qrcode_renderer.h"

namespace qm {

int RenderActiveSymbol(RenderTarget& target) {
  switch (linearSettings.codeType) {
    case kPdf417:
      return RenderPdf417(target, pdf417Settings);
    case kDataMatrix:
      return RenderDataMatrix(target, dataMatrixSettings);
    case kQrCode:
      return RenderQrCode(target, qrCodeSettings);
    default:
      return RenderLinear(target, linearSettings);
  }
}

const char* ActiveSymbologyName() {
  static const char* const kNames[] = {"EAN-8",
                                       "EAN-13",
                                       "EAN-13 with 2-digit add-on",
                                       "EAN-13 with 5-digit add-on",
                                       "UPC-E",
                                       "UPC-A",
                                       "Code 39",
                                       "Code 128",
                                       "Code 128 EAN/UCC",
                                       "2 of 5 Interleaved",
                                       "2 of 5 Industrial",
                                       "Codabar",
                                       "Postnet",
                                       "PDF417",
                                       "Data Matrix",
                                       "QR Code"};
  int type = linearSettings.codeType;
  if (type < 0 || type > 15) return "the selected symbology";
  return kNames[type];
}

}  // namespace qm
