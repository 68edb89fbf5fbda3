// SPDX-License-Identifier: Apache-2.0
// The human-readable line under a two-dimensional symbol. It is measured
// before anything is drawn, so that a text too tall or too wide for the
// extents is refused with the surface untouched.
//
// The text breaks only where it was typed with a line break and, for GS1
// text in brackets, between element strings: a line is never cut inside a
// field, so the text stays readable and the symbol keeps its size. A line
// wider than the symbol widens the block instead; symbol and text are then
// centred on each other and the symbol moves right by `shift`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/render_target.h"
#include "core/settings.h"
#include "core/surface.h"

namespace qm {

struct TextBelow {
  std::u16string text;  // with the line breaks it is drawn with
  FontSpec font;
  StringAlignment align = StringAlignment::kNear;
  int32_t top = 0;     // below the target's origin
  int32_t width = 0;   // of the layout and of the block: the symbol's or the text's, the wider
  int32_t height = 0;  // as measured, truncated
  int32_t shift = 0;   // of the symbol's modules from the origin, to the right
};

// `text` in the font and alignment of the settings under a symbol `width`
// wide, its top `top` below the target's origin; `gs1` when the text is
// GS1 element strings in brackets. Nothing (the refusal recorded) when
// the block would pass the int32 extents.
std::optional<TextBelow> MeasureTextBelow(RenderTarget& target, std::u16string text,
                                          const char16_t (&fontFace)[kFontFaceUnits],
                                          int32_t fontSize, int32_t textAlignment, int32_t width,
                                          int32_t top, bool gs1 = false);

// Draws the text measured; returns the height of symbol and text, top
// plus the text's height.
int32_t DrawTextBelow(RenderTarget& target, const TextBelow& line);

// The lines `text` is shown in under a symbol `width` wide, joined with
// "\n": the typed lines and, for `gs1`, as many whole element strings on
// each as fit the width as the surface measures them.
std::u16string BreakTextBelow(Surface& surface, std::u16string_view text, const FontSpec& font,
                              float width, bool gs1);

}  // namespace qm
