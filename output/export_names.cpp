// SPDX-License-Identifier: Apache-2.0
// The formats' names and extensions and the words of a vector refusal,
// apart from the drawing, so that the command line can choose a format and
// refuse without loading the drawing libraries.
#include <cctype>
#include <string>

#include "output/export.h"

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
    {FileFormat::kZpl, "zpl", "application/x-zpl"},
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

std::string VectorRefusalMessage(const RefusalReason& reason, int codeType) {
  if (reason.kind == Refusal::kExtentTooLarge && reason.detail.empty()) {
    return "the symbol is larger than SVG, PDF and EPS files hold (32-bit extents in "
           "micrometres); choose smaller modules";
  }
  return RefusalMessage(reason, codeType, kVectorDpi);
}

}  // namespace qm
