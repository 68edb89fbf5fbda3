// SPDX-License-Identifier: Apache-2.0
// Every symbology against every reason it can refuse for: the reason the
// renderer records, the extent it leaves alone, and the line the command
// line prints.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>

#include "cli/options.h"
#include "core/recording_surface.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/symbology.h"
#include "core/text_codec.h"
#include "databar/databar.h"
#include "output/active_symbol.h"
#include "qrcode/micro_renderer.h"
#include "tests/support/good_data.h"
#include "tests/support/images.h"

namespace qm {
namespace {

using test::GoodData;

void Store(int code, const std::string& data) {
  SetDefaultSettings();
  linearSettings.codeType = static_cast<int16_t>(code);
  const std::u16string text = FromAnsi(data);
  SetDefaultFamilySettings();
  switch (FindSymbology(code)->family) {
    case SymbolFamily::kPdf417:
      StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, text);
      break;
    case SymbolFamily::kDataMatrix:
      StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, text);
      break;
    case SymbolFamily::kQrCode:
      StoreSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength, text);
      break;
    case SymbolFamily::kMicroQr:
      microQrSettings.data = data;
      break;
    case SymbolFamily::kDataBar:
      StoreSymbolText(dataBarSettings.data, dataBarSettings.dataLength, text);
      break;
    case SymbolFamily::kAztec:
      aztecSettings.data = data;
      break;
    case SymbolFamily::kMaxiCode:
      maxiCodeSettings.data = data;
      break;
    default:
      StoreLinearText(linearSettings, text,
                      code == kEanAddOn2 || code == kUpcAAddOn2 || code == kUpcEAddOn2   ? u"05"
                      : code == kEanAddOn5 || code == kUpcAAddOn5 || code == kUpcEAddOn5 ? u"90000"
                                                                                         : u"");
      break;
  }
}

bool UsesRatio(int code) {
  return code == kCode39 || code == kInterleaved25 || code == kIndustrial25 || code == kCodabar ||
         code == kItf14;
}
bool IsEanOrUpc(int code) { return code <= kUpcA || (code >= kUpcAAddOn2 && code <= kUpcEAddOn5); }

struct Case {
  int code;
  std::string what;
  Refusal kind;
  std::string message;
  int32_t dpi = 300;
  std::function<void()> change;  // applied after the good data is stored
};

