// SPDX-License-Identifier: Apache-2.0
// Human-readable text without Qt: a family resolved through fontconfig to
// a FreeType face, shaped with HarfBuzz and broken into lines the way Qt's
// QTextLayout breaks them, so every figure (line heights, natural widths,
// glyph positions) is the one the window and the bitmaps had from Qt.
//
// Everything here may be called from any thread at once: faces are shared
// and each keeps its FreeType state behind its own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/surface.h"

namespace qm::text {

class Face;

// The two ways text is laid out today. kBitmap is a point size on a
// 96-dpi bitmap with the hinting fontconfig asks for; its pixel em is
// rounded to a whole pixel as Qt rounds it. kVector is the outlines'
// reference size, unhinted, the em taken as given.
enum class Hinting { kBitmap, kVector };

// A glyph on its line: its pen position on the baseline, in the block's
// pixels from the block's top left, and the characters it shows
// ([cluster, cluster + clusterLength) of its line's text).
struct PlacedGlyph {
  uint32_t id = 0;
  double x = 0;
  double y = 0;
  uint32_t cluster = 0;
  uint32_t clusterLength = 0;
  uint16_t face = 0;  // in TextBlock::faces
};

struct TextLine {
  std::u16string text;  // the line's characters, line breaks left out
  double x = 0;         // where the first glyph starts (the alignment)
  double width = 0;     // natural width: trailing spaces left out
  double top = 0;       // y of the line's top
  double height = 0;    // whole pixels, as Qt rounds a line's height up
  double baseline = 0;  // y of the baseline
  std::vector<PlacedGlyph> glyphs;
};

struct TextBlock {
  double width = 0;    // the widest line's natural width
  double height = 0;   // the lines' heights added up
  double pixelEm = 0;  // the em the glyphs were laid out at
  Hinting hinting = Hinting::kBitmap;
  std::shared_ptr<const Face> face;  // the family's own face
  // The faces the glyphs come from: the family's own first, then those Qt
  // falls back to for characters it lacks.
  std::vector<std::shared_ptr<const Face>> faces;
  std::vector<TextLine> lines;
};

// The face a family shows: fontconfig's match, the sans-serif family when
// the named one is not installed. Cached; never null while any font is
// installed.
std::shared_ptr<const Face> ResolveFace(std::u16string_view family);
// The face's family name as fontconfig names it (UTF-8), e.g. "Liberation
// Sans" for "Arial".
const std::string& FamilyName(const Face& face);

// Lays the text out as QTextLayout does with WrapAtWordBoundaryOrAnywhere:
// lines no wider than `wrapWidth` (no wrapping when 0 or less), broken at
// "\n" and "\r\n", aligned as asked inside the wrap width. An empty block
// when the em cannot be drawn (below half a pixel in the bitmap setting,
// where Qt's font has no size, or no font at all).
// Without a wrap width the figures are the ones Qt's layout gave the
// program: the block measures 0 x 0 and every line stands at the top (y =
// 0), one over the other; each line's own width and height are real.
TextBlock LayOutText(std::u16string_view text, std::u16string_view family, double pixelEm,
                     double wrapWidth, StringAlignment align, Hinting hinting);

// 8-bit grey pixels, 0 black and 255 white, `stride` bytes a row.
struct GrayPixels {
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  ptrdiff_t stride = 0;
};

// Draws the block anti-aliased in black with its top left at (x, y),
// darkening what is there, clipped to the pixels.
void DrawText(const TextBlock& block, double x, double y, const GrayPixels& target);

// A glyph's outline, y down from the baseline as the layout's pixels run.
enum class PathOp { kMove, kLine, kQuad, kCubic, kClose };
struct PathElement {
  PathOp op = PathOp::kMove;
  double x[3] = {0, 0, 0};  // end point last: kQuad uses [0..1], kCubic [0..2]
  double y[3] = {0, 0, 0};
};
struct GlyphOutline {
  std::vector<PathElement> path;
  double advance = 0;  // as the layout advances at this em (kVector)
};

// The outline of `glyph` from the face's font units scaled to `pixelEm`
// pixels per em.
GlyphOutline OutlineOf(const Face& face, uint32_t glyph, double pixelEm);

}  // namespace qm::text
