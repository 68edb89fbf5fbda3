// SPDX-License-Identifier: Apache-2.0
// The file formats: every symbology read back from every format through an
// independent reader and a decoder, the vector geometry against the
// renderer's own figures, and the facts the readers report.
#include "output/export.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <zlib.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/recording_surface.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/symbology.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"
#include "output/raster_formats.h"
#include "output/symbol_bitmap.h"
#include "output/vector_drawing.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"
#include "tests/support/select.h"
#include "tests/support/wasm_reader.h"

namespace qm {
namespace {

// A file that cannot be opened gives an empty string rather than an error, so a comparison with
// known contents is what shows that it is missing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the path held. The stream is closed when the function returns, so a tool
// started straight afterwards finds all the bytes on disk.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs a tool; its standard output, or nothing when it failed.
std::optional<std::string> RunTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  // The wait is limited to 120000 ms, two minutes. It also returns false when the program could
  // not be started at all, so a tool that is not installed ends up here too.
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    // Marks the test as failed but does not leave it, since this function returns a value. Callers
    // must test the result for nullopt before they use it.
    ADD_FAILURE() << program.toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return std::nullopt;
  }
  return process.readAllStandardOutput().toStdString();
}

// Reads through libtiff's RGBA interface, so the 1-bit and the 24-bit export both come back as
// 32-bit pixels and can be compared in the same way. A null image stands for a file that could not
// be opened or decoded.
QImage ReadTiffPixels(const std::string& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return {};
  uint32_t w = 0, h = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  // The width is widened to size_t before the multiplication, so the pixel count is not computed
  // in 32 bits.
  std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
  // The orientation is asked for because libtiff's plain RGBA call puts the bottom row first,
  // which would turn the picture upside down for the row loop below.
  const bool ok = TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
  // Closed before the result is looked at, so that the failing path releases the handle as well.
  TIFFClose(tiff);
  if (!ok) return {};
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      // libtiff packs a pixel with red in the lowest byte, while QRgb has blue there. The channels
      // are therefore taken apart with the TIFFGet macros and put together again, not copied as a
      // whole word.
      const uint32_t p = raster[static_cast<size_t>(y) * w + x];
      image.setPixel(static_cast<int>(x), static_cast<int>(y),
                     qRgb(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
    }
  }
  return image;
}

// One way of writing a symbol. The name appears in failure traces and in temporary file names, so
// two rows with the same format, such as png and png1, need different names.
struct Output {
  const char* name;
  FileFormat format;
  // Bits per pixel handed to the export: 24 for the vector rows, 24 or 1 for the bitmap rows.
  int bits;
};

// Tests pick rows by position: 0 to 2 are the vector formats, 3 and 4 PNG at 24 and 1 bit, 5 and 6
// TIFF at 1 and 24 bits. Add new rows at the end, or adjust those indices.
const Output kOutputs[] = {
    {"svg", FileFormat::kSvg, 24},   {"pdf", FileFormat::kPdf, 24}, {"eps", FileFormat::kEps, 24},
    {"png", FileFormat::kPng, 24},   {"png1", FileFormat::kPng, 1}, {"tiff1", FileFormat::kTiff, 1},
    {"tiff", FileFormat::kTiff, 24},
};

// The file as a picture at `dpi`, made by a reader that is not ours (the
// bitmap formats at the resolution they were made at).
QImage Rasterised(const Output& o, const std::string& bytes, int dpi) {
  // The stem depends on the output's name alone, so the next symbol written in the same format
  // overwrites these files. The picture must be loaded before the next call, as each branch does.
  const std::string stem = test::TempPath(std::string("read-") + o.name);
  const std::string file = stem + "." + FormatName(o.format);
  WriteFile(file, bytes);
  const QString in = QString::fromStdString(file);
  const QString png = QString::fromStdString(stem + "-raster.png");
  const QString r = QString::number(dpi);
  switch (o.format) {
    case FileFormat::kSvg:
      // The resolution is given twice, for x and for y. The white background is needed because
      // areas the SVG leaves unpainted would otherwise be transparent in the PNG.
      if (!RunTool("rsvg-convert", {"-d", r, "-p", r, "-b", "white", in, "-o", png})) return {};
      return QImage(png);
    case FileFormat::kPdf:
      // With -singlefile pdftoppm adds ".png" to the output name itself, so it gets the stem
      // without an extension and the result lands at the path held in png.
      if (!RunTool("pdftoppm", {"-r", r, "-gray", "-png", "-singlefile", in,
                                QString::fromStdString(stem + "-raster")})) {
        return {};
      }
      return QImage(png);
    case FileFormat::kEps:
      // EPSCrop makes the page as large as the file's bounding box. Without it the symbol would
      // sit on a page of the default size and the picture would not have the symbol's extent.
      if (!RunTool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray",
                          "-r" + r, "-sOutputFile=" + png, in})) {
        return {};
      }
      return QImage(png);
    case FileFormat::kPng:
      // Decoded from memory. The dpi argument plays no part here, nor for TIFF, because the pixels
      // were fixed when the file was made.
      return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                              static_cast<int>(bytes.size()), "PNG");
    case FileFormat::kTiff:
      return ReadTiffPixels(file);
    case FileFormat::kZpl:  // read by the formats tests' own interpreter
      break;
  }
  return {};
}

// Dark runs along one row: (start, length) in pixels.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, int y) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < image.width(); ++x) {
    if (!test::IsDark(image, x, y)) continue;
    const int start = x;
    while (x < image.width() && test::IsDark(image, x, y)) ++x;
    // x now stands on the first light pixel after the run, or at the image's width. The loop's own
    // increment skips that pixel, which is already known to be light. Dark pixels 3, 4 and 5 give
    // (3, 3), and the search goes on at 7.
    runs.push_back({start, x - start});
  }
  return runs;
}

// Rows holding any dark pixel: first and last.
std::pair<int, int> DarkRows(const QImage& image) {
  // Both stay at -1 when the image has no dark pixel, which the pixel readers below test for
  // before they use the rows.
  int top = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (test::IsDark(image, x, y)) {
        if (top < 0) top = y;
        bottom = y;
        // One dark pixel settles the row, so this leaves the column loop only. The row loop goes
        // on, and bottom ends as the last dark row.
        break;
      }
    }
  }
  return {top, bottom};
}