// `count` lines of `line`, each ended by a typed line break.
std::string TypedLines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\n";
  return out;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Symbology& s : kSymbologies) {
    const int code = s.code;
    const std::string label(s.label);
    const bool linear = s.family == SymbolFamily::kLinear;
    cases.push_back({code, "no data", Refusal::kNoData, "there is no data to encode", 300,
                     [code] { Store(code, ""); }});
    cases.push_back({code, "resolution far too high", Refusal::kExtentTooLarge,
                     "the resolution of 2000000000 dpi makes the symbol larger than 32-bit extents",
                     2000000000, [code] {
                       // The smallest Data Matrix needs larger modules to pass 32 bits.
                       if (code == kDataMatrix) dataMatrixSettings.moduleSize = 10000;
                       if (code == kQrCode) qrCodeSettings.moduleSize = 10000;
                       microQrSettings.moduleSize = 10000;
                       dataBarSettings.moduleWidth = 10000;
                       aztecSettings.moduleSize = 10000;
                       maxiCodeSettings.moduleSize = 10000;
                     }});
    cases.push_back({code, "0 pixels", Refusal::kExtentTooSmall,
                     "at 1 dpi the symbol would be 0 pixels; choose a higher resolution or "
                     "larger modules",
                     1, [] {
                       linearSettings.moduleWidth = 1;
                       pdf417Settings.moduleWidth = 1;
                       dataMatrixSettings.moduleSize = 1;
                       qrCodeSettings.moduleSize = 1;
                       microQrSettings.moduleSize = 1;
                       dataBarSettings.moduleWidth = 1;
                       aztecSettings.moduleSize = 1;
                       maxiCodeSettings.moduleSize = 1;
                     }});
    // Intelligent Mail draws at the postal sizes, whatever the module and
    // bar height.
    if (linear && code != kIntelligentMail) {
      cases.push_back({code, "module width 0", Refusal::kModuleSize,
                       "the module width must be above 0 mm", 300,
                       [] { linearSettings.moduleWidth = 0; }});
      cases.push_back({code, "bar height -1", Refusal::kModuleSize,
                       "the bar height must be above 0 mm", 300,
                       [] { linearSettings.moduleHeight = -1; }});
    }
    if (linear) {
      cases.push_back({code, "resolution 0", Refusal::kModuleSize,
                       "the resolution must be at least 1 dpi", 0, [] {}});
    }
    if (linear && !IsEanOrUpc(code) && code != kPostnet) {
      cases.push_back({code, "100 bytes", Refusal::kInputLimit,
                       label + " takes at most 99 characters", 300,
                       [] { linearSettings.dataLength = 100; }});
    }
    if (UsesRatio(code)) {
      for (float ratio : {1.0f, -2.0f}) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "%g", static_cast<double>(ratio));
        cases.push_back({code, "ratio " + std::string(shown), Refusal::kRatio,
                         "the wide-to-narrow ratio must be above 1, not " + std::string(shown), 300,
                         [ratio] { linearSettings.ratio = ratio; }});
      }
      cases.push_back({code, "ratio 1e30", Refusal::kExtentTooLarge,
                       "the ratio of 1e+30 makes the symbol larger than 32-bit extents", 300,
                       [] { linearSettings.ratio = 1e30f; }});
    }
  }

  // What the data may be, one wrong example each.
  struct Wrong {
    int code;
    const char* data;
    const char* message;
  };
  const Wrong wrong[] = {
      {kEan8, "123456", "EAN-8 takes 7 or 8 digits"},
      {kEan8, "123456a", "EAN-8 takes digits only"},
      {kEan13, "12345678901a", "EAN-13 takes digits only"},
      {kEanAddOn2, "97802013796", "EAN-13 takes 12 or 13 digits"},
      {kEanAddOn5, "9780201379620000", "EAN-13 takes 12 or 13 digits"},
      {kUpcE, "2425261", "UPC-E takes a first digit (the number system) of 0 or 1"},
      {kUpcA, "0360002914", "UPC-A takes 11 or 12 digits"},
      {kCode39, "a\xe9", FindSymbology(kCode39)->accepts.data()},
      {kCode39, "~200", FindSymbology(kCode39)->accepts.data()},
      {kCode128, "~150", FindSymbology(kCode128)->accepts.data()},
      {kCode128EanUcc, "\x7f", FindSymbology(kCode128EanUcc)->accepts.data()},
      {kInterleaved25, "12a4", FindSymbology(kInterleaved25)->accepts.data()},
      {kIndustrial25, "12 4", FindSymbology(kIndustrial25)->accepts.data()},
      {kCodabar, "12A4", FindSymbology(kCodabar)->accepts.data()},
      {kPostnet, "1234", FindSymbology(kPostnet)->accepts.data()},
      {kPostnet, "1234a", "Postnet takes digits only"},
      {kCode93Ascii, "~200", "Code 93 Full ASCII takes codes 0 to 127, not 200"},
      {kItf14, "15400141288767", "the GS1 check digit of 1540014128876 is 3, not 7"},
      {kUpcEAddOn2, "2425261", "UPC-E takes a first digit (the number system) of 0 or 1"},
      {kIntelligentMail, "05234567094987654321",
       "the barcode ID's second digit must be 0 to 4, not 5"},
  };
  for (const Wrong& w : wrong) {
    const std::string data = w.data;
    const int code = w.code;
    cases.push_back({code, "data " + data, Refusal::kInvalidData, w.message, 300,
                     [code, data] { Store(code, data); }});
  }
  cases.push_back({kEan13, "add-on 0a", Refusal::kInvalidData,
                   "an EAN add-on of 2 or 5 characters takes digits only", 300,
                   [] { StoreLinearText(linearSettings, u"590123412345", u"0a"); }});

  // The two-dimensional symbologies' own limits.
  cases.push_back({kPdf417, "module width 0", Refusal::kModuleSize,
                   "the module width must be above 0 mm, or -1", 300,
                   [] { pdf417Settings.moduleWidth = 0; }});
  cases.push_back({kPdf417, "row ratio 0", Refusal::kModuleSize,
                   "the row ratio must be at least 1, or -1", 300,
                   [] { pdf417Settings.rowRatio = 0; }});
  cases.push_back({kPdf417, "resolution 0", Refusal::kModuleSize,
                   "the resolution must be at least 1 dpi", 0, [] {}});
  cases.push_back({kPdf417, "2000 bytes", Refusal::kTooMuchData,
                   "the data needs more than the 923 codewords a PDF417 symbol holds", 300,
                   [] { Store(kPdf417, std::string(2000, '\xC0')); }});
  // 68 rows of 14 columns pad the length descriptor to 948 (automatic rows
  // start there and move on to a count that fits).
  cases.push_back({kPdf417, "1100 bytes in 68 rows", Refusal::kTooMuchData,
                   "with 68 rows the data pads the PDF417 symbol beyond 928 codewords; "
                   "choose another number of rows, or -1 for automatic",
                   300, [] {
                     Store(kPdf417, std::string(1100, '\xE9'));
                     pdf417Settings.rows = 68;
                   }});
  cases.push_back({kPdf417, "row ratio 2^31-1", Refusal::kExtentTooLarge,
                   "the row ratio of 2147483647 makes the symbol larger than 32-bit extents", 300,
                   [] { pdf417Settings.rowRatio = 2147483647; }});
  cases.push_back({kDataMatrix, "module size 0", Refusal::kModuleSize,
                   "the module size must be above 0 mm", 300,
                   [] { dataMatrixSettings.moduleSize = 0; }});
  cases.push_back({kDataMatrix, "resolution 0", Refusal::kModuleSize,
                   "the resolution must be at least 1 dpi", 0, [] {}});
  // 3000 digits would fit 1500 codewords: the typed input is what is too long.
  cases.push_back({kDataMatrix, "3000 digits", Refusal::kInputLimit,
                   "Data Matrix takes at most 2999 characters (an escape such as ~065 counts as "
                   "one)",
                   300, [] { Store(kDataMatrix, std::string(3000, '1')); }});
  cases.push_back({kDataMatrix, "2000 high bytes", Refusal::kTooMuchData,
                   "the data needs more than the 1558 codewords of the largest Data Matrix "
                   "symbol (144 x 144)",
                   300, [] { Store(kDataMatrix, std::string(2000, '\xC0')); }});
  cases.push_back({kDataMatrix, "a 32767-point text", Refusal::kExtentTooLarge,
                   "the text is taller than 32-bit extents hold; choose a smaller font", 100000,
                   [] {
                     // One digit a typed line, each line 72.8 million pixels high.
                     Store(kDataMatrix, TypedLines(40, "7"));
                     dataMatrixSettings.showText = 1;
                     dataMatrixSettings.fontSize = 32767;
                     dataMatrixSettings.moduleSize = 1;
                   }});
  cases.push_back({kQrCode, "module size 0", Refusal::kModuleSize,
                   "the module size must be above 0 mm", 300,
                   [] { qrCodeSettings.moduleSize = 0; }});
  cases.push_back({kQrCode, "resolution 0", Refusal::kModuleSize,
                   "the resolution must be at least 1 dpi", 0, [] {}});
  cases.push_back({kQrCode, "3000 high bytes", Refusal::kTooMuchData,
                   "QR Code takes at most what version 40 holds at level M", 300,
                   [] { Store(kQrCode, std::string(3000, '\xC0')); }});
  cases.push_back({kQrCode, "version 1-H forced", Refusal::kTooMuchData,
                   "version 1 at level H holds 9 data codewords; this data needs version 2", 300,
                   [] {
                     Store(kQrCode, std::string(20, '7'));
                     qrCodeSettings.version = 1;
                     qrCodeSettings.eccLevel = kQrLevelH;
                   }});
  cases.push_back({kQrCode, "ECI with Windows-1252 data", Refusal::kInvalidData,
                   "ECI UTF-8 takes data in UTF-8", 300, [] {
                     Store(kQrCode, "caf\xE9");
                     qrCodeSettings.eci = 1;
                   }});
  cases.push_back({kQrCode, "a 32767-point text", Refusal::kExtentTooLarge,
                   "the text is taller than 32-bit extents hold; choose a smaller font", 100000,
                   [] {
                     Store(kQrCode, TypedLines(40, "7"));
                     qrCodeSettings.showText = 1;
                     qrCodeSettings.fontSize = 32767;
                     qrCodeSettings.moduleSize = 1;
                   }});
  // A line is never broken to fit the symbol: one too long widens the
  // block past the extents.
  cases.push_back({kDataMatrix, "a 32767-point line of 100 digits", Refusal::kExtentTooLarge,
                   "the text is wider than 32-bit extents hold; choose a smaller font", 100000, [] {
                     Store(kDataMatrix, std::string(100, '7'));
                     dataMatrixSettings.showText = 1;
                     dataMatrixSettings.fontSize = 32767;
                     dataMatrixSettings.moduleSize = 1;
                   }});
  return cases;
}

