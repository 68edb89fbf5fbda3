#include "ui/facts_text.h"

namespace qm::ui {

namespace {

constexpr const char* kEan13 =
    "Code EAN 13: Contains thirteen digits including checksum, 2 or 5 digit add-on allowed. Only "
    "numbers allowed. Recommended module width (SC2): 0.33mm. Vary between 0.27mm and 0.66mm.";

constexpr const char* kFacts[15] = {
    "Code EAN 8: Contains eight digits including checksum. Only numbers allowed. Recommended "
    "module width (SC2): 0.33mm. Vary between 0.27mm and 0.66mm.",
    kEan13,
    kEan13,
    kEan13,
    "Code UPC-E: Contains eight digits including checksum. Only numbers allowed. The first "
    "number must be 0 or 1. Recommended module width (100%): 0.33mm. Vary between 0.27mm and "
    "0.66mm.",
    "Code UPC-A: Contains twelve digits including checksum. Only numbers allowed. Recommended "
    "module width (100%): 0.33mm. Vary between 0.27mm and 0.66mm.",
    "Code 39: Contains between 2 and 40 digits. Checksum not mandatory. Numbers 0-9, Letters "
    "A-Za-z some special characters. Module width: from 0.30mm. Ratio 2.0-3.0.",
    "Code 128: Contains between 2 and 40 digits. Checksum not mandatory but recommended. Full "
    "ASCII, numbers only will result in more compact Code 128C subset. Module width: from "
    "0.30mm.",
    "Code 128 EAN/UCC: Contains between 2 and 40 digits. Checksum mandatory. Full ASCII, numbers "
    "only will result in more compact Code 128C subset. Module width: from 0.30mm.",
    "Code 2/5 Interleaved: Contains between 2 and 40 digits. Numbers only. Checksum not "
    "mandatory but recommended. Module width: from 0.30mm. Ratio 2.0-3.0.",
    "Code 2/5 Industrial: Contains between 2 and 40 digits. Numbers only. Checksum not "
    "mandatory. Module width: from 0.30mm. Ratio 2.0-3.0.",
    "Codabar: Contains between 2 and 20 digits. Numbers only. No checksum. Module width: from "
    "0.30mm. Ratio 2.0-3.0. Implemented is Codabar Type D.",
    "Postnet (US only): Contains either 5 (ZIP only), 9 (ZIP+4) or 11 (ZIP+4+Delivery Point) "
    "digits. Numbers only. Checksum mandatory. Module width: from 0.50mm. Height 5mm.",
    "PDF417: Encodes up to 1800 bytes of data. It's recommended to leave the settings at "
    "defaults. Human readable text is usually disabled.",
    "Datamatrix: Encodes up to 3000 bytes of data. Module width from 0.30 mm. It's recommended "
    "to leave the settings at defaults. Human readable text is usually disabled.",
};

}  // namespace

QString FactsText(int16_t codeType) {
  if (codeType < 0 || codeType > 14) return {};
  return QString::fromUtf8(kFacts[codeType]);
}

}  // namespace qm::ui