// 2 of 5 Industrial from the pixels (drawn without text): bars only carry
// the code, start wide-wide-narrow, stop wide-narrow-wide, five bars per
// digit of which two are wide, weights 1, 2, 4, 7 (4 + 7 for 0).
std::optional<std::string> ReadIndustrialPixels(const QImage& image) {
  const auto [top, bottom] = DarkRows(image);
  if (top < 0) return std::nullopt;
  const auto runs = DarkRuns(image, (top + bottom) / 2);
  // Three start bars and three stop bars leave a multiple of five for the digits, and one digit is
  // the least accepted. The table's eight digits, 12345670, make 6 + 40 = 46 runs.
  if (runs.size() < 11 || (runs.size() - 6) % 5 != 0) return std::nullopt;
  // The two widths are measured from the symbol itself, so the reader works at any resolution
  // without knowing the module width or the ratio.
  int narrow = runs[0].second, widest = runs[0].second;
  for (const auto& r : runs) {
    narrow = std::min(narrow, r.second);
    widest = std::max(widest, r.second);
  }
  std::string wide;
  // A bar is wide when it is above the midpoint of the narrowest and the widest, doubled here to
  // stay in whole numbers. With 5 and 13 pixels the limit is 18: a bar of 12 gives 24 and is wide,
  // one of 6 gives 12 and is narrow.
  for (const auto& r : runs) wide += 2 * r.second > narrow + widest ? 'W' : 'N';
  if (wide.substr(0, 3) != "WWN" || wide.substr(wide.size() - 3) != "WNW") return std::nullopt;
  const int weights[4] = {1, 2, 4, 7};
  std::string digits;
  // Starts after the three start bars and stops before the three stop bars. With 46 bars d runs
  // from 3 to 38, which is eight groups.
  for (size_t d = 3; d + 3 < wide.size(); d += 5) {
    const std::string group = wide.substr(d, 5);
    if (std::count(group.begin(), group.end(), 'W') != 2) return std::nullopt;
    int value = 0;
    // The fifth bar carries no weight; it is there to bring the count of wide bars to two. WNNNW
    // gives 1, WWNNN gives 1 + 2 = 3, and NNWWN gives 4 + 7 = 11, which stands for 0.
    for (int i = 0; i < 4; ++i) value += group[static_cast<size_t>(i)] == 'W' ? weights[i] : 0;
    if (value == 11) value = 0;
    if (value > 9) return std::nullopt;
    digits += static_cast<char>('0' + value);
  }
  return digits;
}

// Postnet from the pixels (drawn without text): bars on a common bottom,
// tall or half as tall, a tall frame bar at each end, five bars per digit
// of which two are tall, weights 7, 4, 2, 1, 0 (7 + 4 for 0). Every digit,
// the check digit included.
std::optional<std::string> ReadPostnetPixels(const QImage& image) {
  const auto [top, bottom] = DarkRows(image);
  if (top < 0) return std::nullopt;
  // Tall and half bars share their bottom, so a row near it crosses them all, where the middle row
  // could miss the half ones. It is taken one row above the last dark row.
  const auto runs = DarkRuns(image, bottom - 1);
  if (runs.size() < 2 || (runs.size() - 2) % 5 != 0) return std::nullopt;
  std::string bars;
  for (const auto& r : runs) {
    int y = bottom - 1;
    const int x = r.first + r.second / 2;
    while (y >= 0 && test::IsDark(image, x, y)) --y;
    // y has stopped on the first light pixel above the bar, so the difference counts the bar's
    // rows including the bottom one. A bar filling rows 0 to 99 ends with y at -1 and gives 99 + 1
    // = 100.
    const int height = bottom - y;
    // The limit is three quarters of the symbol's height, halfway between a tall bar and a half
    // one. For a symbol 100 rows high, a bar of 100 gives 400 against 300 and is tall; one of 50
    // gives 200 and is half.
    bars += 4 * height > 3 * (bottom - top + 1) ? 'F' : 'H';
  }
  if (bars.front() != 'F' || bars.back() != 'F') return std::nullopt;
  const int weights[5] = {7, 4, 2, 1, 0};
  std::string digits;
  // Skips the frame bar at each end. The table's ten digits, 5555512372, need 2 + 50 = 52 bars.
  for (size_t d = 1; d + 1 < bars.size(); d += 5) {
    int value = 0, tall = 0;
    for (size_t i = 0; i < 5; ++i) {
      if (bars[d + i] == 'F') {
        value += weights[i];
        ++tall;
      }
    }
    // Two tall bars are required as well as a valid sum, because the last weight is 0 and a
    // missing tall bar there would not change the value. HFHFH reads as 4 + 1 = 5, HHHFF as 1 + 0
    // = 1.
    if (tall != 2) return std::nullopt;
    if (value == 11) value = 0;
    if (value > 9) return std::nullopt;
    digits += static_cast<char>('0' + value);
  }
  return digits;
}

// Intelligent Mail's bar states from the pixels (drawn without text): every
// bar crosses the middle row; one reaching the top rows has an ascender,
// one reaching the bottom rows a descender. F, A, D or T for each bar.
std::optional<std::string> ReadImbPixels(const QImage& image) {
  const auto [top, bottom] = DarkRows(image);
  if (top < 0) return std::nullopt;
  const int middle = (top + bottom) / 2;
  std::string bars;
  for (const auto& r : DarkRuns(image, middle)) {
    const int x = r.first + r.second / 2;
    int up = middle, down = middle;
    while (up > top && test::IsDark(image, x, up - 1)) --up;
    while (down < bottom && test::IsDark(image, x, down + 1)) ++down;
    // The walks above stop at the symbol's first and last dark row, so reaching exactly that row
    // is the test. A bar that ends even one row short counts as having no ascender or descender
    // there.
    const bool ascender = up == top, descender = down == bottom;
    bars += ascender ? (descender ? 'F' : 'A') : (descender ? 'D' : 'T');
  }
  return bars;
}