TEST(Refusals, EverySymbologyNamesItsReasonKeepsTheExtentAndTheCommandLineSaysIt) {
  // Every symbology draws at the start values: each case changes one thing.
  for (const Symbology& s : kSymbologies) {
    Store(s.code, GoodData(s.code));
    RecordingSurface surface;
    ASSERT_EQ(test::RecordActive(surface, 300), 1) << s.label;
    EXPECT_EQ(renderTarget.refusal.kind, Refusal::kNone) << s.label;
    EXPECT_EQ(DescribeRejection(300), "") << s.label;
  }

  for (const Case& c : AllCases()) {
    SCOPED_TRACE(std::string(FindSymbology(c.code)->label) + ", " + c.what);
    Store(c.code, GoodData(c.code));
    c.change();
    renderTarget.width = -7;
    renderTarget.height = -9;
    renderTarget.refusal = {Refusal::kNone, "left from before"};
    RecordingSurface surface;
    EXPECT_EQ(test::RecordActive(surface, c.dpi), 0);
    EXPECT_EQ(renderTarget.refusal.kind, c.kind);
    EXPECT_EQ(renderTarget.width, -7);
    EXPECT_EQ(renderTarget.height, -9);
    EXPECT_TRUE(surface.fills.empty());
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(DescribeRejection(c.dpi), c.message);
  }
  ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
  ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
  ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
}

