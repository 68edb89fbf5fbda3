// SPDX-License-Identifier: Apache-2.0
// Encapsulated PostScript of the symbol: the bars as filled rectangles and
// the text as glyph outlines, so the file needs no font where it is placed
// or printed.
#include <cmath>
#include <string>

#include "output/vector_drawing.h"

namespace qm {

namespace {

// A text outline in PostScript path operators, in device units; quadratic
// pieces become the cubic ones they are.
void AppendPath(std::string& ps, const std::vector<text::PathElement>& path) {
  auto point = [](double x, double y) { return DecimalText(x, 2) + " " + DecimalText(y, 2); };
  double cx = 0, cy = 0;
  for (const text::PathElement& e : path) {
    switch (e.op) {
      case text::PathOp::kMove:
        ps += point(e.x[0], e.y[0]) + " moveto\n";
        cx = e.x[0];
        cy = e.y[0];
        break;
      case text::PathOp::kLine:
        ps += point(e.x[0], e.y[0]) + " lineto\n";
        cx = e.x[0];
        cy = e.y[0];
        break;
      case text::PathOp::kQuad:
        ps +=
            point(cx + 2.0 / 3.0 * (e.x[0] - cx), cy + 2.0 / 3.0 * (e.y[0] - cy)) + " " +
            point(e.x[1] + 2.0 / 3.0 * (e.x[0] - e.x[1]), e.y[1] + 2.0 / 3.0 * (e.y[0] - e.y[1])) +
            " " + point(e.x[1], e.y[1]) + " curveto\n";
        cx = e.x[1];
        cy = e.y[1];
        break;
      case text::PathOp::kCubic:
        ps += point(e.x[0], e.y[0]) + " " + point(e.x[1], e.y[1]) + " " + point(e.x[2], e.y[2]) +
              " curveto\n";
        cx = e.x[2];
        cy = e.y[2];
        break;
      case text::PathOp::kClose:
        ps += "closepath\n";
        break;
    }
  }
}

}  // namespace

std::string WriteEps(const VectorDrawing& d) {
  const double wPoints = PageWidth(d) * kPointsPerVectorUnit;
  const double hPoints = PageHeight(d) * kPointsPerVectorUnit;
  std::string ps;
  ps.reserve(512 + d.fills.size() * 48);
  ps += "%!PS-Adobe-3.0 EPSF-3.0\n";
  ps += "%%BoundingBox: 0 0 " + std::to_string(static_cast<int64_t>(std::ceil(wPoints))) + " " +
        std::to_string(static_cast<int64_t>(std::ceil(hPoints))) + "\n";
  ps += "%%HiResBoundingBox: 0 0 " + DecimalText(wPoints, 6) + " " + DecimalText(hPoints, 6) + "\n";
  ps += "%%Creator: Quellmark\n";
  ps += "%%Title: Quellmark symbol\n";
  ps += "%%LanguageLevel: 2\n";
  ps += "%%Pages: 1\n";
  ps += "%%EndComments\n";
  ps += "%%Page: 1 1\n";
  ps += "save\n";
  ps += "/R { rectfill } bind def\n";
  // Device units (micrometres, y down from the top) to points.
  const std::string s = DecimalText(kPointsPerVectorUnit, 12);
  ps += "0 " + DecimalText(hPoints, 6) + " translate " + s + " -" + s + " scale\n";
  const PageTurn turn = TurnOf(d);
  if (turn.degrees != 0) {
    // The upright drawing turned clockwise onto the page (y runs down here).
    ps += std::to_string(turn.e) + " " + std::to_string(turn.f) + " translate " +
          std::to_string(turn.degrees) + " rotate\n";
  }
  const OutputSettings& art = d.artwork;
  // A transparent background is nothing painted.
  if (art.transparent == 0) {
    ps +=
        art.background == 0xFFFFFF ? "1 setgray" : ColourFractions(art.background) + " setrgbcolor";
    ps += " 0 0 " + std::to_string(d.width) + " " + std::to_string(d.height) + " R\n";
  }
  if (art.cmyk[0] >= 0) {
    for (int i = 0; i < 4; ++i) ps += DecimalText(art.cmyk[i] / 100.0, 4) + " ";
    ps += "setcmykcolor\n";
  } else {
    ps += art.foreground == 0 ? "0 setgray\n" : ColourFractions(art.foreground) + " setrgbcolor\n";
  }
  for (const RectF& r : d.fills) {
    ps += FloatText(r.x) + " " + FloatText(r.y) + " " + FloatText(r.width) + " " +
          FloatText(r.height) + " R\n";
  }
  for (const VectorText& t : d.texts) {
    const std::vector<text::PathElement> outline = TextOutline(t);
    if (outline.empty()) continue;
    ps += "newpath\n";
    AppendPath(ps, outline);
    ps += "fill\n";
  }
  ps += "restore\n";
  ps += "showpage\n";
  ps += "%%EOF\n";
  return ps;
}

}  // namespace qm