// Chooses the branch of Decode. kZxingAndDmtx wants two decoders to agree, and the three pixel
// readers kIndustrial, kPostnet and kImb work on bars drawn without text.
enum class Reader { kZxing, kZbar, kIndustrial, kPostnet, kZxingAndDmtx, kImb, kWasm };

// One row of the decoding table: what to encode, who reads it back and what must come out. The
// format and options fields are used by the two ZXing readers; the other rows leave them empty.
struct Symbology {
  const char* name;
  int16_t codeType;
  std::u16string data;
  std::u16string addOn;
  Reader reader;
  ZXing::BarcodeFormat format;
  test::ZxingOptions options;
  // What Decode must return, which is not always the input: check digits are included (1234567
  // becomes 12345670 for EAN-8), Intelligent Mail gives bar states in place of digits, and kWasm
  // rows put the reader's format name and a colon in front.
  std::string expected;
};

// Other tests take rows by index: 1 is EAN-13, 6 Code 39, 7 Code 128, 13 PDF417, 14 Data Matrix
// and 15 QR Code. A row inserted ahead of these changes what those tests draw, so new ones belong
// at the end.
const Symbology kSymbologies[] = {
    {"ean8", kEan8, u"1234567", u"", Reader::kZxing, ZXing::BarcodeFormat::EAN8, {}, "12345670"},
    {"ean13",
     kEan13,
     u"590123412345",
     u"",
     Reader::kZxing,
     ZXing::BarcodeFormat::EAN13,
     {},
     "5901234123457"},
    {"ean13-addon2",
     kEanAddOn2,
     u"978020137962",
     u"05",
     Reader::kZxing,
     ZXing::BarcodeFormat::EAN13,
     {.readAddOn = true},
     "9780201379624 05"},
    {"ean13-addon5",
     kEanAddOn5,
     u"978020137962",
     u"90000",
     Reader::kZxing,
     ZXing::BarcodeFormat::EAN13,
     {.readAddOn = true},
     "9780201379624 90000"},
    {"upce", kUpcE, u"0425261", u"", Reader::kZxing, ZXing::BarcodeFormat::UPCE, {}, "04252614"},
    {"upca",
     kUpcA,
     u"03600029145",
     u"",
     Reader::kZxing,
     ZXing::BarcodeFormat::UPCA,
     {},
     "036000291452"},
    {"code39", kCode39, u"CODE 39", u"", Reader::kZbar, {}, {}, "CODE 39R"},
    {"code128",
     kCode128,
     u"Quellmark 128",
     u"",
     Reader::kZxing,
     ZXing::BarcodeFormat::Code128,
     {},
     "Quellmark 128"},
    {"code128-ean-ucc",
     kCode128EanUcc,
     u"0112345678901231",
     u"",
     Reader::kZxing,
     ZXing::BarcodeFormat::Code128,
     {},
     "0112345678901231"},
    {"2of5-interleaved",
     kInterleaved25,
     u"123456",
     u"",
     Reader::kZxing,
     ZXing::BarcodeFormat::ITF,
     {},
     "01234565"},
    {"2of5-industrial", kIndustrial25, u"1234567", u"", Reader::kIndustrial, {}, {}, "12345670"},
    {"codabar", kCodabar, u"1234567", u"", Reader::kZbar, {}, {}, "D1234567D"},
    {"postnet", kPostnet, u"555551237", u"", Reader::kPostnet, {}, {}, "5555512372"},
    {"pdf417",
     kPdf417,
     u"Quellmark PDF417 0123456789",
     u"",
     Reader::kZxing,
     ZXing::BarcodeFormat::PDF417,
     {},
     "Quellmark PDF417 0123456789"},
    {"datamatrix",
     kDataMatrix,
     u"Quellmark Data Matrix",
     u"",
     Reader::kZxingAndDmtx,
     ZXing::BarcodeFormat::DataMatrix,
     {},
     "Quellmark Data Matrix"},
    {"qrcode",
     kQrCode,
     u"Quellmark QR Code 0123456789",
     u"",
     Reader::kZxing,
     ZXing::BarcodeFormat::QRCode,
     {},
     "Quellmark QR Code 0123456789"},
    {"code93",
     kCode93,
     u"QUELLMARK-93",
     u"",
     Reader::kZxing,
     ZXing::BarcodeFormat::Code93,
     {},
     "QUELLMARK-93"},
    {"code93-ascii",
     kCode93Ascii,
     u"Quellmark 93",
     u"",
     Reader::kZxing,
     ZXing::BarcodeFormat::Code93,
     {},
     "Quellmark 93"},
    // ZBar: zxing-cpp 1.4 wants a little more than ITF-14's ten modules of
    // quiet zone inside the bearer box when its pixels round against it
    // (the SVG at 400 dpi); tests/linear reads ITF-14 with both.
    {"itf14", kItf14, u"1540014128876", u"", Reader::kZbar, {}, {}, "15400141288763"},
    {"upca-addon2",
     kUpcAAddOn2,
     u"03600029145",
     u"12",
     Reader::kZxing,
     ZXing::BarcodeFormat::UPCA,
     {.readAddOn = true},
     "036000291452 12"},
    {"upca-addon5",
     kUpcAAddOn5,
     u"03600029145",
     u"52495",
     Reader::kZxing,
     ZXing::BarcodeFormat::UPCA,
     {.readAddOn = true},
     "036000291452 52495"},
    {"upce-addon2",
     kUpcEAddOn2,
     u"0425261",
     u"12",
     Reader::kZxing,
     ZXing::BarcodeFormat::UPCE,
     {.readAddOn = true},
     "04252614 12"},
    {"upce-addon5",
     kUpcEAddOn5,
     u"0425261",
     u"90000",
     Reader::kZxing,
     ZXing::BarcodeFormat::UPCE,
     {.readAddOn = true},
     "04252614 90000"},
    // The worked example of the postal standard, routing ZIP 01234567891.
    {"imb",
     kIntelligentMail,
     u"0123456709498765432101234567891",
     u"",
     Reader::kImb,
     {},
     {},
     "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
    // Read by the newer zxing-cpp (the npm reader); `expected` is its format
    // name, then the text.
    {"databar",
     24,
     u"(01)09501101530003",
     u"",
     Reader::kWasm,
     {},
     {},
     "DataBar:(01)09501101530003"},
    {"databar-truncated",
     25,
     u"(01)09501101530003",
     u"",
     Reader::kWasm,
     {},
     {},
     "DataBar:(01)09501101530003"},
    {"databar-stacked",
     26,
     u"(01)09501101530003",
     u"",
     Reader::kWasm,
     {},
     {},
     "DataBar:(01)09501101530003"},
    {"databar-stacked-omni",
     27,
     u"(01)09501101530003",
     u"",
     Reader::kWasm,
     {},
     {},
     "DataBar:(01)09501101530003"},
    {"databar-limited",
     28,
     u"(01)09501101530003",
     u"",
     Reader::kWasm,
     {},
     {},
     "DataBarLimited:(01)09501101530003"},
    {"databar-expanded",
     29,
     u"(01)09501101530003(10)ABC",
     u"",
     Reader::kWasm,
     {},
     {},
     "DataBarExpanded:(01)09501101530003(10)ABC"},
    {"databar-expanded-stacked",
     30,
     u"(01)09501101530003(10)ABC",
     u"",
     Reader::kWasm,
     {},
     {},
     "DataBarExpanded:(01)09501101530003(10)ABC"},
    {"aztec", 31, u"Aztec Code", u"", Reader::kWasm, {}, {}, "Aztec:Aztec Code"},
    {"aztec-runes", 32, u"42", u"", Reader::kWasm, {}, {}, "Aztec:042"},
    {"microqr", 33, u"Micro QR", u"", Reader::kWasm, {}, {}, "MicroQRCode:Micro QR"},
    {"rmqr", 34, u"rMQR", u"", Reader::kWasm, {}, {}, "RMQRCode:rMQR"},
    {"maxicode",
     kMaxiCode,
     u"Quellmark MaxiCode",
     u"",
     Reader::kWasm,
     {},
     {},
     "MaxiCode:Quellmark MaxiCode"},
};
// Stops the build when the number of symbologies and of rows differ. It compares counts and would
// not notice one symbology listed twice in place of another.
static_assert(std::size(kSymbologies) == kSymbologyCount, "every symbology has a row");

// Makes the row's symbol the active one in the global settings. Text is switched off for the pixel
// readers because they take the symbol's height from its first and last dark rows; digits under
// the bars would move the bottom row and the middle derived from it.
void Select(const Symbology& s) {
  test::SelectSymbol(s.codeType, s.data, s.addOn);
  // The pixel readers look at bars only.
  if (s.reader == Reader::kIndustrial || s.reader == Reader::kPostnet || s.reader == Reader::kImb) {
    linearSettings.showText = 0;
  }
}

// Gives nullopt when a reader finds nothing, which compares unequal to any expected text, so
// callers can compare the result directly.
std::optional<std::string> Decode(const Symbology& s, const QImage& image) {
  switch (s.reader) {
    case Reader::kZxing:
    case Reader::kZxingAndDmtx: {
      auto zxing = test::DecodeZxing(image, s.format, s.options);
      if (!zxing) return std::nullopt;
      if (s.reader == Reader::kZxingAndDmtx) {
        auto dmtx = test::DecodeDmtx(image);
        // A disagreement comes back as a marked string instead of nullopt, so the failure message
        // shows what the second decoder read, or an empty text if it read nothing.
        if (!dmtx || dmtx->text != zxing->text) return "libdmtx: " + (dmtx ? dmtx->text : "");
      }
      return zxing->text;
    }
    case Reader::kZbar: {
      auto zbar = test::DecodeZbar(image);
      if (!zbar) return std::nullopt;
      return zbar->text;
    }
    case Reader::kIndustrial:
      return ReadIndustrialPixels(image);
    case Reader::kPostnet:
      return ReadPostnetPixels(image);
    case Reader::kImb:
      return ReadImbPixels(image);
    case Reader::kWasm: {
      // The part of expected before the first colon is the format the reader is asked for:
      // "DataBar:(01)09501101530003" gives "DataBar". Later colons would stay in the text. The
      // same name is put in front of the result below, so the two strings can be compared whole.
      const std::string format = s.expected.substr(0, s.expected.find(':'));
      const std::vector<uint8_t> grey = test::GreyPixels(image);
      auto read = test::DecodeWasmOne(grey, image.width(), image.height(), format);
      if (!read) return std::nullopt;
      return format + ":" + read->text;
    }
  }
  return std::nullopt;
}

// The settings are globals that the tests change, so each test starts from the defaults.
// Afterwards the texts stored for the two-dimensional codes are released before the defaults are
// put back.
class Export : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultSettings(); }
  void TearDown() override {
    ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
    SetDefaultSettings();
  }
};

