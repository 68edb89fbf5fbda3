// SPDX-License-Identifier: Apache-2.0
// The settings records, the resolutions and the start values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Codes of the "Codetype" list; 13 and 14 are set by the tab control.
enum LinearCodeType : int16_t {
  kEan8 = 0,
  kEan13 = 1,
  kEanAddOn2 = 2,
  kEanAddOn5 = 3,
  kUpcE = 4,
  kUpcA = 5,
  kCode39 = 6,
  kCode128 = 7,
  kCode128EanUcc = 8,
  kInterleaved25 = 9,
  kIndustrial25 = 10,
  kCodabar = 11,
  kPostnet = 12,
  kPdf417 = 13,
  kDataMatrix = 14,
  kQrCode = 15,
  kCode93 = 16,
  kCode93Ascii = 17,
  kItf14 = 18,
  kUpcAAddOn2 = 19,
  kUpcAAddOn5 = 20,
  kUpcEAddOn2 = 21,
  kUpcEAddOn5 = 22,
  kIntelligentMail = 23,
  kMaxiCode = 35,
};

// Font names are UTF-16, 32 units with the terminating NUL.
constexpr int kFontFaceUnits = 32;

struct LinearSettings {
  char data[100];  // ANSI bytes, NUL-terminated, at most 99
  char addOn[6];   // at most 5 digits, NUL-terminated
  int32_t dataLength;
  int16_t codeType;
  int32_t checksum;      // bool
  int16_t moduleWidth;   // 1/100 mm
  int16_t moduleHeight;  // 1/100 mm
  float ratio;
  int16_t codabarStartStop;
  int32_t showText;       // bool
  int32_t showStartStop;  // bool
  int32_t showChecksum;   // bool
  int32_t textPosition;
  int32_t textAlignment;
  char16_t fontFace[kFontFaceUnits];
  int32_t fontSize;    // points
  int32_t bearerBars;  // bool: bars above and below a 2 of 5 Interleaved symbol
  // bool, ITF-14 only (which always has bearers): 0 the full box around the
  // symbol and its quiet zones, 1 the bars above and below only
  int32_t bearerBarsOnly;
};

// The data of a PDF417, Data Matrix or QR Code record: the dataLength bytes
// and, as the pages store them, five zero bytes after them (see
// StoreSymbolText).
using SymbolData = std::vector<unsigned char>;

// The dataLength bytes a record stores; empty when the length is 0 or
// below or passes the buffer (no data the page stored).
inline std::string_view StoredData(const SymbolData& data, int32_t dataLength) {
  if (dataLength <= 0 || data.size() < static_cast<size_t>(dataLength)) return {};
  return {reinterpret_cast<const char*>(data.data()), static_cast<size_t>(dataLength)};
}

struct Pdf417Settings {
  SymbolData data;  // owned by the record
  int32_t dataLength;
  int32_t eccLevel;
  int32_t rows;
  int32_t rowRatio;
  int32_t moduleWidth;  // 1/100 mm
  int32_t showText;     // bool
  int32_t textPosition;
  int32_t textAlignment;
  char16_t fontFace[kFontFaceUnits];
  int32_t fontSize;
  // bool: the fewest codewords over text, byte and numeric compaction and
  // the text sub-modes (off: the leading latch and one-by-one shifts)
  int32_t smallest;
  int32_t columns;  // data columns: 0 automatic, 1 to 30
  // rows : columns of the whole symbol in modules that the automatic row
  // and column counts come closest to; 0 keeps rowRatio's rows
  float aspect;
  int32_t eci = 0;  // bool: ECI 000026, the data is UTF-8
};

struct DataMatrixSettings {
  SymbolData data;  // owned by the record
  int32_t dataLength;
  int32_t moduleSize;  // 1/100 mm
  int32_t showText;    // bool
  int32_t textPosition;
  int32_t textAlignment;
  char16_t fontFace[kFontFaceUnits];
  int32_t fontSize;
  // bool: the data is GS1 data with its identifiers in brackets, encoded
  // after FNC1 in first position
  int32_t gs1;
  // bool: the fewest codewords over all six schemes for the size reached
  // (off: ASCII, C40 and Text by the run rule)
  int32_t smallest;
  int32_t sizeChoice;    // DataMatrixSizeChoice: 0 square, 1 rectangular, 2 any, 3 fixed
  int32_t fixedRows;     // with sizeChoice 3: the symbol's rows and columns
  int32_t fixedColumns;  // (square, rectangular or rectangular extension)
  int32_t dmre;          // bool: automatic rectangular and any shape may take DMRE sizes
  // bool: the 144 x 144 error correction in the order of the older ZXing
  int32_t legacy144;
  int32_t eci = 0;  // bool: ECI 000026, the data is UTF-8
  // bool: the bracketed GS1 data as a GS1 Digital Link under dlDomain, plain
  // data; data typed as a link (https://...) is checked and kept
  int32_t gs1DigitalLink = 0;
  std::string dlDomain = "https://id.gs1.org";
};

