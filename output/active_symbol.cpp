#include "output/active_symbol.h"

#include "core/linear_frame.h"
#include "core/settings.h"
#include "core/symbology.h"
#include "datamatrix/datamatrix_renderer.h"
#include "pdf417/pdf417_renderer.h"

namespace qm {

int RenderActiveSymbol(RenderTarget& target) {
  const Symbology* row = FindSymbology(linearSettings.codeType);
  // A code the table lacks goes to the linear frame, which refuses it.
  switch (row != nullptr ? row->family : SymbolFamily::kLinear) {
    case SymbolFamily::kLinear:
      return RenderLinear(target, linearSettings);
    case SymbolFamily::kPdf417:
      return RenderPdf417(target, pdf417Settings);
    case SymbolFamily::kDataMatrix:
      return RenderDataMatrix(target, dataMatrixSettings);
    case SymbolFamily::kQrCode:
      break;
  }
  target.refusal = {};
  return Refuse(target, Refusal::kInvalidData, "this program draws no " + std::string(row->label));
}

const char* ActiveSymbologyName() {
  const Symbology* row = FindSymbology(linearSettings.codeType);
  // The labels are literals, so their views end in a NUL.
  return row != nullptr ? row->label.data() : "the selected symbology";
}

std::string ActiveRefusalMessage(const RenderTarget& target, int32_t dpi) {
  return RefusalMessage(target.refusal, linearSettings.codeType, dpi);
}

}  // namespace qm
