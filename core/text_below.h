// The human-readable line under a two-dimensional symbol. It is measured
// before anything is drawn, so that a text too tall for the extents is
// refused with the surface untouched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/render_target.h"
#include "core/settings.h"
#include "core/surface.h"

namespace qm {

struct TextBelow {
  std::u16string text;
  FontSpec font;
  StringAlignment align = StringAlignment::kNear;
  int32_t top = 0;     // below the target's origin
  int32_t width = 0;   // of the layout, the symbol's
  int32_t height = 0;  // as measured, truncated
};

// `text` in the font and alignment of the settings, laid out `width` wide
// with its top `top` below the target's origin; nothing (the refusal
// recorded) when its bottom would pass the int32 extents.
std::optional<TextBelow> MeasureTextBelow(RenderTarget& target, std::u16string text,
                                          const char16_t (&fontFace)[kFontFaceUnits],
                                          int32_t fontSize, int32_t textAlignment, int32_t width,
                                          int32_t top);

// Draws the text measured; returns the height of symbol and text, top
// plus the text's height.
int32_t DrawTextBelow(RenderTarget& target, const TextBelow& line);

}  // namespace qm
