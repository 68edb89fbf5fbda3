// SPDX-License-Identifier: Apache-2.0
// Saving the active symbol in any of the program's file formats. The
// format decides how the symbol is drawn (a bitmap at the resolution, or
// vector artwork that ignores it); the bytes are then put in place by
// SaveFileContents, so every format keeps the same saving rules.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/render_target.h"
#include "formats/raster.h"
#include "formats/zpl.h"

namespace qm {

// Vector outputs render at this resolution whatever the person typed: one
// device unit is one micrometre, so a 0.33 mm module is 330 units and the
// page is a whole number of micrometres.
inline constexpr int32_t kVectorDpi = 25400;

// kZpl is a label for a ZPL II printer: the printer's own barcode commands
// or the 1-bit raster at the resolution as a graphic field.
enum class FileFormat { kTiff, kPng, kSvg, kPdf, kEps, kZpl };

struct SymbolSettings;

struct ExportOptions {
  FileFormat format = FileFormat::kTiff;
  int32_t dpi = 300;      // raster formats only; vector formats ignore it
  int bits = 24;          // 24, or 1 for TIFF and PNG
  ZplLabelOptions zpl{};  // ZPL only
  // The symbol the painter draws, for ZPL's native commands (without it a
  // ZPL label carries the symbol as a graphic).
  const SymbolSettings* symbol = nullptr;
  // Called with the raster of every file before the file is made from it
  // (a vector file's drawn at `dpi` for it, a native ZPL label's as the
  // program draws it); an answer that is not empty is why the file is not
  // made, and the bytes are left alone.
  std::function<std::string(const GrayRaster&)> verify{};
};

// A test hook: with the environment variable QUELLMARK_TEST_FLIP_MODULES
// set, the middle of every raster is inverted before it is verified and
// written, as a damaged image would be.
void DamageRasterForTests(GrayRaster& raster);

// SVG, PDF and EPS are drawn resolution-free: the resolution typed has no
// effect on them.
bool IsVectorFormat(FileFormat format);

// The lower-case name --format takes ("tiff", "png", "svg", "pdf", "eps", "zpl"),
// which is also the file name extension.
const char* FormatName(FileFormat format);

// The MIME type of the format's files.
const char* FormatMimeType(FileFormat format);

// The format a file name asks for by its extension (.tif/.tiff, .png, .svg,
// .pdf, .eps, in any letter case), or nothing for any other name.
std::optional<FileFormat> FormatFromExtension(std::string_view path);

// The format named on the command line ("tiff", "png", ...), or nothing.
std::optional<FileFormat> FormatFromName(std::string_view name);

// A renderer's refusal in words for a vector file: as RefusalMessage says
// it, except that an extent beyond 32 bits is not blamed on a resolution
// the person never typed (vector files are drawn at kVectorDpi).
std::string VectorRefusalMessage(const RefusalReason& reason, int codeType);

// Renders the active symbol into the bytes of a file of the chosen format,
// with the white margin of RenderTarget::margin around it. Returns an empty
// string, or why nothing could be made (bytes are then left alone): nothing
// to draw, a resolution below 1 dpi for a bitmap, bits other than 24 or 1,
// or 1 bit for a vector format. Draws with the window's records and its
// one target, as the other outputs of the window do; workers use the form
// below.
std::string RenderSymbolFile(const ExportOptions& options, std::string& bytes);

// The same for any symbol: `paint` draws it on a target of the call's own
// (surface, origin and dpi set, as RenderSymbolBitmap's painter), with
// `margin` in tenths of a millimetre. Nothing process-wide is read or
// written, so batch workers may call it in parallel with painters that keep
// to their own records. When nothing is drawn, `refusal` (if given)
// receives the renderer's reason, for the caller to name the symbology.
std::string RenderSymbolFile(const ExportOptions& options, int32_t margin,
                             const std::function<int(RenderTarget&)>& paint, std::string& bytes,
                             RefusalReason* refusal = nullptr);

// RenderSymbolFile, then SaveFileContents at `path`.
std::string SaveSymbolFile(const std::string& path, const ExportOptions& options);

}  // namespace qm
