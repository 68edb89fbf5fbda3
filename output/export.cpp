// SPDX-License-Identifier: Apache-2.0
#include "output/export.h"

#include <cctype>
#include <cstdlib>
#include <new>

#include "core/recording_surface.h"
#include "formats/mono_tiff.h"
#include "formats/png_writer.h"
#include "formats/zpl_native.h"
#include "output/active_symbol.h"
#include "output/artwork.h"
#include "output/file_save.h"
#include "output/symbol_bitmap.h"
#include "output/tiff_packbits.h"
#include "output/vector_drawing.h"

namespace qm {

namespace {

// What both forms refuse before anything is drawn.
std::string CheckOptions(const ExportOptions& options) {
  if (options.bits != 24 && options.bits != 1) {
    return "An image has 24 or 1 bits per pixel, not " + std::to_string(options.bits) + ".";
  }
  if (options.format == FileFormat::kZpl && !IsZplResolution(options.dpi)) {
    return "A ZPL label is made for printers of 203, 300 or 600 dpi, not " +
           std::to_string(options.dpi) + ".";
  }
  if (options.bits == 1 && IsVectorFormat(options.format)) {
    return std::string("1-bit images are made as TIFF or PNG; ") + FormatName(options.format) +
           " is vector artwork.";
  }
  return {};
}

std::string WriteVector(FileFormat format, const VectorDrawing& drawing) {
  switch (format) {
    case FileFormat::kSvg:
      return WriteSvg(drawing);
    case FileFormat::kPdf:
      return WritePdf(drawing);
    default:
      return WriteEps(drawing);
  }
}

// What the artwork asks of a format that it cannot give, once the symbol
// is drawn and its settings known.
std::string ArtworkFormatError(const ExportOptions& options, const OutputSettings& artwork) {
  if (IsBlackOnWhite(artwork)) return {};
  if (options.bits == 1) {
    return "1-bit images are black and white; colours and a transparent background need 24 "
           "bits.";
  }
  if (artwork.transparent != 0 && options.format == FileFormat::kTiff) {
    // The program's TIFFs are opaque RGB, which every label program reads;
    // an alpha channel in TIFF is read by few of them.
    return "TIFF images are written without an alpha channel; a transparent background is made "
           "as PNG, SVG, PDF or EPS.";
  }
  return {};
}

std::string EncodeBitmap(const ExportOptions& options, const SymbolBitmap& image,
                         std::string& bytes) {
  const GrayRaster& raster = image.raster;
  const OutputSettings& artwork = image.artwork;
  if (!IsBlackOnWhite(artwork)) {
    const RgbColour fore = ColourOf(artwork.foreground);
    if (options.format == FileFormat::kPng) {
      return artwork.transparent != 0
                 ? EncodePngAlpha(raster, options.dpi, fore, bytes)
                 : EncodePngColour(raster, options.dpi, fore, ColourOf(artwork.background), bytes);
    }
    return EncodeTiffPackBitsColour(raster, options.dpi, fore, ColourOf(artwork.background), bytes);
  }
  if (options.format == FileFormat::kPng)
    return EncodePng(raster, options.dpi, options.bits, bytes);
  return options.bits == 1 ? EncodeMonoTiff(raster, options.dpi, bytes)
                           : EncodeTiffPackBits(raster, options.dpi, bytes);
}

// The raster damaged for a test (when asked), then verified.
std::string CheckRaster(const ExportOptions& options, GrayRaster& raster) {
  DamageRasterForTests(raster);
  return options.verify ? options.verify(raster) : std::string();
}

// A ZPL label: the printer's own command for the symbol where it has one
// that makes the same symbol (and graphic was not asked for), else the
// bitmap as a graphic field; a comment field says why a graphic stands in.
template <typename DrawBitmap>
std::string MakeZpl(const ExportOptions& options, int32_t margin,
                    const std::function<int(RenderTarget&)>* paint, DrawBitmap&& bitmap,
                    std::string& made) {
  std::string why = "a graphic was asked for";
  if (options.zpl.mode != ZplMode::kGraphic && options.symbol != nullptr && paint != nullptr) {
    // The printer draws whole dots: the label is the symbol the program
    // draws with --snap-to-dots, measured, placed and verified as such.
    OutputSettings snapped =
        options.symbol->output != nullptr ? *options.symbol->output : OutputSettings{};
    snapped.snapToDots = 1;
    SymbolSettings whole = *options.symbol;
    whole.output = &snapped;
    const SymbolPainter wholePaint = [&whole](RenderTarget& t) { return RenderSymbol(t, whole); };
    RecordingSurface surface;
    RenderTarget measured;
    measured.graphics = &surface;
    measured.margin = margin;
    measured.dpi = options.dpi;
    if (wholePaint(measured) != 0) {
      if (std::optional<ZplNativeField> field =
              MakeZplNativeField(*options.symbol, measured, options.dpi, why)) {
        SymbolBitmap image = RenderSymbolBitmap(options.dpi, margin, wholePaint);
        if (!image.ok()) return image.error.empty() ? "There is no symbol to output." : image.error;
        std::string error = CheckRaster(options, image.raster);
        if (!error.empty()) return error;
        const BitmapExtent extent = MeasureBitmap(measured, margin, options.dpi);
        const std::string fields = "^FO" + std::to_string(extent.margins.left) + "," +
                                   std::to_string(extent.margins.top) + field->text + "\n";
        made = ZplLabel(options.zpl, options.dpi, static_cast<int32_t>(extent.width),
                        static_cast<int32_t>(extent.height), fields);
        return {};
      }
    }
  } else if (options.zpl.mode != ZplMode::kGraphic) {
    why = "the symbol's settings were not given";
  }
  SymbolBitmap image = bitmap();
  if (!image.ok()) return image.error.empty() ? "There is no symbol to output." : image.error;
  std::string error = CheckRaster(options, image.raster);
  if (!error.empty()) return error;
  std::string fields;
  if (options.zpl.mode != ZplMode::kGraphic) {
    // ^FX is a comment: the printer ignores it, a person reading the job
    // sees why the symbol came as a picture.
    std::string comment = "graphic: " + why;
    for (char& c : comment) {
      if (c == '^' || c == '~') c = ' ';
    }
    fields += "^FX" + comment + "^FS\n";
  }
  fields += "^FO0,0" + ZplGraphicField(image.raster) + "^FS\n";
  made = ZplLabel(options.zpl, options.dpi, image.raster.width, image.raster.height, fields);
  return {};
}

// Every file of the program: vector artwork drawn by `draw`, or a bitmap
// `bitmap` renders; `bytes` is left alone on failure.
template <typename DrawVector, typename DrawBitmap>
std::string MakeFile(const ExportOptions& options, DrawVector&& draw, DrawBitmap&& bitmap,
                     std::string& bytes, int32_t margin = 0,
                     const std::function<int(RenderTarget&)>* paint = nullptr) {
  std::string error = CheckOptions(options);
  if (!error.empty()) return error;
  std::string made;
  try {
    if (options.format == FileFormat::kZpl) {
      error = MakeZpl(options, margin, paint, bitmap, made);
      if (!error.empty()) return error;
    } else if (IsVectorFormat(options.format)) {
      if (options.verify) {
        // A vector file is verified on its raster at the resolution typed.
        SymbolBitmap image = bitmap();
        if (!image.ok()) return image.error.empty() ? "There is no symbol to output." : image.error;
        error = CheckRaster(options, image.raster);
        if (!error.empty()) return error;
      }
      VectorDrawing drawing;
      error = draw(drawing);
      if (!error.empty()) return error;
      error = ArtworkFormatError(options, drawing.artwork);
      if (!error.empty()) return error;
      made = WriteVector(options.format, drawing);
    } else {
      SymbolBitmap image = bitmap();
      if (!image.ok()) return image.error.empty() ? "There is no symbol to output." : image.error;
      error = CheckRaster(options, image.raster);
      if (error.empty()) error = ArtworkFormatError(options, image.artwork);
      if (error.empty()) error = EncodeBitmap(options, image, made);
      if (!error.empty()) return error;
    }
  } catch (const std::bad_alloc&) {
    return "There is not enough memory for the image.";
  }
  bytes = std::move(made);
  return {};
}

}  // namespace

std::string RenderSymbolFile(const ExportOptions& options, std::string& bytes) {
  // A ZPL label of the window's symbol may use the printer's commands.
  ExportOptions chosen = options;
  const SymbolSettings active = ActiveSymbolSettings();
  if (chosen.symbol == nullptr) chosen.symbol = &active;
  const std::function<int(RenderTarget&)> paint = [](RenderTarget& t) {
    return RenderActiveSymbol(t);
  };
  return MakeFile(
      chosen, [](VectorDrawing& drawing) { return RenderVectorDrawing(drawing); },
      [&] { return RenderSymbolBitmap(options.dpi); }, bytes, renderTarget.margin, &paint);
}

std::string RenderSymbolFile(const ExportOptions& options, int32_t margin,
                             const std::function<int(RenderTarget&)>& paint, std::string& bytes,
                             RefusalReason* refusal) {
  return MakeFile(
      options,
      [&](VectorDrawing& drawing) { return RenderVectorDrawing(drawing, margin, paint, refusal); },
      [&] { return RenderSymbolBitmap(options.dpi, margin, paint, refusal); }, bytes, margin,
      &paint);
}

void DamageRasterForTests(GrayRaster& raster) {
  const char* flag = std::getenv("QUELLMARK_TEST_FLIP_MODULES");
  if (flag == nullptr || *flag == '\0' || raster.width <= 0) return;
  // The middle two fifths of every row, inverted: more than any error
  // correction mends, and every bar of a linear symbol crossed.
  const int32_t from = raster.width * 3 / 10;
  const int32_t to = raster.width * 7 / 10;
  for (int32_t y = 0; y < raster.height; ++y) {
    uint8_t* row = raster.pixels.data() + static_cast<size_t>(y) * raster.width;
    for (int32_t x = from; x < to; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
  }
  raster.rowSource.clear();
}

std::string SaveSymbolFile(const std::string& path, const ExportOptions& options) {
  std::string bytes;
  std::string error = RenderSymbolFile(options, bytes);
  if (!error.empty()) return error;
  return SaveFileContents(path, bytes);
}

}  // namespace qm
