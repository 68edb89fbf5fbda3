// The one table of symbologies: every fact the program keeps about a
// symbology beside its encoder. The renderer dispatch, the command line's
// type names and help, the window's code-type list and facts text and the
// refusal messages all read from here; adding a symbology is a row here and
// its encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm {

// Which renderer draws a symbology (and which page of the window sets it).
enum class SymbolFamily : uint8_t { kLinear, kPdf417, kDataMatrix, kQrCode, kMaxiCode };

// How the linear page treats its controls for a code type: the values it
// forces into the record (-1 leaves the field alone) and the controls it
// enables. Unused for the other families.
struct LinearPageRow {
  int8_t checksum = -1;
  int8_t showStartStop = -1;
  int8_t showChecksum = -1;
  bool checksumBox = false;
  bool showChecksumBox = false;
  bool startStopBox = false;
  bool ratio = false;
  bool addOn = false;
  bool fonts = false;
};

// The white space a symbology's standard asks for on each side, in modules
// (X dimensions) and, where a postal rule gives it, in millimetres: the
// zone is the larger of the two. Linear symbols need it left and right;
// two-dimensional ones on all four sides.
struct QuietZoneRule {
  float left = 0;      // modules
  float right = 0;     // modules
  float vertical = 0;  // modules, above and below
  float horizontalMm = 0;
  float verticalMm = 0;
};

struct Symbology {
  int16_t code;               // the codeType number
  std::string_view name;      // command-line name (--type)
  std::string_view label;     // the name in messages ("EAN-8")
  std::string_view listText;  // the window's code-type list ("Code EAN 8"); linear only
  SymbolFamily family;
  std::string_view facts;    // the short description under the preview
  std::string_view accepts;  // what the data may be, said when it is refused
  LinearPageRow page;        // linear only
  QuietZoneRule quietZone;
};

namespace symbology_rows {

inline constexpr std::string_view kEan13Facts =
    "Code EAN 13: Contains thirteen digits including checksum, 2 or 5 digit add-on allowed. Only "
    "numbers allowed. Recommended module width (SC2): 0.33mm. Vary between 0.27mm and 0.66mm.";
inline constexpr std::string_view kEan13Accepts =
    "EAN-13 takes 12 or 13 digits; an add-on of 2 or 5 characters must be digits";

inline constexpr LinearPageRow kEanPage{1, 0, 1, false, false, false, false, false, false};
inline constexpr LinearPageRow kEanAddOnPage{1, 0, 1, false, false, false, false, true, false};
inline constexpr LinearPageRow kCode39Page{-1, -1, -1, true, true, true, true, false, true};
// The check character is mandatory in Code 128: the box shows it forced on.
inline constexpr LinearPageRow kCode128Page{1, 0, -1, false, true, false, false, false, true};
inline constexpr LinearPageRow kTwoOfFivePage{-1, 0, -1, true, true, false, true, false, true};
inline constexpr LinearPageRow kCodabarPage{0, 0, 0, false, false, false, true, false, true};
inline constexpr LinearPageRow kPostnetPage{1, 0, 0, false, false, false, false, false, true};

}  // namespace symbology_rows

