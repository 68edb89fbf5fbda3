// SPDX-License-Identifier: Apache-2.0
#include "ui/symbol_choice.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "datamatrix/encodation.h"
#include "datamatrix/size_table.h"
#include "gs1/gs1.h"
#include "qrcode/encoder.h"

namespace qm::ui {

namespace {

// The mask keeps the index within the four letters: 0 gives L and 3 gives H.
QChar LevelLetter(int level) { return QChar(u"LMQH"[level & 3]); }

// The same data the renderers hand their encoders: GS1 data as its
// element string, other data with its escapes expanded.
QString QrChoice(const QrCodeSettings& s) {
  const std::string_view typed = StoredData(s.data, s.dataLength);
  // The level is checked before it is cast to QrLevel further down; one out of range gives no
  // text.
  if (typed.empty() || s.eccLevel < kQrLevelL || s.eccLevel > kQrLevelH) return {};
  std::string bytes;
  if (s.gs1 != 0) {
    gs1::ElementString element;
    // ParseBracketed returns the reason for a refusal, so an empty string means the data was
    // parsed.
    if (!gs1::ParseBracketed(typed, element).empty()) return {};
    bytes = std::move(element.data);
  } else {
    bytes = ExpandQrEscapes(typed).bytes;
  }
  // The version and level are found by really encoding with the page's options, so an option that
  // affects the choice has to be copied here too, or the text may differ from the symbol drawn.
  QrEncodeOptions options;
  options.level = static_cast<QrLevel>(s.eccLevel);
  options.version = s.version;
  options.mask = s.mask;
  options.raiseLevel = s.raiseLevel != 0;
  options.data.eciUtf8 = s.eci != 0;
  options.data.gs1 = s.gs1 != 0;
  const QrEncodeResult encoded = EncodeQrCode(bytes, options);
  if (!encoded.symbol) return {};
  const int used = static_cast<int>(encoded.symbol->level);
  QString text =
      QStringLiteral("version %1-%2").arg(encoded.symbol->version).arg(LevelLetter(used));
  // Compares the level in the finished symbol with the one set, so the note appears only when they
  // differ.
  if (used != s.eccLevel) {
    text += QStringLiteral(" (level raised from %1)").arg(LevelLetter(s.eccLevel));
  }
  return text;
}

// Encodes the data first, because the size follows from the number of codewords and not from the
// number of characters typed.
QString DataMatrixChoice(const DataMatrixSettings& s) {
  const std::string_view typed = StoredData(s.data, s.dataLength);
  if (typed.empty()) return {};
  std::optional<DataMatrixEncoding> encoding;
  if (s.gs1 != 0) {
    gs1::ElementString element;
    if (!gs1::ParseBracketed(typed, element).empty()) return {};
    encoding = EncodeGs1DataMatrix(element.data, std::move(element.text));
  } else {
    bool inputLimit = false;
    encoding = EncodeDataMatrix(s.data.data(), s.dataLength, &inputLimit);
  }
  if (!encoding) return {};
  const DataMatrixSymbolSize* size = SmallestSymbolFor(encoding->codewordCount);
  // No size in the table holds that many codewords.
  if (size == nullptr) return {};
  return QStringLiteral("%1 \u00d7 %2 modules").arg(size->symbolRows).arg(size->symbolColumns);
}

}  // namespace

// The active type is kept in linearSettings even when the symbol is two-dimensional; its data is
// in the record of its own kind.
QString ChosenSymbolSize() {
  switch (linearSettings.codeType) {
    case kQrCode:
      return QrChoice(qrCodeSettings);
    case kDataMatrix:
      return DataMatrixChoice(dataMatrixSettings);
    default:
      return {};
  }
}

}  // namespace qm::ui