TEST_F(Export, EveryReaderDecodesEverySymbologyFromEveryFormat) {
  constexpr int kDpi = 400;
  for (const Symbology& s : kSymbologies) {
    for (const Output& o : kOutputs) {
      SCOPED_TRACE(std::string(s.name) + " as " + o.name);
      Select(s);
      std::string bytes;
      // The resolution shapes the file for the bitmap formats. For the vector formats it matters
      // in the next step, where the outside reader draws the file at the same 400 dpi.
      ASSERT_EQ(RenderSymbolFile({o.format, kDpi, o.bits}, bytes), "");
      const QImage image = Rasterised(o, bytes, kDpi);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(Decode(s, image), s.expected);
    }
  }
}

// The renderer's figures at the vector resolution with the symbol at the
// margin, as RecordingSurface keeps them; the page in device units.
struct Reference {
  // Rectangles in the order the renderer drew them; ExpectSameFills compares them by position.
  std::vector<RecordingSurface::Fill> fills;
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
};

Reference Recorded() {
  RecordingSurface surface(static_cast<float>(kVectorDpi));
  // Works on a copy, so the origin, resolution and extent written below and by the renderer do not
  // reach the global target.
  RenderTarget target = renderTarget;
  // A margin setting of 10 gives 1000 units, one millimetre. The symbol starts at that offset, and
  // the page size below adds the margin once for each side.
  const int32_t m = renderTarget.margin * 100;  // tenths of a millimetre in micrometres
  target.graphics = &surface;
  target.originX = m;
  target.originY = m;
  target.dpi = kVectorDpi;
  // Must come before the return, because the renderer fills in the target's width and height that
  // the page size is built from. EXPECT is used since an ASSERT cannot leave a function that
  // returns a value.
  EXPECT_EQ(RenderActiveSymbol(target), 1);
  return {surface.fills, target.width + 2 * m, target.height + 2 * m};
}

