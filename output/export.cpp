#include "output/export.h"

#include <cctype>

#include "output/file_save.h"
#include "output/raster_formats.h"
#include "output/symbol_bitmap.h"
#include "output/tiff_export.h"
#include "output/vector_drawing.h"

namespace qm {

namespace {

struct FormatInfo {
  FileFormat format;
  const char* name;
  const char* mime;
};

constexpr FormatInfo kFormats[] = {
    {FileFormat::kTiff, "tiff", "image/tiff"},
    {FileFormat::kPng, "png", "image/png"},
    {FileFormat::kSvg, "svg", "image/svg+xml"},
    {FileFormat::kPdf, "pdf", "application/pdf"},
    {FileFormat::kEps, "eps", "application/postscript"},
};

const FormatInfo& Info(FileFormat format) {
  for (const FormatInfo& f : kFormats) {
    if (f.format == format) return f;
  }
  return kFormats[0];
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool IsVectorFormat(FileFormat format) {
  return format == FileFormat::kSvg || format == FileFormat::kPdf || format == FileFormat::kEps;
}

const char* FormatName(FileFormat format) { return Info(format).name; }

const char* FormatMimeType(FileFormat format) { return Info(format).mime; }

std::optional<FileFormat> FormatFromName(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "tif") return FileFormat::kTiff;
  for (const FormatInfo& f : kFormats) {
    if (lower == f.name) return f.format;
  }
  return std::nullopt;
}

std::optional<FileFormat> FormatFromExtension(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A name that is only an extension (".png") is a hidden file, not a type.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return FormatFromName(name.substr(dot + 1));
}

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
