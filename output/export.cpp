#include "output/export.h"

#include <cctype>

#include "output/file_save.h"
#include "output/raster_formats.h"
#include "output/symbol_bitmap.h"
#include "output/tiff_export.h"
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

std::string EncodeBitmap(const ExportOptions& options, const QImage& image, std::string& bytes) {
  if (options.format == FileFormat::kPng) return EncodePng(image, options.dpi, options.bits, bytes);
  return options.bits == 1 ? EncodeMonoTiff(image, options.dpi, bytes)
                           : EncodeTiff(image, options.dpi, bytes);
}

}  // namespace

std::string RenderSymbolFile(const ExportOptions& options, std::string& bytes) {
  std::string error = CheckOptions(options);
  if (!error.empty()) return error;
  std::string made;
  if (IsVectorFormat(options.format)) {
    VectorDrawing drawing;
    error = RenderVectorDrawing(drawing);
    if (!error.empty()) return error;
    made = WriteVector(options.format, drawing);
  } else if (options.format == FileFormat::kTiff && options.bits == 24) {
    // The TIFF export's own bytes, so "Save as TIFF" and this agree.
    error = RenderSymbolTiff(options.dpi, made);
    if (!error.empty()) return error;
  } else {
    SymbolBitmap bitmap = RenderSymbolBitmap(options.dpi);
    if (bitmap.image.isNull()) return bitmap.error;
    error = EncodeBitmap(options, bitmap.image, made);
    if (!error.empty()) return error;
  }
  bytes = std::move(made);
  return {};
}

std::string RenderSymbolFile(const ExportOptions& options, int32_t margin,
                             const std::function<int(RenderTarget&)>& paint, std::string& bytes,
                             RefusalReason* refusal) {
  std::string error = CheckOptions(options);
  if (!error.empty()) return error;
  std::string made;
  if (IsVectorFormat(options.format)) {
    VectorDrawing drawing;
    error = RenderVectorDrawing(drawing, margin, paint, refusal);
    if (!error.empty()) return error;
    made = WriteVector(options.format, drawing);
  } else {
    SymbolBitmap bitmap = RenderSymbolBitmap(options.dpi, margin, paint, refusal);
    if (bitmap.image.isNull())
      return bitmap.error.empty() ? "There is no symbol to output." : bitmap.error;
    error = EncodeBitmap(options, bitmap.image, made);
    if (!error.empty()) return error;
  }
  bytes = std::move(made);
  return {};
}

std::string SaveSymbolFile(const std::string& path, const ExportOptions& options) {
  std::string bytes;
  std::string error = RenderSymbolFile(options, bytes);
  if (!error.empty()) return error;
  return SaveFileContents(path, bytes);
}

}  // namespace qm
