// The linear encoders behind RenderLinear. Each draws its bars at the
// target's origin, reports the width and height of what it drew and, where
// the frame draws the human-readable text, stores that text. They return
// non-zero when they drew and 0 when they rejected the data (nothing drawn).
#pragma once

#include <cstdint>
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

}  // namespace qm
