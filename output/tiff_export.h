// TIFF files: writing a bitmap, the in-place resolution rewrite and the
// whole export of the active symbol.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

namespace qm {

// Writes a little-endian, 24-bit RGB TIFF with XResolution and YResolution
// dpi/1 in inches. Returns an empty string, or why it failed.
std::string WriteTiff(const std::string& path, const QImage& image, int32_t dpi);

// Rewrites the numerators of XResolution (282) and YResolution (283) of the
// file's first directory to `dpi`. A file that is not little-endian TIFF,
// whose entries are not RATIONALs or whose offsets point outside it is left
// as it is.
void PatchTiffResolution(const std::string& path, int32_t dpi);

// Renders the active symbol at `dpi` and saves it at `path`, through a
// temporary file in the same folder that is renamed into place, so a failed
// save leaves an existing file untouched. Returns an empty string on
// success, or what went wrong in plain words.
std::string SaveSymbolTiff(const std::string& path, int32_t dpi);

}  // namespace qm
