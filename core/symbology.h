// SPDX-License-Identifier: Apache-2.0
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
enum class SymbolFamily : uint8_t {
  kLinear,
  kPdf417,
  kDataMatrix,
  kQrCode,
  kDataBar,
  kMicroQr,
  kAztec,
  kMaxiCode,
};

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
// Code 93's two check characters are mandatory and never shown.
inline constexpr LinearPageRow kCode93Page{1, 0, 0, false, false, false, false, false, true};
// ITF-14's check digit is mandatory and shown as the fourteenth digit.
inline constexpr LinearPageRow kItf14Page{1, 0, 1, false, false, false, true, false, true};

inline constexpr std::string_view kUpcAAddOnFacts =
    "Code UPC-A with add-on: Contains twelve digits including checksum and a 2 or 5 digit "
    "add-on. Only numbers allowed. Recommended module width (100%): 0.33mm. Vary between 0.27mm "
    "and 0.66mm.";
inline constexpr std::string_view kUpcEAddOnFacts =
    "Code UPC-E with add-on: Contains eight digits including checksum and a 2 or 5 digit add-on. "
    "Only numbers allowed. The first number must be 0 or 1. Recommended module width (100%): "
    "0.33mm. Vary between 0.27mm and 0.66mm.";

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
    // Codes 16 to 23: the linear codes of retail, logistics and the post,
    // drawn by the linear frame like the rows above.
    {16,
     "code93",
     "Code 93",
     "Code 93",
     SymbolFamily::kLinear,
     "Code 93: Contains between 1 and 40 characters. Two check characters (C and K), mandatory "
     "and not shown. Numbers 0-9, capital letters A-Z, space and - . $ / + %. Module width: from "
     "0.30mm.",
     "Code 93 takes digits, capital letters A-Z, space and - . $ / + %",
     symbology_rows::kCode93Page,
     {10, 10}},
    {17,
     "code93-ascii",
     "Code 93 Full ASCII",
     "Code 93 Full ASCII",
     SymbolFamily::kLinear,
     "Code 93 Full ASCII: Contains between 1 and 40 characters. Two check characters (C and K), "
     "mandatory and not shown. Full ASCII through shift pairs. Module width: from 0.30mm.",
     "Code 93 Full ASCII takes ASCII characters 0 to 127; escapes ~nnn must give 0 to 127 (nnn "
     "modulo 256)",
     symbology_rows::kCode93Page,
     {10, 10}},
    // ITF-14 draws its quiet zones inside its bearer box, part of its extent.
    {18,
     "itf14",
     "ITF-14",
     "ITF-14",
     SymbolFamily::kLinear,
     "ITF-14: Contains fourteen digits including the GS1 check digit. Only numbers allowed. "
     "Module width (X): 0.495mm to 1.016mm. Ratio 2.25-3.0. Bearer bars 4.8mm at X = 1.016mm; "
     "quiet zones of 10 X inside the bearer box.",
     "ITF-14 takes 13 digits, or 14 ending in the right GS1 check digit",
     symbology_rows::kItf14Page,
     {0, 0}},
    {19,
     "upca-addon2",
     "UPC-A with 2-digit add-on",
     "Code UPC-A Addon 2",
     SymbolFamily::kLinear,
     symbology_rows::kUpcAAddOnFacts,
     "UPC-A with 2-digit add-on takes 11 or 12 digits and an add-on of 2 digits",
     symbology_rows::kEanAddOnPage,
     {9, 5}},
    {20,
     "upca-addon5",
     "UPC-A with 5-digit add-on",
     "Code UPC-A Addon 5",
     SymbolFamily::kLinear,
     symbology_rows::kUpcAAddOnFacts,
     "UPC-A with 5-digit add-on takes 11 or 12 digits and an add-on of 5 digits",
     symbology_rows::kEanAddOnPage,
     {9, 5}},
    {21,
     "upce-addon2",
     "UPC-E with 2-digit add-on",
     "Code UPC-E Addon 2",
     SymbolFamily::kLinear,
     symbology_rows::kUpcEAddOnFacts,
     "UPC-E with 2-digit add-on takes 7 or 8 digits, the first 0 or 1, and an add-on of 2 digits",
     symbology_rows::kEanAddOnPage,
     {9, 5}},
    {22,
     "upce-addon5",
     "UPC-E with 5-digit add-on",
     "Code UPC-E Addon 5",
     SymbolFamily::kLinear,
     symbology_rows::kUpcEAddOnFacts,
     "UPC-E with 5-digit add-on takes 7 or 8 digits, the first 0 or 1, and an add-on of 5 digits",
     symbology_rows::kEanAddOnPage,
     {9, 5}},
    {23,
     "imb",
     "Intelligent Mail",
     "Intelligent Mail",
     SymbolFamily::kLinear,
     "Intelligent Mail (US only): Contains a 20-digit tracking code (barcode ID, service type, "
     "mailer ID, serial number) and a routing ZIP of 0, 5, 9 or 11 digits, typed as one number "
     "of 20, 25, 29 or 31 digits. Numbers only. 65 bars of four states at 22 bars per inch; the "
     "bar sizes are fixed by the postal rules.",
     "Intelligent Mail takes 20, 25, 29 or 31 digits, the second digit 0 to 4",
     symbology_rows::kPostnetPage,
     {0, 0, 0, 3.175f, 0.7112f}},
    // Codes 24 to 30: GS1 DataBar. Its guard patterns stand in for a quiet
    // zone; Limited asks for 1 module of white on its left and 5 on its
    // right, where readers look for the end of its last character.
    {24,
     "databar",
     "GS1 DataBar",
     "",
     SymbolFamily::kDataBar,
     "GS1 DataBar Omnidirectional: A GTIN-14 as (01) and 14 digits, or 13 or 14 digits. 96 "
     "modules wide, 33 high, read in any direction. Module width from 0.26mm.",
     "GS1 DataBar takes (01) and a 14-digit GTIN, or 13 or 14 digits",
     {},
     {0, 0, 0}},
    {25,
     "databar-truncated",
     "GS1 DataBar Truncated",
     "",
     SymbolFamily::kDataBar,
     "GS1 DataBar Truncated: A GTIN-14 as (01) and 14 digits, or 13 or 14 digits. 96 modules "
     "wide, 13 high, for small items read by hand scanners. Module width from 0.26mm.",
     "GS1 DataBar Truncated takes (01) and a 14-digit GTIN, or 13 or 14 digits",
     {},
     {0, 0, 0}},
    {26,
     "databar-stacked",
     "GS1 DataBar Stacked",
     "",
     SymbolFamily::kDataBar,
     "GS1 DataBar Stacked: A GTIN-14 as (01) and 14 digits, or 13 or 14 digits, in two rows of "
     "50 modules, 13 high. Module width from 0.26mm.",
     "GS1 DataBar Stacked takes (01) and a 14-digit GTIN, or 13 or 14 digits",
     {},
     {0, 0, 0}},
    {27,
     "databar-stacked-omni",
     "GS1 DataBar Stacked Omnidirectional",
     "",
     SymbolFamily::kDataBar,
     "GS1 DataBar Stacked Omnidirectional: A GTIN-14 as (01) and 14 digits, or 13 or 14 digits, "
     "in two rows of 50 modules, 69 high, read in any direction. Module width from 0.26mm.",
     "GS1 DataBar Stacked Omnidirectional takes (01) and a 14-digit GTIN, or 13 or 14 digits",
     {},
     {0, 0, 0}},
    {28,
     "databar-limited",
     "GS1 DataBar Limited",
     "",
     SymbolFamily::kDataBar,
     "GS1 DataBar Limited: A GTIN-14 whose first digit is 0 or 1, as (01) and 14 digits, or 13 "
     "or 14 digits. 74 modules wide, 10 high. Module width from 0.26mm.",
     "GS1 DataBar Limited takes (01) and a 14-digit GTIN whose first digit is 0 or 1",
     {},
     {1, 5, 0}},
    {29,
     "databar-expanded",
     "GS1 DataBar Expanded",
     "",
     SymbolFamily::kDataBar,
     "GS1 DataBar Expanded: GS1 data with its identifiers in brackets, up to 74 digits or 41 "
     "letters. 34 modules high. Module width from 0.26mm.",
     "GS1 DataBar Expanded takes GS1 data in brackets, at most 74 digits or 41 letters",
     {},
     {0, 0, 0}},
    {30,
     "databar-expanded-stacked",
     "GS1 DataBar Expanded Stacked",
     "",
     SymbolFamily::kDataBar,
     "GS1 DataBar Expanded Stacked: GS1 data with its identifiers in brackets, up to 74 digits "
     "or 41 letters, in rows of 2 to 20 segments (4 by default), 34 modules high each.",
     "GS1 DataBar Expanded Stacked takes GS1 data in brackets, at most 74 digits or 41 letters",
     {},
     {0, 0, 0}},
    // Aztec Code needs no quiet zone: its finder is the bull's-eye at the
    // centre, found without white around the symbol.
    {31,
     "aztec",
     "Aztec Code",
     "",
     SymbolFamily::kAztec,
     "Aztec Code: Encodes up to 3832 digits, 3067 letters or 1914 bytes. Module size from "
     "0.30 mm. Needs no white space around it. 23% error correction suits most uses.",
     "Aztec Code takes at most what the full-range 32-layer symbol holds at the chosen error "
     "correction",
     {},
     {0, 0, 0}},
    {32,
     "aztec-runes",
     "Aztec Runes",
     "",
     SymbolFamily::kAztec,
     "Aztec Runes: One number from 0 to 255 in an 11 x 11 symbol. Module size from 0.30 mm. "
     "Needs no white space around it.",
     "an Aztec rune takes a number from 0 to 255",
     {},
     {0, 0, 0}},
    {33,
     "microqr",
     "Micro QR",
     "",
     SymbolFamily::kMicroQr,
     "Micro QR: One finder pattern, 11 to 17 modules a side (M1 to M4). Holds up to 35 digits, 21 "
     "capitals or 15 bytes. Levels L, M and Q (M1 detects errors only). Leave 2 modules of white "
     "around the symbol.",
     "Micro QR takes at most what M4 holds at the chosen level; M1 holds digits only, M2 no "
     "lower-case letters or other bytes",
     {},
     {2, 2, 2}},
    {34,
     "rmqr",
     "rMQR",
     "",
     SymbolFamily::kMicroQr,
     "rMQR: Rectangular Micro QR, 7 to 17 modules high and 27 to 139 wide. Holds up to 361 digits, "
     "219 capitals or 150 bytes. Levels M and H. Leave 2 modules of white around the symbol.",
     "rMQR takes at most what R17x139 holds at the chosen level",
     {},
     {2, 2, 2}},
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