// Matches rect elements that carry exactly these four attributes in this order. One with a further
// attribute, such as a fill of its own, is passed over and does not count as a bar.
std::vector<RecordingSurface::Fill> SvgRects(const std::string& svg) {
  std::vector<RecordingSurface::Fill> rects;
  static const QRegularExpression rect(
      R"re(<rect x="([^"]+)" y="([^"]+)" width="([^"]+)" height="([^"]+)"/>)re");
  auto it = rect.globalMatch(QString::fromStdString(svg));
  while (it.hasNext()) {
    auto m = it.next();
    // Parsed as single precision, the type the renderer's figures have, so a number written with
    // enough digits comes back as the identical value.
    auto f = [&](int i) { return std::strtof(m.captured(i).toStdString().c_str(), nullptr); };
    rects.push_back({f(1), f(2), f(3), f(4)});
  }
  return rects;
}

std::string Inflated(const std::string& packed) {
  // A first guess at the unpacked size, enlarged fourfold each time zlib reports that the buffer
  // is too small. For 1000 packed bytes it is 21024, then 84096.
  std::string out(packed.size() * 20 + 1024, '\0');
  for (;;) {
    // uncompress takes the room available in size and returns the bytes written there, so it has
    // to be set again on each pass.
    uLongf size = static_cast<uLongf>(out.size());
    int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(packed.data()), packed.size());
    if (rc == Z_BUF_ERROR) {
      out.resize(out.size() * 4);
      continue;
    }
    // A stream that is not zlib data gives an empty string. ParsePdf then finds no matrix in it
    // and moves on.
    if (rc != Z_OK) return {};
    out.resize(size);
    return out;
  }
}

// Every stream of the PDF, inflated.
std::vector<std::string> PdfStreams(const std::string& pdf) {
  std::vector<std::string> streams;
  static const QRegularExpression head(R"re(/Length (\d+) >>\nstream\n)re");
  const QByteArray bytes = QByteArray::fromStdString(pdf);
  // Latin-1 keeps one character per byte, so offsets match.
  auto it = head.globalMatch(QString::fromLatin1(bytes));
  while (it.hasNext()) {
    auto m = it.next();
    // The stream is cut out by its stated length, not by looking for its end marker, since
    // compressed bytes may contain any sequence. The pattern needs /Length to be the last entry of
    // the dictionary.
    const size_t start = static_cast<size_t>(m.capturedEnd());
    const size_t length = m.captured(1).toULongLong();
    streams.push_back(Inflated(pdf.substr(start, length)));
  }
  return streams;
}

// The parts of a PDF that the geometry test compares: the page size in points, the matrix as text,
// and the black rectangles in the units they have before the matrix is applied.
struct PdfPage {
  double mediaWidth = 0, mediaHeight = 0;
  std::string matrix;                         // the content stream's first cm
  std::vector<RecordingSurface::Fill> rects;  // the black ones
};

PdfPage ParsePdf(const std::string& pdf) {
  PdfPage page;
  static const QRegularExpression media(R"re(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])re");
  auto m = media.match(QString::fromLatin1(QByteArray::fromStdString(pdf)));
  if (m.hasMatch()) {
    page.mediaWidth = m.captured(1).toDouble();
    page.mediaHeight = m.captured(2).toDouble();
  }
  for (const std::string& stream : PdfStreams(pdf)) {
    const size_t cm = stream.find(" cm\n");
    // Streams without a transformation, such as those of fonts, are not page content.
    if (cm == std::string::npos) continue;
    // Leaves out the two characters ahead of the matrix, so its first number has to start at
    // offset 2 of the stream. What remains are the six numbers as written.
    page.matrix = stream.substr(2, cm - 2);
    size_t at = stream.find("\n0 g\n");
    if (at == std::string::npos) break;
    // Steps over the five characters of the match, a line that sets the fill to black, to the
    // first rectangle after it. The loop reads one "x y width height re" line at a time and ends
    // at the first line of another kind.
    at += 5;
    for (;;) {
      const size_t end = stream.find('\n', at);
      if (end == std::string::npos) break;
      const std::string line = stream.substr(at, end - at);
      at = end + 1;
      if (line.size() < 3 || line.substr(line.size() - 3) != " re") break;
      RecordingSurface::Fill f{};
      char* p = nullptr;
      f.x = std::strtof(line.c_str(), &p);
      // Each call leaves p behind the number it has read, so the next one carries on from there
      // along the same line.
      f.y = std::strtof(p, &p);
      f.width = std::strtof(p, &p);
      f.height = std::strtof(p, &p);
      page.rects.push_back(f);
    }
  }
  return page;
}

// The order must match as well as the figures. A failed ASSERT leaves this helper but not the test
// that called it, which goes on with its next check.
void ExpectSameFills(const std::vector<RecordingSurface::Fill>& got,
                     const std::vector<RecordingSurface::Fill>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    // Exactly the same single-precision figures, bit for bit.
    ASSERT_EQ(got[i].x, expected[i].x) << i;
    ASSERT_EQ(got[i].y, expected[i].y) << i;
    ASSERT_EQ(got[i].width, expected[i].width) << i;
    ASSERT_EQ(got[i].height, expected[i].height) << i;
  }
}

