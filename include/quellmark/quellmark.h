// SPDX-License-Identifier: Apache-2.0
// libquellmark: the barcode symbols of Quellmark for other programs.
//
//   quellmark::Symbol symbol;
//   symbol.SetSymbology("ean13");
//   symbol.SetData("590123412345");
//   symbol.SetOption("module-width", "0.33");
//   quellmark::Result r = symbol.Save("label.svg", 600);
//   if (!r) std::cerr << r.message << "\n";
//
// A Symbol holds its own settings, starting from the program's defaults
// (EAN-8 of 1234567, 0.50 mm modules, 24 mm bars); nothing is shared
// between Symbols, so different threads may draw different Symbols at once,
// text included (fonts come from fontconfig; the library needs no window
// system and creates no application object). A moved-from Symbol is a
// Symbol with the defaults again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quellmark/version.h"

namespace quellmark {

// The version of the library that is running ("2.3").
const char* Version();

// The symbologies by number, as Symbologies() lists them; the numbers never
// change between versions of the same major number.
enum class Symbology : int {
  kEan8 = 0,
  kEan13 = 1,
  kEan13AddOn2 = 2,
  kEan13AddOn5 = 3,
  kUpcE = 4,
  kUpcA = 5,
  kCode39 = 6,
  kCode128 = 7,
  kCode128EanUcc = 8,
  kInterleaved2of5 = 9,
  kIndustrial2of5 = 10,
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
  kDataBarOmni = 24,
  kDataBarTruncated = 25,
  kDataBarStacked = 26,
  kDataBarStackedOmni = 27,
  kDataBarLimited = 28,
  kDataBarExpanded = 29,
  kDataBarExpandedStacked = 30,
  kAztecCode = 31,
  kAztecRunes = 32,
  kMicroQrCode = 33,
  kRmqrCode = 34,
  kMaxiCode = 35,
};

// The file formats of RenderFile and Save.
enum class Format { kTiff, kPng, kSvg, kPdf, kEps, kZpl };

// The name RenderFile takes for a format ("tiff", "png", "svg", "pdf", "eps").
const char* FormatName(Format format);

struct SymbologyInfo {
  int number;         // 0 EAN-8, 1 EAN-13 ... 15 QR Code ... 35 MaxiCode, in order
  std::string name;   // "ean13", as quellmark-render --type takes it
  std::string label;  // "EAN-13", for people
};
std::vector<SymbologyInfo> Symbologies();

enum class Status {
  kOk = 0,
  kRefused = 1,    // the symbology does not take the data or the settings
  kBadOption = 2,  // an unknown option, or a value the option does not take
  kFileError = 3,  // the file cannot be written, or the system failed (no memory)
  // with the option verify: the image did not read back as the data, and
  // nothing was written
  kNotVerified = 4,
};

struct [[nodiscard]] Result {
  Status status = Status::kOk;
  std::string message;  // one line for a person when status is not kOk
  explicit operator bool() const { return status == Status::kOk; }
};

// A 24-bit image of a symbol with its white margin: rows top to bottom,
// three bytes (red, green, blue) a pixel, no padding between rows.
struct Image {
  int width = 0;
  int height = 0;
  int dpi = 0;
  std::vector<uint8_t> rgb;
};

// The caller's drawing surface for Symbol::Draw: coordinates in device
// pixels; everything is drawn in opaque black on what is already there.
class Canvas {
 public:
  virtual ~Canvas();
  // Fills [x, x + width) x [y, y + height).
  virtual void FillRectangle(float x, float y, float width, float height) = 0;
  // Text in UTF-8 in a family at a size in points, which the canvas turns
  // into pixels at its own resolution. Text in a box wraps at words to the
  // box's width, aligned 0 left, 1 centre, 2 right; a box width of 0 means
  // one line starting at (x, y), neither wrapped nor clipped. MeasureText
  // gives the width and height the text takes as DrawText would lay it out.
  virtual void MeasureText(std::string_view utf8, std::string_view family, float points,
                           float boxWidth, int align, float& width, float& height) = 0;
  virtual void DrawText(std::string_view utf8, std::string_view family, float points, float x,
                        float y, float boxWidth, float boxHeight, int align) = 0;
};

class Symbol {
 public:
  Symbol();
  ~Symbol();
  Symbol(const Symbol& other);
  Symbol& operator=(const Symbol& other);
  Symbol(Symbol&&) noexcept;
  Symbol& operator=(Symbol&&) noexcept;

