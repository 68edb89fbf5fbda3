// SPDX-License-Identifier: Apache-2.0
// What every rendering fuzzer shares: the Qt application, the choice of a
// font family, and the checks run on each rendering.
#pragma once

#include <cstdint>
#include <functional>

#include "core/render_target.h"
#include "core/settings.h"
#include "fuzz/fuzz_input.h"

namespace qm::fuzz {

// Creates the offscreen QGuiApplication once and stores the start values.
void InitFuzzing();

// Prints the reason and aborts, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what);

// A family from a short list: the usual one, one that falls back, a name
// that is empty or cut at the field's end. Random names would only fill the
// font cache.
void PickFont(char16_t (&field)[kFontFaceUnits], uint8_t choice);

struct RenderCase {
  int32_t dpi = 300;
  int32_t originX = 0;
  int32_t originY = 0;
};

// The fields every page's fuzzer reads in the same order: textPosition i16,
// textAlignment i16, fontSize i16 and font u8 into `s`, then the target's
// dpi i32 (1..100000), originX i16 and originY i16 (0..4000).
template <typename Settings>
RenderCase ReadTextAndTarget(FuzzInput& in, Settings& s) {
  s.textPosition = in.Int16();
  s.textAlignment = in.Int16();
  s.fontSize = in.Int16();
  PickFont(s.fontFace, in.Byte());
  RenderCase c;
  c.dpi = in.Int32In(1, 100000);
  c.originX = in.Int16In(0, 4000);
  c.originY = in.Int16In(0, 4000);
  return c;
}

// Renders twice on recording surfaces (the two must agree in every call:
// no state may carry over from one rendering to the next), once on a
// QtSurface over a small bitmap, and checks that a renderer that drew
// nothing left the target's extent alone and that one that drew put at least
// one bar or module inside the extent it reports. Without text the two kinds of
// surface must agree on whether there is a symbol; with text they may not,
// as each measures it its own way and a renderer refuses a text that does
// not fit. When `exported` is set, the same
// settings are the active symbol, and the bitmap export is run on them
// whenever its image stays small or is refused for its size.
void CheckRendering(const std::function<int(RenderTarget&)>& render, const RenderCase& c,
                    bool withText, bool exported);

}  // namespace qm::fuzz
