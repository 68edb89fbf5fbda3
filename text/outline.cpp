// SPDX-License-Identifier: Apache-2.0
// Glyph outlines in the face's own units, scaled here in double precision,
// for the formats that keep text as paths or glyph programs.
#include "text/face.h"
// After face.h, which brings ft2build.h.
#include FT_OUTLINE_H
#include "text/text.h"

namespace qm::text {

namespace {

// Reaches the FreeType callbacks through their user pointer; open turns true at the first contour
// and stays so.
struct Decomposer {
  GlyphOutline* out;
  double scale;
  bool open = false;

  void Point(PathElement& e, int i, const FT_Vector* v) const {
    e.x[i] = static_cast<double>(v->x) * scale;
    // Font units run y up and the path runs y down: at 2048 units per em and 16 pixels, y = 1024
    // becomes -8.
    e.y[i] = -static_cast<double>(v->y) * scale;
  }
};

Decomposer& Self(void* user) { return *static_cast<Decomposer*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
  Decomposer& d = Self(user);
  // FreeType reports no end of a contour, so each new one closes the one before it.
  if (d.open) d.out->path.push_back({PathOp::kClose, {}, {}});
  PathElement e;
  e.op = PathOp::kMove;
  d.Point(e, 0, to);
  d.out->path.push_back(e);
  d.open = true;
  // Any other value would stop the decomposition.
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  PathElement e;
  e.op = PathOp::kLine;
  Self(user).Point(e, 0, to);
  Self(user).out->path.push_back(e);
  return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  PathElement e;
  e.op = PathOp::kQuad;
  Self(user).Point(e, 0, control);
  Self(user).Point(e, 1, to);
  Self(user).out->path.push_back(e);
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  PathElement e;
  e.op = PathOp::kCubic;
  Self(user).Point(e, 0, c1);
  Self(user).Point(e, 1, c2);
  Self(user).Point(e, 2, to);
  Self(user).out->path.push_back(e);
  return 0;
}

}  // namespace

GlyphOutline OutlineOf(const Face& face, uint32_t glyph, double pixelEm) {
  GlyphOutline outline;
  // Written this way round so that NaN also returns the empty outline.
  if (!(pixelEm > 0)) return outline;
  const int px = static_cast<int>(pixelEm + 0.5);
  // The advance is taken at a whole-pixel em and stretched back: 12.4 asks at 12 (768 in 64ths),
  // then multiplies by 12.4 / 12.
  outline.advance = face.Advance(glyph, px * 64) / 64.0 * (pixelEm / px);
  Decomposer d{&outline, pixelEm / face.UnitsPerEm()};
  face.WithUnscaledGlyph(glyph, [&](FT_GlyphSlot slot) {
    // Such a glyph keeps its advance with an empty path.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    FT_Outline_Decompose(&slot->outline, &funcs, &d);
    // Closes the last contour, which no move follows.
    if (d.open) outline.path.push_back({PathOp::kClose, {}, {}});
  });
  return outline;
}

}  // namespace qm::text