  // By name ("datamatrix") or number ("14").
  Result SetSymbology(std::string_view nameOrNumber);
  Result SetSymbology(int number);
  Result SetSymbology(Symbology symbology);
  [[nodiscard]] int symbology() const;

  // Any option of quellmark-render(1) about the symbol, by its long name
  // without the dashes: "type", "data", "addon", "module-width",
  // "module-height", "module-size", "ratio", "rows", "row-ratio",
  // "ecc-level", "qr-version", "mask", "eci", "font", "font-size",
  // "bar-width-reduction", and the switches ("text", "no-text", "checksum",
  // "show-checksum", "show-start-stop", "gs1", "quiet-zones",
  // "snap-to-dots", "bearer-bars", "raise-level" and their "no-" forms) with
  // yes/no, 1/0 or true/false. The messages are the command line's.
  Result SetOption(std::string_view name, std::string_view value);

  // The same for the options used most.
  void SetData(std::string_view utf8);
  void SetModuleWidth(double mm);  // linear and PDF417
  void SetBarHeight(double mm);    // linear
  void SetModuleSize(double mm);   // Data Matrix
  void SetShowText(bool show);
  void SetQuietZones(bool on);               // the symbology's standard quiet zone around it
  Result SetAddOn(std::string_view digits);  // EAN-13 and UPC add-ons
  Result SetFont(std::string_view family, int points);  // the text's family and size
  Result SetRatio(double ratio);                        // wide to narrow, Code 39, 2 of 5, Codabar

  // What the encoder chooses for the symbol at `dpi`, in the line
  // quellmark-render --verbose prints: the symbology's label and, for the
  // two-dimensional types, the size, level and codewords ("Data Matrix:
  // 16 x 16 modules, 10 of 12 data codewords"). Nothing is set when the
  // result is not ok.
  Result Describe(int dpi, std::string& description) const;

  // Whether the symbol can be drawn at `dpi`, and why not.
  Result Check(int dpi) const;

  // Whether RenderFile(format, dpi) would make the file, and why not: an
  // image ("tiff", "png") too large at `dpi` is refused too; "svg", "pdf"
  // and "eps" are checked at the resolution they are drawn at.
  Result Check(std::string_view format, int dpi) const;

  // Draws the symbol with its top left corner at (x, y) on the caller's
  // canvas, converting millimetres at `dpi`; `width` and `height` receive
  // its extent in pixels. Nothing is drawn when the result is not ok.
  Result Draw(Canvas& canvas, int x, int y, int dpi, int* width = nullptr,
              int* height = nullptr) const;

  // The symbol on a white image with a 1 mm margin.
  Result RenderImage(int dpi, Image& image) const;

  // The bytes of a file of the symbol: `format` is "tiff", "png" (images at
  // `dpi`, which the file carries, with 24 or 1 `bits` a pixel), "svg",
  // "pdf" or "eps" (drawn at true size whatever the resolution).
  Result RenderFile(std::string_view format, int dpi, std::string& bytes, int bits = 24) const;
  Result RenderFile(Format format, int dpi, std::string& bytes, int bits = 24) const;

  // RenderFile in the format the extension names (.tif, .tiff, .png, .svg,
  // .pdf, .eps, any letter case), saved at `path`: the file is replaced
  // whole or not at all.
  Result Save(const std::string& path, int dpi, int bits = 24) const;

  // The same in the format named, whatever the extension of `path`.
  Result Save(const std::string& path, std::string_view format, int dpi, int bits = 24) const;
  Result Save(const std::string& path, Format format, int dpi, int bits = 24) const;

 private:
  struct Impl;
  // The settings, made afresh when a move took them away.
  Impl& Own();
  const Impl& Get() const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quellmark