TEST(Refusals, TheReasonOfAnEarlierRefusalIsGoneOnceASymbolIsDrawn) {
  for (const Symbology& s : kSymbologies) {
    Store(s.code, "");
    RecordingSurface surface;
    ASSERT_EQ(test::RecordActive(surface, 300), 0);
    ASSERT_EQ(renderTarget.refusal.kind, Refusal::kNoData);
    Store(s.code, GoodData(s.code));
    EXPECT_EQ(test::RecordActive(surface, 300), 1) << s.label;
    EXPECT_EQ(renderTarget.refusal.kind, Refusal::kNone) << s.label;
    EXPECT_EQ(renderTarget.refusal.detail, "") << s.label;
  }
  ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
  ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
  ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
}

// The command lines that once gave a wrong reason, run as a person would.
TEST(Refusals, TheProgramSaysTheTrueReasonInOneLine) {
  struct Run {
    QStringList args;
    const char* line;
  };
  const Run runs[] = {
      {{"--type", "ean8", "--data", "1234567", "--resolution", "2000000000"},
       "the resolution of 2000000000 dpi makes the symbol larger than 32-bit extents"},
      {{"--type", "code39", "--data", "ABC", "--ratio", "1e30"},
       "the ratio of 1e+30 makes the symbol larger than 32-bit extents"},
      {{"--type", "datamatrix", "--data", "123456", "--resolution", "1"},
       "at 1 dpi the symbol would be 0 pixels; choose a higher resolution or larger modules"},
      {{"--type", "datamatrix", "--data", QString(3000, QChar('7'))},
       "Data Matrix takes at most 2999 characters (an escape such as ~065 counts as one)"},
      {{"--type", "pdf417", "--data", ""}, "there is no data to encode"},
      {{"--type", "ean8", "--data", "1234567", "--ratio", "-2", "--type", "2of5-interleaved"},
       "the wide-to-narrow ratio must be above 1, not -2"},
      // A vector file has no resolution to blame.
      {{"--type", "pdf417", "--data", QString(300, 'A'), "--module-width", "9999", "--rows", "3",
        "--format", "svg"},
       "the symbol is larger than SVG, PDF and EPS files hold (32-bit extents in micrometres); "
       "choose smaller modules"},
      // The quiet zones widen the image past its limit: refused like data
      // before anything is written, not reported as a failed write. (The
      // module is the 12.7 mm typed, not the 12.69 mm its float's
      // hundredths once gave: 42000 pixels, not 41968.)
      {{"--type", "code128", "--data", "A", "--no-text", "--module-width", "12.7", "--resolution",
        "1200", "--quiet-zones"},
       "the symbol is too large for an image at 1200 dpi (42000 x 1227 pixels); choose a lower "
       "resolution or smaller modules"},
  };
  const QString out = QString::fromStdString(test::TempPath("never-written.tiff"));
  for (const Run& run : runs) {
    QProcess process;
    process.start(QStringLiteral(QM_RENDER_PATH), QStringList(run.args) << "-o" << out);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              std::string("quellmark-render: ") + run.line + "\n");
  }
}

}  // namespace
}  // namespace qm