inline constexpr Symbology kSymbologies[] = {
    {0,
     "ean8",
     "EAN-8",
     "Code EAN 8",
     SymbolFamily::kLinear,
     "Code EAN 8: Contains eight digits including checksum. Only numbers allowed. Recommended "
     "module width (SC2): 0.33mm. Vary between 0.27mm and 0.66mm.",
     "EAN-8 takes 7 or 8 digits; an add-on of 2 or 5 characters must be digits",
     symbology_rows::kEanPage,
     {7, 7}},
    {1,
     "ean13",
     "EAN-13",
     "Code EAN 13",
     SymbolFamily::kLinear,
     symbology_rows::kEan13Facts,
     symbology_rows::kEan13Accepts,
     symbology_rows::kEanPage,
     {11, 7}},
    {2,
     "ean13-addon2",
     "EAN-13 with 2-digit add-on",
     "Code EAN Addon 2",
     SymbolFamily::kLinear,
     symbology_rows::kEan13Facts,
     symbology_rows::kEan13Accepts,
     symbology_rows::kEanAddOnPage,
     {11, 5}},
    {3,
     "ean13-addon5",
     "EAN-13 with 5-digit add-on",
     "Code EAN Addon 5",
     SymbolFamily::kLinear,
     symbology_rows::kEan13Facts,
     symbology_rows::kEan13Accepts,
     symbology_rows::kEanAddOnPage,
     {11, 5}},
    {4,
     "upce",
     "UPC-E",
     "Code UPC-E",
     SymbolFamily::kLinear,
     "Code UPC-E: Contains eight digits including checksum. Only numbers allowed. The first "
     "number must be 0 or 1. Recommended module width (100%): 0.33mm. Vary between 0.27mm and "
     "0.66mm.",
     "UPC-E takes 7 or 8 digits, the first (the number system) 0 or 1",
     symbology_rows::kEanPage,
     {9, 7}},
    {5,
     "upca",
     "UPC-A",
     "Code UPC-A",
     SymbolFamily::kLinear,
     "Code UPC-A: Contains twelve digits including checksum. Only numbers allowed. Recommended "
     "module width (100%): 0.33mm. Vary between 0.27mm and 0.66mm.",
     "UPC-A takes 11 or 12 digits",
     symbology_rows::kEanPage,
     {9, 9}},
    {6,
     "code39",
     "Code 39",
     "Code 39",
     SymbolFamily::kLinear,
     "Code 39: Contains between 2 and 40 digits. Checksum not mandatory. Numbers 0-9, Letters "
     "A-Za-z some special characters. Module width: from 0.30mm. Ratio 2.0-3.0.",
     "Code 39 takes ASCII characters 0 to 127; escapes ~nnn must give 0 to 127 (nnn modulo 256)",
     symbology_rows::kCode39Page,
     {10, 10}},
    {7,
     "code128",
     "Code 128",
     "Code 128",
     SymbolFamily::kLinear,
     "Code 128: Contains between 2 and 40 digits. Checksum not mandatory but recommended. Full "
     "ASCII, numbers only will result in more compact Code 128C subset. Module width: from "
     "0.30mm.",
     "Code 128 takes ASCII but DEL; an escape ~nnn must give 0 to 126, 196, 197, 202 or 999",
     symbology_rows::kCode128Page,
     {10, 10}},
    {8,
     "code128-ean-ucc",
     "Code 128 EAN/UCC",
     "Code 128 EAN / UCC",
     SymbolFamily::kLinear,
     "Code 128 EAN/UCC: Contains between 2 and 40 digits. Checksum mandatory. Full ASCII, numbers "
     "only will result in more compact Code 128C subset. Module width: from 0.30mm.",
     "Code 128 EAN/UCC takes ASCII but DEL; an escape ~nnn must give 0 to 126, 196, 197, 202 or "
     "999",
     symbology_rows::kCode128Page,
     {10, 10}},
    {9,
     "2of5-interleaved",
     "2 of 5 Interleaved",
     "Code 2/5 Interleaved",
     SymbolFamily::kLinear,
     "Code 2/5 Interleaved: Contains between 2 and 40 digits. Numbers only. Checksum not "
     "mandatory but recommended. Module width: from 0.30mm. Ratio 2.0-3.0.",
     "2 of 5 Interleaved takes digits only",
     symbology_rows::kTwoOfFivePage,
     {10, 10}},
    {10,
     "2of5-industrial",
     "2 of 5 Industrial",
     "Code 2/5 Industrial",
     SymbolFamily::kLinear,
     "Code 2/5 Industrial: Contains between 2 and 40 digits. Numbers only. Checksum not "
     "mandatory. Module width: from 0.30mm. Ratio 2.0-3.0.",
     "2 of 5 Industrial takes digits only",
     symbology_rows::kTwoOfFivePage,
     {10, 10}},
    {11,
     "codabar",
     "Codabar",
     "Codabar",
     SymbolFamily::kLinear,
     "Codabar: Contains between 2 and 20 digits. Numbers only. No checksum. Module width: from "
     "0.30mm. Ratio 2.0-3.0. Implemented is Codabar Type D.",
     "Codabar takes digits and - $ : / . +, with a b c d only as its first and last "
     "characters (the start and stop)",
     symbology_rows::kCodabarPage,
     {10, 10}},
    {12,
     "postnet",
     "Postnet",
     "Postnet",
     SymbolFamily::kLinear,
     "Postnet (US only): Contains either 5 (ZIP only), 9 (ZIP+4) or 11 (ZIP+4+Delivery Point) "
     "digits. Numbers only. Checksum mandatory. Module width: from 0.50mm. Height 5mm.",
     "Postnet takes 5, 9 or 11 digits",
     symbology_rows::kPostnetPage,
     {0, 0, 0, 3.175f, 1.016f}},
    {13,
     "pdf417",
     "PDF417",
     "",
     SymbolFamily::kPdf417,
     "PDF417: Encodes up to 1800 bytes of data. It's recommended to leave the settings at "
     "defaults. Human readable text is usually disabled.",
     "PDF417 data must fit 923 codewords",
     {},
     {2, 2, 2}},
    {14,
     "datamatrix",
     "Data Matrix",
     "",
     SymbolFamily::kDataMatrix,
     "Datamatrix: Encodes up to 3000 bytes of data. Module width from 0.30 mm. It's recommended "
     "to leave the settings at defaults. Human readable text is usually disabled.",
     "Data Matrix takes at most what the 144 x 144 symbol holds",
     {},
     {1, 1, 1}},
    {15,
     "qrcode",
     "QR Code",
     "",
     SymbolFamily::kQrCode,
     "QR Code: Encodes up to 7089 digits, 4296 capitals or 2953 bytes. Module size from 0.30 mm. "
     "Level M suits most uses. Leave 4 modules of white around the symbol.",
     "QR Code takes at most what version 40 holds at the chosen level",
     {},
     {4, 4, 4}},
    {35,
     "maxicode",
     "MaxiCode",
     "",
     SymbolFamily::kMaxiCode,
     "MaxiCode: A symbol of about one inch, 884 hexagonal modules around a bull's-eye, for parcel "
     "sorting. Modes 2 and 3 carry a postal code, country and class of service; mode 4 up to 93 "
     "capitals or 138 digits, mode 5 more error correction.",
     "MaxiCode takes at most what its mode holds: 93 codewords in modes 4 and 6, 77 in mode 5, "
     "84 after the postal code in modes 2 and 3",
     {},
     {1, 1, 1}},
};