// Each code is its row's index, so a code finds its row at once.
constexpr bool CodesInOrder() {
  for (int i = 0; i < kSymbologyCount; ++i) {
    if (kSymbologies[i].code != i) return false;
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

// The window's code-type list holds the linear rows, in code order, from 0;
// the linear rows of codes 16 and up follow the two-dimensional ones.
constexpr bool LinearRowsFirst() {
  bool linear = true;
  for (int i = 0; i < kSymbologyCount; ++i) {
    const bool isLinear = kSymbologies[i].family == SymbolFamily::kLinear;
    if (isLinear && !linear && kSymbologies[i].code < 16) return false;
    if (isLinear && kSymbologies[i].listText.empty()) return false;
    linear = isLinear;
  }
  return true;
}

}  // namespace symbology_rows

static_assert(symbology_rows::CodesInOrder(), "codes run 0 to N-1 in order");
static_assert(symbology_rows::NamesUnique(), "command-line names and labels are unique");
static_assert(symbology_rows::LinearRowsFirst(), "the linear rows come first, each with its text");

// The row of a codeType, or nullptr when there is none.
constexpr const Symbology* FindSymbology(int code) {
  if (code < 0 || code >= kSymbologyCount) return nullptr;
  return &kSymbologies[code];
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

// The code of the window's code-type list entry `index` (the linear rows in
// table order), or -1 when there is none.
constexpr int LinearCodeAtListIndex(int index) {
  if (index < 0) return -1;
  for (const Symbology& s : kSymbologies) {
    if (s.family != SymbolFamily::kLinear) continue;
    if (index-- == 0) return s.code;
  }
  return -1;
}

// The list entry of a linear code, or -1 for a code the list does not show.
constexpr int LinearListIndexOfCode(int code) {
  int index = 0;
  for (const Symbology& s : kSymbologies) {
    if (s.family != SymbolFamily::kLinear) continue;
    if (s.code == code) return index;
    ++index;
  }
  return -1;
}

}  // namespace qm
