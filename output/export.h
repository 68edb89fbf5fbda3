// Saving the active symbol in any of the program's file formats. The
// format decides how the symbol is drawn (a bitmap at the resolution, or
// vector artwork that ignores it); the bytes are then put in place by
// SaveFileContents, so every format keeps the same saving rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

enum class FileFormat { kTiff, kPng, kSvg, kPdf, kEps };

struct ExportOptions {
  FileFormat format = FileFormat::kTiff;
  int32_t dpi = 300;  // raster formats only
  int bits = 24;      // 24, or 1 for TIFF and PNG
};

// The format a file name asks for by its extension (.tif/.tiff, .png, .svg,
// .pdf, .eps, in any letter case), or nothing for any other name.
std::optional<FileFormat> FormatFromExtension(std::string_view path);

// The format named on the command line ("tiff", "png", ...), or nothing.
std::optional<FileFormat> FormatFromName(std::string_view name);

// Renders the active symbol into the bytes of a file of the chosen format.
// Returns an empty string, or why nothing could be made.
std::string RenderSymbolFile(const ExportOptions& options, std::string& bytes);

// RenderSymbolFile, then SaveFileContents at `path`.
std::string SaveSymbolFile(const std::string& path, const ExportOptions& options);

}  // namespace qm