inline constexpr int kSymbologyCount = static_cast<int>(std::size(kSymbologies));

namespace symbology_rows {

// Rising codes (rows of other branches may not have joined yet: a code
// may be missing, and FindSymbology looks for it then).
constexpr bool CodesInOrder() {
  for (int i = 0; i < kSymbologyCount; ++i) {
    if (kSymbologies[i].code < i || (i > 0 && kSymbologies[i].code <= kSymbologies[i - 1].code)) {
      return false;
    }
  }
  return true;
}

constexpr bool NamesUnique() {
  for (int i = 0; i < kSymbologyCount; ++i) {
    for (int j = i + 1; j < kSymbologyCount; ++j) {
      if (kSymbologies[i].name == kSymbologies[j].name) return false;
      if (kSymbologies[i].label == kSymbologies[j].label) return false;
    }
  }
  return true;
}

// The window's code-type list holds the linear rows, in code order, from 0.
constexpr bool LinearRowsFirst() {
  bool linear = true;
  for (int i = 0; i < kSymbologyCount; ++i) {
    const bool isLinear = kSymbologies[i].family == SymbolFamily::kLinear;
    if (isLinear && !linear) return false;
    if (isLinear && kSymbologies[i].listText.empty()) return false;
    linear = isLinear;
  }
  return true;
}

}  // namespace symbology_rows

static_assert(symbology_rows::CodesInOrder(), "codes rise from 0 in order");
static_assert(symbology_rows::NamesUnique(), "command-line names and labels are unique");
static_assert(symbology_rows::LinearRowsFirst(), "the linear rows come first, each with its text");

// The row of a codeType, or nullptr when there is none.
constexpr const Symbology* FindSymbology(int code) {
  if (code >= 0 && code < kSymbologyCount && kSymbologies[code].code == code) {
    return &kSymbologies[code];
  }
  for (const Symbology& s : kSymbologies) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

// The row of a command-line name, or nullptr when there is none.
constexpr const Symbology* FindSymbologyByName(std::string_view name) {
  for (const Symbology& s : kSymbologies) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// How many rows the window's code-type list shows (the linear ones).
constexpr int LinearSymbologyCount() {
  int n = 0;
  for (const Symbology& s : kSymbologies) n += s.family == SymbolFamily::kLinear ? 1 : 0;
  return n;
}

}  // namespace qm