TEST_F(Export, VectorGeometryIsTheRenderersOwnAndThePageIsSymbolPlusMargin) {
  const Symbology* ean13 = &kSymbologies[1];
  const Symbology* code128 = &kSymbologies[7];
  const Symbology* pdf417 = &kSymbologies[13];
  const Symbology* datamatrix = &kSymbologies[14];
  const Symbology* qrcode = &kSymbologies[15];
  // Whole micrometres hide a writer that rounds; wide bars of ratio 2.37
  // on 0.27 mm (639.89996 units) and their running offset do not.
  const Symbology* code39 = &kSymbologies[6];
  for (const Symbology* s : {ean13, code128, pdf417, datamatrix, qrcode, code39}) {
    for (int32_t margin : {10, 0, 25}) {
      SCOPED_TRACE(std::string(s->name) + " margin " + std::to_string(margin));
      Select(*s);
      linearSettings.showText = 0;  // the recording surface measures text its own way
      if (s == ean13) linearSettings.moduleWidth = 33;
      if (s == code39) {
        linearSettings.moduleWidth = 27;
        linearSettings.ratio = 2.37f;
      }
      // Set after Select and before Recorded. The reference and the three files are all drawn from
      // the same globals, so no setting may change between here and the last RenderSymbolFile.
      renderTarget.margin = margin;
      const Reference reference = Recorded();
      // One device unit is a micrometre, so dividing by 1000 gives millimetres.
      const double widthMm = reference.pageWidth / 1000.0;
      const double heightMm = reference.pageHeight / 1000.0;

      std::string svg, pdf, eps;
      ASSERT_EQ(RenderSymbolFile({FileFormat::kSvg}, svg), "");
      ASSERT_EQ(RenderSymbolFile({FileFormat::kPdf}, pdf), "");
      ASSERT_EQ(RenderSymbolFile({FileFormat::kEps}, eps), "");

      // SVG: millimetres outside, the renderer's device units inside.
      static const QRegularExpression size(
          R"re(width="([0-9.]+)mm" height="([0-9.]+)mm" viewBox="0 0 (\d+) (\d+)")re");
      auto m = size.match(QString::fromStdString(svg));
      ASSERT_TRUE(m.hasMatch());
      EXPECT_NEAR(m.captured(1).toDouble(), widthMm, 1e-9);
      EXPECT_NEAR(m.captured(2).toDouble(), heightMm, 1e-9);
      EXPECT_EQ(m.captured(3).toInt(), reference.pageWidth);
      EXPECT_EQ(m.captured(4).toInt(), reference.pageHeight);
      const auto svgRects = SvgRects(svg);
      ExpectSameFills(svgRects, reference.fills);

      // PDF: the page in points, the content in device units through one
      // matrix of 72/25400 with y turned down.
      const PdfPage page = ParsePdf(pdf);
      // A point is 1/72 inch and an inch 25.4 mm, so this turns the page width back into
      // millimetres.
      EXPECT_NEAR(page.mediaWidth * 25.4 / 72, widthMm, 1e-6);
      EXPECT_NEAR(page.mediaHeight * 25.4 / 72, heightMm, 1e-6);
      char matrix[128];
      // The last number is the page height in points. PDF counts y from the bottom, so the
      // negative scale and this shift put the renderer's y = 0 at the top: on a page 25400 units
      // high, 0 goes to 72 points and 25400 to 0.
      std::snprintf(matrix, sizeof matrix, "0.002834645669 0 0 -0.002834645669 0 %s",
                    DecimalText(reference.pageHeight * 72.0 / 25400, 6).c_str());
      EXPECT_EQ(page.matrix, matrix);
      // Compared before the matrix is applied, so the numbers in the file must be the renderer's
      // own and not values already converted to points.
      ExpectSameFills(page.rects, reference.fills);

      // EPS: the bounding boxes in points, whole ones enclosing.
      static const QRegularExpression box(
          R"re(%%BoundingBox: 0 0 (\d+) (\d+)\n%%HiResBoundingBox: 0 0 ([0-9.]+) ([0-9.]+)\n)re");
      auto b = box.match(QString::fromStdString(eps));
      ASSERT_TRUE(b.hasMatch());
      const double wPoints = widthMm * 72 / 25.4, hPoints = heightMm * 72 / 25.4;
      EXPECT_NEAR(b.captured(3).toDouble(), wPoints, 1e-6);
      EXPECT_NEAR(b.captured(4).toDouble(), hPoints, 1e-6);
      // The plain bounding box holds whole points and is rounded up so that it still encloses the
      // page: 94.3 points become 95.
      EXPECT_EQ(b.captured(1).toInt(), static_cast<int>(std::ceil(wPoints)));
      EXPECT_EQ(b.captured(2).toInt(), static_cast<int>(std::ceil(hPoints)));

      if (s == ean13) {
        // The narrowest bar is one 0.33 mm module, to a tenth of a micrometre.
        float narrowest = svgRects.at(0).width;
        for (const auto& r : svgRects) narrowest = std::min(narrowest, r.width);
        // Scales the bar from viewBox units to millimetres by the file's own width figures: 330
        // units at 0.001 mm each are 0.33 mm.
        EXPECT_NEAR(narrowest * m.captured(1).toDouble() / m.captured(3).toDouble(), 0.33, 1e-4);
      }
    }
  }
}

TEST_F(Export, VectorFilesIgnoreTheResolution) {
  Select(kSymbologies[7]);
  for (FileFormat format : {FileFormat::kSvg, FileFormat::kPdf, FileFormat::kEps}) {
    std::string at96, at1200, atZero;
    ASSERT_EQ(RenderSymbolFile({format, 96}, at96), "");
    ASSERT_EQ(RenderSymbolFile({format, 1200}, at1200), "");
    // Zero is accepted for vector files, whereas the bitmap formats refuse it. Comparing whole
    // files also means that two renderings of one symbol may not differ in any byte.
    ASSERT_EQ(RenderSymbolFile({format, 0}, atZero), "");
    EXPECT_EQ(at96, at1200);
    EXPECT_EQ(at96, atZero);
  }
}

