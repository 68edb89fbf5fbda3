// SPDX-License-Identifier: Apache-2.0
// The linear encoders behind RenderLinear. Each draws its bars at the
// target's origin, reports the width and height of what it drew and, where
// the frame draws the human-readable text, stores that text. They return
// non-zero when they drew and 0 when they rejected the data (nothing drawn).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/render_target.h"
#include "core/settings.h"

namespace qm {

using LinearEncoder = int (*)(RenderTarget& target, const LinearSettings& settings,
                              int32_t& symbolWidth, int32_t& symbolHeight, std::string& text);

int EncodeEan(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
              int32_t& symbolHeight, std::string& text);
int EncodeUpc(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
              int32_t& symbolHeight, std::string& text);
int EncodeCode39(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                 int32_t& symbolHeight, std::string& text);
int EncodeCode128(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                  int32_t& symbolHeight, std::string& text, int eanUcc);
int EncodeInterleaved25(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                        int32_t& symbolHeight, std::string& text);
int EncodeIndustrial25(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                       int32_t& symbolHeight, std::string& text);
int EncodeCodabar(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                  int32_t& symbolHeight, std::string& text);
int EncodePostnet(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                  int32_t& symbolHeight, std::string& text);
int EncodeCode93(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                 int32_t& symbolHeight, std::string& text);
int EncodeItf14(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                int32_t& symbolHeight, std::string& text);
int EncodeIntelligentMail(RenderTarget& target, const LinearSettings& settings,
                          int32_t& symbolWidth, int32_t& symbolHeight, std::string& text);

// The 2 of 5 Interleaved bars of an even count of digits: start, the pairs,
// stop, drawn with `pen` from its offset with narrow elements `narrow` and
// wide ones `wide`. ITF-14 draws through here too.
class BarPen;
void DrawInterleavedPairs(BarPen& pen, const std::string& digits, float narrow, float wide,
                          float barHeight);

// Whether the first `count` bytes are all '0' to '9'.
inline bool AllDigits(const char* bytes, int count) {
  for (int i = 0; i < count; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return false;
  }
  return true;
}

// The refusals every linear encoder shares. Each returns true when the value
// may be drawn; otherwise it records the reason in the target and returns
// false, before anything is drawn.

// A data length the 99-byte field can hold (0 is no data).
bool UsableLength(RenderTarget& target, const LinearSettings& settings);
// Module width and bar height of more than 0 pixels after conversion.
bool UsableSizes(RenderTarget& target, float module, float barHeight);
// A ratio above 1, so that wide and narrow elements differ.
bool UsableRatio(RenderTarget& target, float ratio);
// Extents an int32 holds (nothing stands for one that does not) and that
// are at least one pixel. `ratioIsCause` words an extent beyond int32 as
// the ratio's doing rather than the resolution's.
bool UsableExtent(RenderTarget& target, std::optional<int32_t> width, std::optional<int32_t> height,
                  float ratio = 0, bool ratioIsCause = false);

}  // namespace qm