// Error-correction levels of QrCodeSettings::eccLevel.
enum QrEccLevel : int32_t { kQrLevelL = 0, kQrLevelM = 1, kQrLevelQ = 2, kQrLevelH = 3 };

struct QrCodeSettings {
  SymbolData data;  // owned by the record
  int32_t dataLength;
  int32_t moduleSize;  // 1/100 mm
  int32_t eccLevel;    // QrEccLevel
  int32_t version;     // 0 automatic, 1 to 40
  int32_t mask;        // -1 automatic, 0 to 7
  int32_t eci;         // bool: ECI 000026, the data is UTF-8
  int32_t raiseLevel;  // bool: a stronger level while the data fits the version
  int32_t gs1;         // bool: GS1 element string, 0x1D is the FNC1 separator
  int32_t showText;    // bool
  int32_t textPosition;
  int32_t textAlignment;
  char16_t fontFace[kFontFaceUnits];
  int32_t fontSize;
  // bool: the bracketed GS1 data as a GS1 Digital Link under dlDomain, plain
  // data; data typed as a link (https://...) is checked and kept
  int32_t gs1DigitalLink = 0;
  std::string dlDomain = "https://id.gs1.org";
};

// Choices of the output rather than of one symbology; all off at start.
struct OutputSettings {
  int32_t quietZones = 0;       // bool: margins of each symbology's standard quiet zone
  int32_t snapToDots = 0;       // bool: modules a whole number of output dots
  float barWidthReduction = 0;  // micrometres off every bar, for ink spread
  // The label's artwork (output/artwork.h); the start values draw what the
  // program always drew.
  int32_t rotation = 0;              // degrees clockwise: 0, 90, 180 or 270
  int32_t foreground = 0x000000;     // RRGGBB of the bars and modules
  int32_t background = 0xFFFFFF;     // RRGGBB of the spaces, margins and quiet zones
  int32_t transparent = 0;           // bool: no background at all (PNG, SVG, PDF, EPS)
  int32_t invert = 0;                // bool: light modules on a dark ground (matrix types)
  float cmyk[4] = {-1, -1, -1, -1};  // the foreground in percent for PDF and EPS; -1 none
  // Micrometres of margin left, top, right, bottom; -1 the output's own.
  int32_t margins[4] = {-1, -1, -1, -1};
  int32_t moduleDots = 0;  // the X dimension exactly N dots at dotsDpi (0: the record's)
  int32_t dotsDpi = 0;
  float heightX = 0;     // linear bar height in X dimensions (0: the record's)
  int32_t fitWidth = 0;  // micrometres: the largest whole-dot X at dotsDpi that fits
  // The X dimension as typed on the command line, in the batch or the
  // library, in micrometres, where the record's hundredths of a millimetre
  // would cut it (0.264 mm, or 0.26 mm, whose float lies below 26
  // hundredths); 0: the record's.
  int32_t moduleMicrometres = 0;
};

// The process-wide records, written by the pages and read by the renderers.
extern LinearSettings linearSettings;
extern Pdf417Settings pdf417Settings;
extern DataMatrixSettings dataMatrixSettings;
extern QrCodeSettings qrCodeSettings;
extern OutputSettings outputSettings;

// The window's resolution state, process-wide like the records: each output
// of the window stores the resolution it renders at (through ScopedRender,
// which also puts it in the target). Renderers never read it; they convert
// with RenderTarget::dpi, so a batch renders on threads with targets of its
// own.
extern int32_t renderDpi;

// Start value of the main dialog's "Resolution" edit.
constexpr int32_t kDefaultOutputResolution = 300;

// Stores every start value into the records and the margin of the
// shared render target. Does not set LinearSettings::dataLength.
void SetDefaultSettings();

// The same start values into records of the caller's own (data buffers are
// left as they are).
void SetDefaultSettings(LinearSettings& linear, Pdf417Settings& pdf417,
                        DataMatrixSettings& dataMatrix, QrCodeSettings& qrCode);

// The family name held in a record's font field (stops at the field end).
std::u16string FontFaceName(const char16_t (&field)[kFontFaceUnits]);

// Copies a UTF-16 family name into a record's fixed font field, cut to fit.
void SetFontFace(char16_t (&field)[kFontFaceUnits], const char16_t* face);

}  // namespace qm