// The band below the bars, where the human-readable text goes, as a reader
// draws it: dark pixels there are the text.
int DarkPixelsBelowBars(const Output& o, const std::string& bytes, int dpi, float barsBottom) {
  const QImage image = Rasterised(o, bytes, dpi);
  // barsBottom is in device units and is converted to a pixel row. At 300 dpi, 26000 units give
  // 26000 * 300 / 25400 = 307.1, rounded up to 308; the two extra rows keep the softened edge of
  // the bars out of the count.
  const int first = static_cast<int>(std::ceil(barsBottom * dpi / kVectorDpi)) + 2;
  int dark = 0;
  for (int y = first; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) dark += test::IsDark(image, x, y) ? 1 : 0;
  }
  return dark;
}

TEST_F(Export, VectorFilesCarryTheText) {
  Select(kSymbologies[7]);  // Code 128 "Quellmark 128", text below
  SetFontFace(linearSettings.fontFace, u"Liberation Serif");
  float barsBottom = 0;
  // The recorded fills are the filled rectangles, so the lowest edge among them is where the bars
  // end and the band for the text begins.
  for (const auto& f : Recorded().fills) barsBottom = std::max(barsBottom, f.y + f.height);

  for (const Output& o : {kOutputs[0], kOutputs[1], kOutputs[2]}) {
    SCOPED_TRACE(o.name);
    linearSettings.showText = 1;
    std::string with, without;
    ASSERT_EQ(RenderSymbolFile({o.format}, with), "");
    // The same symbol without text is the control. Its count must be 0, which shows that the dark
    // pixels counted with text belong to the text and not to a bar.
    linearSettings.showText = 0;
    ASSERT_EQ(RenderSymbolFile({o.format}, without), "");
    EXPECT_GT(DarkPixelsBelowBars(o, with, 300, barsBottom), 200);
    EXPECT_EQ(DarkPixelsBelowBars(o, without, 300, barsBottom), 0);

    if (o.format == FileFormat::kSvg) {
      // Text as text, in the family chosen.
      EXPECT_NE(with.find("font-family=\"'Liberation Serif'"), std::string::npos);
      // The Y is the Code 128 check character shown after the data. Start B (104) plus each
      // character's value times its position is 4177; 4177 mod 103 is 57, and 57 + 32 = 89 is the
      // character Y.
      EXPECT_NE(with.find(">Quellmark 128Y</text>"), std::string::npos);
    } else if (o.format == FileFormat::kPdf) {
      // Text that can be copied, in a font the file carries.
      const std::string path = test::TempPath("text.pdf");
      WriteFile(path, with);
      auto text = RunTool("pdftotext", {QString::fromStdString(path), "-"});
      ASSERT_TRUE(text);
      EXPECT_NE(text->find("Quellmark 128"), std::string::npos) << *text;
      auto fonts = RunTool("pdffonts", {QString::fromStdString(path)});
      ASSERT_TRUE(fonts);
      // Type 3, Custom and yes are pdffonts' columns for the font's type, its encoding and whether
      // it is embedded.
      EXPECT_TRUE(QString::fromStdString(*fonts).contains(
          QRegularExpression(R"re(Type 3\s+Custom\s+yes)re")))
          << *fonts;
    } else {
      // Outlines: no font is asked of the printer.
      EXPECT_EQ(with.find("findfont"), std::string::npos);
      EXPECT_EQ(with.find(" show"), std::string::npos);
      EXPECT_NE(with.find("curveto"), std::string::npos);
    }
  }
}

TEST_F(Export, ReadersReportResolutionDepthAndCompression) {
  Select(kSymbologies[1]);  // EAN-13 with its digits, whose edges are grey
  // An export to make and the phrases a tool's report on it must contain. The PNG figures are dots
  // per metre: 300 / 0.0254 rounds to 11811 and 600 / 0.0254 to 23622.
  struct Case {
    Output output;
    int dpi;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {kOutputs[6],
       300,
       {"Resolution: 300, 300 pixels/inch", "Bits/Sample: 8", "Samples/Pixel: 3"}},
      {kOutputs[5],
       600,
       {"Resolution: 600, 600 pixels/inch", "Bits/Sample: 1", "Samples/Pixel: 1",
        "Compression Scheme: CCITT Group 4", "Photometric Interpretation: min-is-white"}},
      // A black-and-white symbol whose text is anti-aliased needs no colour:
      // its PNG is 8-bit grey.
      {kOutputs[3], 300, {"8-bit grayscale", "11811x11811 pixels/meter (300 dpi)"}},
      {kOutputs[4], 600, {"1-bit", "23622x23622 pixels/meter (600 dpi)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.name);
    std::string bytes;
    ASSERT_EQ(RenderSymbolFile({c.output.format, c.dpi, c.output.bits}, bytes), "");
    const std::string path = test::TempPath(std::string("facts-") + c.output.name);
    WriteFile(path, bytes);
    // tiffinfo and pngcheck go by the file's content, so the path needs no extension.
    auto report = c.output.format == FileFormat::kTiff
                      ? RunTool("tiffinfo", {QString::fromStdString(path)})
                      : RunTool("pngcheck", {"-v", QString::fromStdString(path)});
    ASSERT_TRUE(report);
    for (const std::string& fact : c.reported) {
      EXPECT_NE(report->find(fact), std::string::npos) << fact << " in\n" << *report;
    }

    // The pixels are the bitmap's, a 1-bit one thresholded at half
    // intensity, never dithered.
    const QImage expected = test::RenderBitmap(c.dpi).image;
    const QImage read = Rasterised(c.output, bytes, c.dpi);
    ASSERT_EQ(read.size(), expected.size());
    int grey = 0;
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        const int g = qGray(expected.pixel(x, y));
        grey += g > 0 && g < 255 ? 1 : 0;
        // For 1-bit files the limit lies between 127, which becomes black, and 128, which becomes
        // white. -1 marks the 24-bit case, where the colours are compared unchanged.
        const int want = c.output.bits == 1 ? (g < 128 ? 0 : 255) : -1;
        if (want >= 0) {
          ASSERT_EQ(qGray(read.pixel(x, y)), want) << x << "," << y;
        } else {
          // The mask drops the alpha byte, leaving red, green and blue to be compared.
          ASSERT_EQ(read.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        }
      }
    }
    // Without grey pixels in the source bitmap the threshold check above would pass for any limit,
    // so their presence is required.
    EXPECT_GT(grey, 0);  // there was something to threshold
  }
}

TEST_F(Export, WorkersGetTheSameFilesWithoutTouchingTheWindowsState) {
  Select(kSymbologies[7]);  // Code 128 with its text
  const SymbolSettings settings = ActiveSymbolSettings();
  // Holds a reference to settings, so settings must outlive every thread that calls this. The
  // joins below see to that.
  const auto paint = [&settings](RenderTarget& target) { return RenderSymbol(target, settings); };
  for (const Output& o : kOutputs) {
    SCOPED_TRACE(o.name);
    const ExportOptions options{o.format, 300, o.bits};
    std::string expected;
    ASSERT_EQ(RenderSymbolFile(options, expected), "");

    // Odd values put into the globals once the expected file has been made. If a worker wrote to
    // the shared state, the checks after the joins would find other numbers.
    renderDpi = 123;
    renderTarget.originX = 7;
    renderTarget.width = 11;
    // Sized before any thread starts. Each worker writes to its own element and the vectors do not
    // grow, so the references stay valid and no lock is needed.
    std::vector<std::string> made(4);
    std::vector<std::string> errors(4);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < made.size(); ++i) {
      // i is captured by value because the loop changes it while earlier workers may still be
      // running. The margin is passed as an argument, and nothing writes to it until the workers
      // are joined.
      workers.emplace_back(
          [&, i] { errors[i] = RenderSymbolFile(options, renderTarget.margin, paint, made[i]); });
    }
    // The results may be read only after this, since the workers write to them until they end.
    for (std::thread& w : workers) w.join();
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(errors[i], "");
      EXPECT_EQ(made[i], expected) << i;
    }
    EXPECT_EQ(renderDpi, 123);
    EXPECT_EQ(renderTarget.originX, 7);
    EXPECT_EQ(renderTarget.width, 11);
  }

  // Nothing drawn: the reason comes back for the caller to word.
  StoreLinearText(linearSettings, u"", u"");
  RefusalReason refusal;
  std::string bytes = "untouched";
  // The overload that takes a paint function can also report the refusal as a kind, besides the
  // message it returns. The bytes must stay as they were.
  EXPECT_NE(RenderSymbolFile({FileFormat::kSvg}, 10, paint, bytes, &refusal), "");
  EXPECT_EQ(bytes, "untouched");
  EXPECT_EQ(refusal.kind, Refusal::kNoData);
}

