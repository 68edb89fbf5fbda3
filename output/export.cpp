#include "output/export.h"

#include <cctype>
#include <new>

#include "formats/mono_tiff.h"
#include "formats/png_writer.h"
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

// Every file of the program: vector artwork drawn by `draw`, or a bitmap
// `bitmap` renders; `bytes` is left alone on failure.
template <typename DrawVector, typename DrawBitmap>
std::string MakeFile(const ExportOptions& options, DrawVector&& draw, DrawBitmap&& bitmap,
                     std::string& bytes) {
  std::string error = CheckOptions(options);
  if (!error.empty()) return error;
  std::string made;
  try {
    if (IsVectorFormat(options.format)) {
      VectorDrawing drawing;
      error = draw(drawing);
      if (!error.empty()) return error;
      error = ArtworkFormatError(options, drawing.artwork);
      if (!error.empty()) return error;
      made = WriteVector(options.format, drawing);
    } else {
      SymbolBitmap image = bitmap();
      if (!image.ok()) return image.error.empty() ? "There is no symbol to output." : image.error;
      error = ArtworkFormatError(options, image.artwork);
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
  return MakeFile(
      options, [](VectorDrawing& drawing) { return RenderVectorDrawing(drawing); },
      [&] { return RenderSymbolBitmap(options.dpi); }, bytes);
}

std::string RenderSymbolFile(const ExportOptions& options, int32_t margin,
                             const std::function<int(RenderTarget&)>& paint, std::string& bytes,
                             RefusalReason* refusal) {
  return MakeFile(
      options,
      [&](VectorDrawing& drawing) { return RenderVectorDrawing(drawing, margin, paint, refusal); },
      [&] { return RenderSymbolBitmap(options.dpi, margin, paint, refusal); }, bytes);
}

std::string SaveSymbolFile(const std::string& path, const ExportOptions& options) {
  std::string bytes;
  std::string error = RenderSymbolFile(options, bytes);
  if (!error.empty()) return error;
  return SaveFileContents(path, bytes);
}

}  // namespace qm
