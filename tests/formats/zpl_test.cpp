// SPDX-License-Identifier: Apache-2.0
// ZPL labels read back by the tests' own interpreter: a graphic field
// decodes to the very 1-bit raster, native fields carry the engine's own
// module, ratio, height, check digits and Code 128 values, and the batch
// makes one job.
#include "formats/zpl.h"

#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "aztec/aztec_settings.h"
#include "cli/options.h"
#include "core/output_geometry.h"
#include "core/recording_surface.h"
#include "core/units.h"
#include "engine/records.h"
#include "formats/zpl_native.h"
#include "linear/code128.h"
#include "linear/code128_tables.h"
#include "maxicode/maxicode_settings.h"
#include "output/export.h"
#include "output/qt_image.h"
#include "output/symbol_bitmap.h"
#include "tests/formats/fixtures.h"
#include "tests/formats/zpl_reader.h"
#include "tests/support/decoders.h"
#include "tests/support/render_cli.h"

namespace qm {
namespace {

// The raster as the 1-bit outputs threshold it: 1 for black, below 128.
std::vector<std::vector<uint8_t>> Packed(const GrayRaster& raster) {
  // Rounded up to whole bytes: a raster 77 dots wide takes (77 + 7) / 8 = 10 bytes a row, and the
  // last 3 bits of the tenth stay unused.
  const int32_t bytesPerRow = (raster.width + 7) / 8;
  std::vector<std::vector<uint8_t>> rows;
  for (int32_t y = 0; y < raster.height; ++y) {
    // The bytes start at zero, so white dots and the unused bits at the row's end need no writing.
    std::vector<uint8_t> row(static_cast<size_t>(bytesPerRow));
    for (int32_t x = 0; x < raster.width; ++x) {
      // The leftmost dot is the highest bit: x = 10 falls in byte 1 and sets 0x80 >> 2 = 0x20.
      if (raster.Row(y)[x] < 128) row[static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// One symbol of the command line's options, with its records.
struct Made {
  // SymbolSettings refers to the settings of a symbology by pointer, so keep the records beside
  // the settings for as long as those are in use.
  SymbolRecords records;
  SymbolSettings settings;
};

// Returns nothing because ASSERT_ macros need a void function, hence the out parameter. A failure
// here leaves only this function: the caller goes on with what was filled in so far.
void Make(const std::vector<std::pair<const char*, const char*>>& options, Made& made) {
  CliRequest request;
  // An empty string means the option was taken; anything else is the error. Options go in as
  // listed.
  for (const auto& [name, value] : options) ASSERT_EQ(SetSymbolOption(request, name, value), "");
  SymbolRecords& r = made.records;
  // The records take the request first and the settings are derived from them after, so the order
  // matters.
  CliResult applied = ApplyRequestToRecords(request, r);
  ASSERT_TRUE(applied.ok()) << applied.message;
  made.settings = r.Settings();
}

// Builds the label the way the export does, with no margin for a caller's frame to change the
// mode: the mode argument wins over the one in the frame.
std::string Label(const Made& made, int dpi, ZplMode mode, ZplLabelOptions frame = {}) {
  ExportOptions options;
  options.format = FileFormat::kZpl;
  options.dpi = dpi;
  options.zpl = frame;
  // Set after the frame is copied in, which would otherwise overwrite it with the frame's own
  // mode.
  options.zpl.mode = mode;
  // The symbol goes in twice: as settings here, from which a native field can be made, and as the
  // callback below, which draws it.
  options.symbol = &made.settings;
  std::string bytes;
  const std::string error = RenderSymbolFile(
      options, 10, [&made](RenderTarget& t) { return RenderSymbol(t, made.settings); }, bytes);
  // EXPECT and not ASSERT, as this function returns a value. After an error the caller gets
  // whatever bytes there are.
  EXPECT_EQ(error, "");
  return bytes;
}

// Draws the symbol without ZPL, with the same 10 and the same callback as Label, so that its
// raster can be held against the label's graphic dot for dot.
GrayRaster Bitmap(const Made& made, int dpi) {
  SymbolBitmap bitmap = RenderSymbolBitmap(
      dpi, 10, [&made](RenderTarget& t) { return RenderSymbol(t, made.settings); });
  EXPECT_TRUE(bitmap.ok()) << bitmap.error;
  // A member of a local is not moved on return by itself; without std::move the raster would be
  // copied.
  return std::move(bitmap.raster);
}

// The compression's letters, as the printers define them.
TEST(Zpl, RowCompression) {
  // Rows are packed bytes, two hex digits each. In "LF," the L counts six of the digit F, and the
  // comma fills the rest of the row with zeros; "!" fills it with F, and ":" repeats the row
  // above.
  struct Case {
    std::vector<uint8_t> row;
    std::vector<uint8_t> previous;
    const char* expected;
  };
  // 300 bytes make 600 hex digits. The last byte, 0x0A, ends the 599 zeros with an A, so the run
  // is too long for a single count letter and cannot end in a comma.
  std::vector<uint8_t> wide(300, 0);
  wide[299] = 0x0A;
  std::vector<uint8_t> ones(300, 0xFF);
  ones[0] = 0x12;
  const Case cases[] = {
      {{0xFF, 0xFF, 0xFF, 0x00, 0x00}, {}, "LF,"},
      {{0x00, 0x00}, {}, ","},
      {{0x12, 0xFF}, {0x12, 0xFF}, ":"},
      {{0x12, 0xFF}, {0x12, 0xFE}, "12!"},
      {{0xA0}, {}, "A0"},
      // 599 zeros: z (400), then 199 as o (180) and Y (19).
      {wide, {}, "z0oY0A"},
      {ones, {}, "12!"},
  };
  for (const Case& c : cases) {
    // The width handed over counts bytes, not dots.
    const auto width = static_cast<int32_t>(c.row.size());
    // An empty previous row becomes a null pointer, which stands for the first row of a graphic,
    // where there is nothing for ":" to repeat.
    EXPECT_EQ(CompressZplRow(c.row.data(), c.previous.empty() ? nullptr : c.previous.data(), width),
              c.expected);
  }
}

// A graphic decodes to exactly the thresholded raster, whatever it holds.
TEST(Zpl, GraphicDecodesToTheRaster) {
  // Widths such as 77 and 9 are no multiple of 8 and so test the unused bits. A black row of 3500
  // dots holds 875 digits F, more than the 400 that one letter counts.
  std::vector<GrayRaster> rasters = {test::NoiseRaster(77, 31, 5), test::GreyRaster(),
                                     test::Raster(3500, 3, 0), test::Raster(9, 4, 255)};
  for (int dpi : {203, 600}) rasters.push_back(test::Ean13Raster(dpi));
  for (const GrayRaster& raster : rasters) {
    // ZplGraphicField gives the field's command alone; the reader needs a whole label, from ^XA to
    // ^XZ, around it.
    const std::string job = "^XA^FO0,0" + ZplGraphicField(raster) + "^FS^XZ";
    const auto labels = test::ReadZpl(job);
    ASSERT_TRUE(labels.has_value()) << job.substr(0, 200);
    ASSERT_EQ(labels->size(), 1u);
    const test::ZplField& field = labels->front().fields.at(0);
    ASSERT_TRUE(field.graphic);
    // Whole bytes are compared, so the unused bits at the end of a row must be zero as well.
    EXPECT_EQ(field.rows, Packed(raster)) << raster.width << "x" << raster.height;
  }
}

// The whole label in graphic mode: the frame options and the symbol's
// own raster, with text, for several symbologies and resolutions.
TEST(Zpl, GraphicLabel) {
  const std::vector<std::vector<std::pair<const char*, const char*>>> symbols = {
      {{"type", "code128"}, {"data", "Label 42"}},
      {{"type", "qrcode"}, {"data", "https://example.org/42"}},
      {{"type", "pdf417"}, {"data", "PDF417 on a label"}},
      {{"type", "2of5-industrial"}, {"data", "123456"}},
  };
  ZplLabelOptions frame;
  // Width and length are in millimetres and scale with the resolution below, while the home
  // position is in dots and stays 10,20 at every one.
  frame.widthMm = 50;
  frame.lengthMm = 30;
  frame.homeX = 10;
  frame.homeY = 20;
  frame.darkness = 25;
  for (int dpi : {203, 300, 600}) {
    for (const auto& options : symbols) {
      Made made;
      Make(options, made);
      const auto labels = test::ReadZpl(Label(made, dpi, ZplMode::kGraphic, frame));
      ASSERT_TRUE(labels.has_value());
      ASSERT_EQ(labels->size(), 1u);
      const test::ZplLabel& label = labels->front();
      EXPECT_EQ(label.frame.at("^PW"), std::to_string(ZplDots(50, dpi)));
      EXPECT_EQ(label.frame.at("^LL"), std::to_string(ZplDots(30, dpi)));
      EXPECT_EQ(label.frame.at("^LH"), "10,20");
      EXPECT_EQ(label.frame.at("~SD"), "25");
      // A darkness below ten is written with two digits, 5 as 05. The line break in the search
      // makes sure that nothing follows the number.
      EXPECT_NE(
          Label(made, dpi, ZplMode::kGraphic, {ZplMode::kGraphic, 0, 0, 0, 0, 5}).find("~SD05\n"),
          std::string::npos);
      ASSERT_EQ(label.fields.size(), 1u);
      // The symbol is drawn a second time here, apart from the label, and the two must agree in
      // every dot, text included.
      EXPECT_EQ(label.fields[0].rows, Packed(Bitmap(made, dpi))) << options[0].second << " " << dpi;
    }
  }
}

// Code 128 field data back to symbol values, as a printer reads the
// subset invocations.
std::vector<int> Code128Values(const std::string& data) {
  std::vector<int> values;
  // No subset is in force until a start code sets one, so the field data is expected to open with
  // >9, >: or >;.
  char set = 0;
  bool shift = false;
  for (size_t i = 0; i < data.size(); ++i) {
    // A shift holds for one character only: it swaps A and B for this step and is cleared at once,
    // while set keeps the subset to return to.
    const char now = shift ? (set == 'A' ? 'B' : 'A') : set;
    shift = false;
    if (data[i] == '>' && i + 1 < data.size()) {
      const char k = data[++i];
      // The place in this string gives both the subset and the start value: >9 is A and 103, >: is
      // B and 104, >; is C and 105.
      const std::string codes = "9:;";
      if (codes.find(k) != std::string::npos) {
        set = "ABC"[codes.find(k)];
        values.push_back(103 + static_cast<int>(codes.find(k)));
        continue;
      }
      // The first two stand for characters that cannot be sent plainly: > is 62 - 32 = 30 and ~ is
      // 126 - 32 = 94. An unknown code gives -1, which is no symbol value, so the comparison fails
      // instead of passing by chance.
      const int value = k == '<'   ? 30
                        : k == '=' ? 94
                        : k == '1' ? 95
                        : k == '2' ? 96
                        : k == '3' ? 97
                        : k == '4' ? 98
                        : k == '5' ? 99
                        : k == '6' ? 100
                        : k == '7' ? 101
                        : k == '8' ? 102
                                   : -1;
      values.push_back(value);
      // Value 98 is the shift in subsets A and B; it acts on the next character.
      if (value == 98) shift = true;
      if (value == 99) set = 'C';
      // Value 100 switches to B from A or C, but within B it is FNC4 and changes no subset. Value
      // 101 does the same for A.
      if (value == 100 && now != 'B') set = 'B';
      if (value == 101 && now != 'A') set = 'A';
      continue;
    }
    const auto c = static_cast<unsigned char>(data[i]);
    if (now == 'C') {
      // Subset C takes two digits for one value, so "12" gives 12, and the second digit is
      // consumed here.
      values.push_back((c - '0') * 10 + (data[++i] - '0'));
    } else if (now == 'B') {
      values.push_back(c - 32);
    } else {
      // Subset A puts the characters from space on at 0 and the control characters after them:
      // code 2 becomes 66.
      values.push_back(c >= 32 ? c - 32 : c + 64);
    }
  }
  return values;
}

// Steps through row y one run of equal colour at a time and keeps the shortest dark run. White
// runs are passed over, so quiet zones and spaces do not count.
int NarrowestBar(const GrayRaster& raster, int32_t y) {
  // A row without a dark dot reports the full width, which cannot pass for a module.
  int narrowest = raster.width;
  for (int32_t x = 0; x < raster.width;) {
    int32_t end = x;
    while (end < raster.width && (raster.Row(y)[end] < 128) == (raster.Row(y)[x] < 128)) ++end;
    if (raster.Row(y)[x] < 128) narrowest = std::min(narrowest, end - x);
    x = end;
  }
  return narrowest;
}

// Native fields carry the program's figures for the same symbol drawn in
// whole dots: the module and the bar height measured on its raster, the
// data (with the check digit the printer adds, as the engine's reader
// finds it), and Code 128's very values.
TEST(Zpl, NativeFieldsMatchTheEngine) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> options;
    const char* command;
    ZXing::BarcodeFormat format;
  };
  const std::vector<Case> cases = {
      {{{"type", "ean13"}, {"data", "590123412345"}}, "^BE", ZXing::BarcodeFormat::EAN13},
      {{{"type", "ean8"}, {"data", "1234567"}}, "^B8", ZXing::BarcodeFormat::EAN8},
      {{{"type", "upca"}, {"data", "03600029145"}}, "^BU", ZXing::BarcodeFormat::UPCA},
      {{{"type", "upce"}, {"data", "0123456"}}, "^B9", ZXing::BarcodeFormat::UPCE},
      {{{"type", "code128"}, {"data", "AB12345678cd>~^_"}}, "^BC", ZXing::BarcodeFormat::Code128},
      {{{"type", "code128"}, {"data", "~202(ab)~0091234"}}, "^BC", ZXing::BarcodeFormat::Code128},
      {{{"type", "code128-ean-ucc"}, {"data", "(01)09501101530003(10)AB1(21)7"}},
       "^BC",
       ZXing::BarcodeFormat::Code128},
      {{{"type", "code39"}, {"data", "CODE 39"}, {"ratio", "3"}},
       "^B3",
       ZXing::BarcodeFormat::Code39},
      {{{"type", "2of5-interleaved"}, {"data", "1234567"}, {"ratio", "2"}},
       "^B2",
       ZXing::BarcodeFormat::ITF},
      {{{"type", "codabar"}, {"data", "a31117013206375b"}, {"ratio", "3"}},
       "^BK",
       ZXing::BarcodeFormat::Codabar},
      {{{"type", "code93"}, {"data", "CODE 93"}}, "^BA", ZXing::BarcodeFormat::Code93},
  };
  for (int dpi : {203, 300, 600}) {
    for (const Case& c : cases) {
      Made made;
      std::vector<std::pair<const char*, const char*>> options = c.options;
      // Text would add dark dots that are not bars, and without snapping the bars on the raster
      // need not be whole dots wide. Both would spoil the measurements below.
      options.push_back({"no-text", "yes"});
      options.push_back({"snap-to-dots", "yes"});
      options.push_back({"module-width", "0.33"});
      Make(options, made);
      const auto labels = test::ReadZpl(Label(made, dpi, ZplMode::kNative));
      ASSERT_TRUE(labels.has_value());
      const test::ZplField& field = labels->at(0).fields.at(0);
      const std::string what = std::string(c.options[1].second) + " at " + std::to_string(dpi);
      ASSERT_EQ(field.barcode, c.command) << what;
      const GrayRaster raster = Bitmap(made, dpi);
      // Only the resolution and the snapping are set, as this target serves to work out the module
      // and draws nothing.
      RenderTarget dots;
      dots.dpi = dpi;
      dots.snapToDots = true;
      // One figure checked from two sides: the first parameter of ^BY and the narrowest bar on the
      // raster must both equal it. At 600 dpi, 0.33 mm is 7.8 dots and becomes 8.
      const int module = static_cast<int>(ModulePixels(dots, made.records.linear.moduleWidth));
      EXPECT_EQ(std::stoi(field.byParams.at(0)), module) << what;
      EXPECT_EQ(NarrowestBar(raster, raster.height / 2), module) << what;
      // The bar height: the longest dark run down a column of the raster.
      int tallest = 0;
      for (int32_t x = 0; x < raster.width; ++x) {
        int run = 0;
        for (int32_t y = 0; y < raster.height; ++y) {
          run = raster.Row(y)[x] < 128 ? run + 1 : 0;
          tallest = std::max(tallest, run);
        }
      }
      // The parameters of ^BY are the module, the ratio and the height, in that order.
      const int height = std::stoi(field.byParams.at(2));
      // EAN and UPC guards reach below the bars by half a module's worth of text room.
      EXPECT_LE(height, tallest) << what;
      // Lengths in the records are hundredths of a millimetre; the height is rounded to the
      // nearest dot.
      EXPECT_EQ(height,
                static_cast<int>(std::lround(MmToPixels(made.records.linear.moduleHeight, dpi))))
          << what;
      // The position is the label's margin, as the raster has it.
      EXPECT_EQ(field.x, raster.margins.left) << what;

      // What zxing-cpp reads from the program's own raster is the reference for the field data.
      const std::optional<test::Decoded> read = test::DecodeZxing(RasterImage(raster), c.format);
      ASSERT_TRUE(read.has_value()) << what;
      const std::string digits = field.data;
      switch (c.format) {
        case ZXing::BarcodeFormat::EAN13:
        case ZXing::BarcodeFormat::EAN8:
        case ZXing::BarcodeFormat::UPCA: {
          // The printer appends the mod-10 check digit of what it is given.
          int sum = 0;
          // Weights run 3, 1, 3, 1 from the right. For 590123412345 the sum is 83, so the check
          // digit is 7, as in 5901234123457.
          for (size_t i = 0; i < digits.size(); ++i) {
            const int d = digits[digits.size() - 1 - i] - '0';
            sum += i % 2 == 0 ? 3 * d : d;
          }
          // The outer % 10 matters when the sum is a multiple of ten: 1234567 sums to 60, and 10 -
          // 0 must give the digit 0, not 10.
          EXPECT_EQ(digits + static_cast<char>('0' + (10 - sum % 10) % 10), read->text) << what;
          break;
        }
        case ZXing::BarcodeFormat::UPCE:
          // ^B9 takes the UPC-A's ten middle digits: 0 12345 00006 6 here.
          EXPECT_EQ(digits, "1234500006") << what;
          // The reader adds the check digit as an eighth character, which the comparison leaves
          // out.
          EXPECT_EQ(read->text.substr(0, 7), "0123456") << what;
          break;
        case ZXing::BarcodeFormat::Code128: {
          // The symbol is built again from the same data to get the engine's values. Comparing
          // values and not text also catches another choice of subsets that would read the same.
          Code128Symbol built;
          const std::string data(made.records.linear.data);
          // Data opening with a bracket goes to the GS1 builder. "~202(ab)~0091234" has a bracket
          // too, but not in front, and takes the raw one.
          if (data[0] == '(') {
            ASSERT_EQ(BuildGs1Code128(data, built), "");
          } else {
            ASSERT_TRUE(BuildCode128(data.data(), static_cast<int>(data.size()),
                                     made.records.linear.codeType == kCode128EanUcc, built));
          }
          std::vector<int> values;
          for (unsigned char held : built.values) values.push_back(Code128Value(held));
          EXPECT_EQ(Code128Values(field.data), values) << what << ": " << field.data;
          break;
        }
        case ZXing::BarcodeFormat::ITF:
          // The seven digits given get a check digit, 0, which makes an even eight; the field must
          // carry it already, as the raster does.
          EXPECT_EQ(field.data, read->text) << what;
          EXPECT_EQ(field.byParams.at(1), "2.0") << what;
          break;
        case ZXing::BarcodeFormat::Code39:
        case ZXing::BarcodeFormat::Code93:
          EXPECT_EQ(field.data, read->text) << what;
          break;
        case ZXing::BarcodeFormat::Codabar:
          EXPECT_EQ(field.data, read->text) << what;
          // The a and b typed around the digits are sent as the command's start and stop
          // characters, in capitals.
          EXPECT_EQ(field.params.at(5), "A");
          EXPECT_EQ(field.params.at(6), "B");
          break;
        default:
          break;
      }
    }
  }
}

// The two-dimensional commands take the sizes the program chose.
TEST(Zpl, NativeMatrixFields) {
  Made qr;
  Make({{"type", "qrcode"},
        {"data", "QR on a label"},
        {"ecc-level", "Q"},
        {"mask", "5"},
        {"module-size", "0.5"}},
       qr);
  auto labels = test::ReadZpl(Label(qr, 300, ZplMode::kNative));
  ASSERT_TRUE(labels.has_value());
  test::ZplField field = labels->at(0).fields.at(0);
  EXPECT_EQ(field.barcode, "^BQ");
  // Orientation, model 2, module, error correction level and mask. The module is 0.5 mm at 300
  // dpi, 5.9 dots, rounded to 6.
  EXPECT_EQ(field.params, (std::vector<std::string>{"N", "2", "6", "Q", "5"}));
  // The data opens with the level again, Q, then A for automatic input mode and a comma; the text
  // follows.
  EXPECT_EQ(field.data, "QA,QR on a label");

  Made dm;
  Make({{"type", "datamatrix"}, {"data", "Data Matrix on a label"}, {"module-size", "0.5"}}, dm);
  // Drawing onto a recording surface fills in the report, which gives the columns and rows the
  // engine chose without going through the label.
  RenderTarget measured;
  RecordingSurface surface;
  measured.graphics = &surface;
  measured.dpi = 203;
  ASSERT_EQ(RenderSymbol(measured, dm.settings), 1);
  labels = test::ReadZpl(Label(dm, 203, ZplMode::kNative));
  ASSERT_TRUE(labels.has_value());
  field = labels->at(0).fields.at(0);
  EXPECT_EQ(field.barcode, "^BX");
  // 0.5 mm at 203 dpi is 3.996 dots, so 4.
  EXPECT_EQ(field.params.at(1), "4");
  EXPECT_EQ(field.params.at(3), std::to_string(measured.report.columns));
  EXPECT_EQ(field.params.at(4), std::to_string(measured.report.rows));
  EXPECT_EQ(field.data, "Data Matrix on a label");

  Made pdf;
  Make({{"type", "pdf417"},
        {"data", "PDF417 on a label"},
        {"module-width", "0.254"},
        {"row-ratio", "3"},
        {"ecc-level", "4"}},
       pdf);
  // A fresh target, so that nothing from the Data Matrix report is left in the figures compared
  // below.
  measured = RenderTarget();
  measured.graphics = &surface;
  measured.dpi = 600;
  ASSERT_EQ(RenderSymbol(measured, pdf.settings), 1);
  labels = test::ReadZpl(Label(pdf, 600, ZplMode::kNative));
  ASSERT_TRUE(labels.has_value());
  field = labels->at(0).fields.at(0);
  EXPECT_EQ(field.barcode, "^B7");
  // 0.254 mm is a hundredth of an inch, 6 dots at 600 dpi; the row height below is three times
  // that, 18.
  EXPECT_EQ(field.byParams.at(0), "6");
  EXPECT_EQ(field.params,
            (std::vector<std::string>{"N", "18", "4", std::to_string(measured.report.columns),
                                      std::to_string(measured.report.rows), "N"}));
}

// Aztec and MaxiCode: ^BO with the module and the size or level asked for,
// ^BD with the mode (MaxiCode has one size on the printer).
TEST(Zpl, NativeAztecAndMaxiCode) {
  AztecSettings aztec;
  aztec.data = "Aztec ~065 label";
  SymbolSettings symbol;
  symbol.codeType = kAztecCode;
  // The symbol points at the settings, so the changes made to aztec further down take effect
  // without setting this again.
  symbol.aztec = &aztec;
  RecordingSurface surface;
  RenderTarget measured;
  measured.graphics = &surface;
  measured.dpi = 300;
  std::string why;
  std::optional<ZplNativeField> field = MakeZplNativeField(symbol, measured, 300, why);
  ASSERT_TRUE(field.has_value()) << why;
  // ~065 is a character given by its decimal code, and reaches the printer as the plain letter A.
  EXPECT_EQ(field->text, "^BY6,3.0^BON,6,N,23,N,1^FH_^FDAztec A label^FS");
  aztec.layers = 3;
  aztec.compact = 0;
  field = MakeZplNativeField(symbol, measured, 300, why);
  ASSERT_TRUE(field.has_value()) << why;
  // A fixed size takes the place of the error correction level: 200 plus the layers for a
  // full-range symbol, so three layers give 203.
  EXPECT_EQ(field->text.substr(0, 25), "^BY6,3.0^BON,6,N,203,N,1^");
  aztec.gs1 = 1;
  // GS1 data gets no native field; the empty result is how the refusal shows.
  EXPECT_FALSE(MakeZplNativeField(symbol, measured, 300, why).has_value());

  MaxiCodeSettings maxi;
  maxi.data = "MaxiCode ~094 label";
  symbol.codeType = kMaxiCode;
  symbol.maxiCode = &maxi;
  field = MakeZplNativeField(symbol, measured, 203, why);
  ASSERT_TRUE(field.has_value()) << why;
  // ~094 is the caret, which would start a command if sent as it is. ^FH_ makes the underscore
  // announce a hex code, so it travels as _5E.
  EXPECT_EQ(field->text, "^BD4,1,1^FH_^FDMaxiCode _5E label^FS");
  maxi.postalCode = "152382802";
  EXPECT_FALSE(MakeZplNativeField(symbol, measured, 203, why).has_value());

  // Postnet: the full bars twice the half bars' height, the digits as
  // typed (the printer adds the check digit, as the program does).
  Made postnet;
  Make({{"type", "postnet"}, {"data", "12345"}, {"module-height", "1.6"}}, postnet);
  const auto labels = test::ReadZpl(Label(postnet, 300, ZplMode::kNative));
  ASSERT_TRUE(labels.has_value());
  const test::ZplField& bars = labels->at(0).fields.at(0);
  EXPECT_EQ(bars.barcode, "^BZ");
  // 1.6 mm is 160 hundredths, 18.9 dots at 300 dpi. The half bar is rounded first, to 19, and then
  // doubled to 38.
  EXPECT_EQ(bars.params.at(1), std::to_string(2 * std::lround(MmToPixels(160, 300))));
  EXPECT_EQ(bars.data, "12345");
}

// Where the printer has no command that makes the same symbol, the label
// carries the graphic and says why in a comment.
TEST(Zpl, FallsBackToGraphic) {
  // The first type has no command here. The other types do go native in the tests above; what
  // stops them is one option each: bearer bars, a ratio of 3.3, a fixed QR version, a rotation.
  const std::vector<std::vector<std::pair<const char*, const char*>>> symbols = {
      {{"type", "2of5-industrial"}, {"data", "123456"}},
      {{"type", "2of5-interleaved"}, {"data", "123456"}, {"bearer-bars", "yes"}},
      {{"type", "code39"}, {"data", "ABC"}, {"ratio", "3.3"}},
      {{"type", "qrcode"}, {"data", "ABC"}, {"qr-version", "3"}},
      {{"type", "code128"}, {"data", "ABC"}, {"rotate", "90"}},
  };
  for (const auto& options : symbols) {
    Made made;
    Make(options, made);
    const auto labels = test::ReadZpl(Label(made, 300, ZplMode::kNative));
    ASSERT_TRUE(labels.has_value());
    const std::vector<test::ZplField>& fields = labels->at(0).fields;
    // Exactly two fields, the comment and the graphic, so no native command is printed along with
    // the raster.
    ASSERT_EQ(fields.size(), 2u);
    // rfind from position 0 tests that the comment begins with this word.
    EXPECT_EQ(fields[0].comment.rfind("graphic: ", 0), 0u) << fields[0].comment;
    EXPECT_EQ(fields[1].rows, Packed(Bitmap(made, 300))) << options[0].second;
  }
}

// The batch: one job of every label with -o labels.zpl, one file a line
// with a pattern; the resolution and the options are checked.
TEST(Zpl, CommandLine) {
  QTemporaryDir dir;
  QFile list(dir.filePath("gtins.txt"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("590123412345\n400638133393\n501234567890\n");
  // Closed before the program starts, so that the lines are on disk when it reads them.
  list.close();
  const std::string job = dir.filePath("labels.zpl").toStdString();
  test::RunResult run = test::RunRender({"--batch", list.fileName(), "--type", "ean13", "-q",
                                         "--resolution", "203", "-o", QString::fromStdString(job)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  QFile file(QString::fromStdString(job));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto labels = test::ReadZpl(file.readAll().toStdString());
  ASSERT_TRUE(labels.has_value());
  // One label for each line of the list, kept in its order, as the first and the last show.
  ASSERT_EQ(labels->size(), 3u);
  EXPECT_EQ(labels->at(0).fields.at(0).data, "590123412345");
  EXPECT_EQ(labels->at(2).fields.at(0).data, "501234567890");

  run = test::RunRender({"--batch", list.fileName(), "--type", "ean13", "-q", "--zpl", "graphic",
                         "-o", dir.filePath("one-{n}.zpl")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // {n} counts from 1, so the third line ends up in one-3.zpl.
  EXPECT_TRUE(QFile::exists(dir.filePath("one-3.zpl")));

  const QString out = dir.filePath("x.zpl");
  // Exit status 2 stands for a refused command line: here a resolution that is not accepted, then
  // a ZPL option with a PNG output, then a darkness one above the highest, 30.
  EXPECT_EQ(test::RunRender(
                {"--type", "ean13", "--data", "590123412345", "--resolution", "250", "-o", out})
                .exitCode,
            2);
  EXPECT_EQ(test::RunRender({"--type", "ean13", "--data", "590123412345", "--zpl-width", "50", "-o",
                             dir.filePath("x.png")})
                .exitCode,
            2);
  EXPECT_EQ(test::RunRender(
                {"--type", "ean13", "--data", "590123412345", "--zpl-darkness", "31", "-o", out})
                .exitCode,
            2);
  // The two refused runs that name this file must not leave even an empty one behind.
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
}  // namespace qm
