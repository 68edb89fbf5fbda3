// SPDX-License-Identifier: Apache-2.0
// The active symbol put on the system clipboard as a picture.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

// Renders the active symbol exactly as the TIFF export does, at `resolution`
// dpi with the white margin, and hands the bitmap to the clipboard in place
// of everything it held. Returns an empty string on success; otherwise why
// nothing was copied, in plain words, and the clipboard is left as it was.
std::string CopySymbolToClipboard(int32_t resolution);

}  // namespace qm
