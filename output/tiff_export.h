// SPDX-License-Identifier: Apache-2.0
// TIFF files: encoding a bitmap, the resolution rewrite and the whole
// export of the active symbol.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

// Rewrites the numerators of XResolution (282) and YResolution (283) of the
// first directory of the TIFF file held in `bytes` to `dpi`. Bytes that are
// not little-endian TIFF, entries that are not RATIONALs and offsets that
// point outside the bytes are left as they are; the length never changes.
void PatchTiffResolutionBytes(std::string& bytes, int32_t dpi);

// The same rewrite on a file, in place; a file that cannot be opened is
// left alone.
void PatchTiffResolution(const std::string& path, int32_t dpi);

// Renders the active symbol at `dpi` into TIFF bytes, the resolution
// written in.
std::string RenderSymbolTiff(int32_t dpi, std::string& bytes);

// RenderSymbolTiff, then SaveFileContents at `path`: a failed save leaves
// an existing file untouched. Returns an empty string on success, or what
// went wrong in plain words.
std::string SaveSymbolTiff(const std::string& path, int32_t dpi);

}  // namespace qm