TEST_F(Export, RefusalsSayWhyAndLeaveBytesAndFilesAlone) {
  // In the cases named for their options the data is valid, so the options alone must cause the
  // refusal; in the others it is the data that is refused.
  struct Case {
    const char* what;
    const char16_t* data;
    ExportOptions options;
  };
  const Case cases[] = {
      {"data the symbology refuses", u"12a4567", {FileFormat::kSvg}},
      {"no data", u"", {FileFormat::kPdf}},
      {"no data", u"", {FileFormat::kEps}},
      {"no data", u"", {FileFormat::kPng}},
      {"1 bit for vector artwork", u"1234567", {FileFormat::kSvg, 300, 1}},
      {"1 bit for vector artwork", u"1234567", {FileFormat::kEps, 300, 1}},
      {"8 bits", u"1234567", {FileFormat::kPng, 300, 8}},
      {"no resolution for a bitmap", u"1234567", {FileFormat::kPng, 0, 24}},
      {"no resolution for a bitmap", u"1234567", {FileFormat::kTiff, -3, 1}},
  };
  const std::string path = test::TempPath("kept.svg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreLinearText(linearSettings, c.data, u"");
    std::string bytes = "untouched";
    EXPECT_NE(RenderSymbolFile(c.options, bytes), "");
    EXPECT_EQ(bytes, "untouched");
    // Written anew for each case. SaveSymbolFile must find the reason to refuse before it opens
    // the file for writing, or the old content would be lost.
    WriteFile(path, "old");
    EXPECT_NE(SaveSymbolFile(path, c.options), "");
    EXPECT_EQ(ReadFile(path), "old");
  }

  StoreLinearText(linearSettings, u"1234567", u"");
  for (const Output& o : kOutputs) {
    std::string bytes;
    ASSERT_EQ(RenderSymbolFile({o.format, 300, o.bits}, bytes), "");
    // All formats go to the same kept.svg path, so the format must come from the options and not
    // from the extension, and a successful save must replace the previous content completely.
    ASSERT_EQ(SaveSymbolFile(path, {o.format, 300, o.bits}), "");
    EXPECT_EQ(ReadFile(path), bytes) << o.name;
  }
}

TEST(FileFormatNames, ExtensionsAndNames) {
  // Each text is tried both as a path and as a bare format name, and nullopt means not recognised.
  // Case is ignored in both. An extension counts in the last path component alone, after a
  // non-empty name: "dir.svg/label", ".png" and "label." have none.
  struct Case {
    const char* text;
    std::optional<FileFormat> byExtension;
    std::optional<FileFormat> byName;
  };
  const Case cases[] = {
      {"label.tiff", FileFormat::kTiff, std::nullopt},
      {"dir.png/label.TIF", FileFormat::kTiff, std::nullopt},
      {"a.b.Png", FileFormat::kPng, std::nullopt},
      {"x.svg", FileFormat::kSvg, std::nullopt},
      {"X.PDF", FileFormat::kPdf, std::nullopt},
      {"x.eps", FileFormat::kEps, std::nullopt},
      {"x.jpg", std::nullopt, std::nullopt},
      {"label", std::nullopt, std::nullopt},
      {".png", std::nullopt, std::nullopt},
      {"dir.svg/label", std::nullopt, std::nullopt},
      {"label.", std::nullopt, std::nullopt},
      {"tiff", std::nullopt, FileFormat::kTiff},
      {"TIF", std::nullopt, FileFormat::kTiff},
      {"svg", std::nullopt, FileFormat::kSvg},
      {"EPS", std::nullopt, FileFormat::kEps},
      {"jpeg", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFromExtension(c.text), c.byExtension) << c.text;
    EXPECT_EQ(FormatFromName(c.text), c.byName) << c.text;
  }
}

}  // namespace
}  // namespace qm
