// Encapsulated PostScript of the symbol: the bars as filled rectangles and
// the text as glyph outlines, so the file needs no font where it is placed
// or printed.
#include <QPainterPath>
#include <cmath>
#include <string>

#include "output/vector_drawing.h"

namespace qm {

namespace {

// A text outline in PostScript path operators, in device units.
void AppendPath(std::string& ps, const QPainterPath& path) {
  auto point = [](const QPointF& p) { return DecimalText(p.x(), 2) + " " + DecimalText(p.y(), 2); };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        if (i > 0) ps += "closepath\n";
        ps += point(e) + " moveto\n";
        break;
      case QPainterPath::LineToElement:
        ps += point(e) + " lineto\n";
        break;
      case QPainterPath::CurveToElement:
        if (i + 2 < path.elementCount()) {
          ps += point(e) + " " + point(path.elementAt(i + 1)) + " " + point(path.elementAt(i + 2)) +
                " curveto\n";
          i += 2;
        }
        break;
      case QPainterPath::CurveToDataElement:
        break;
    }
  }
  if (path.elementCount() > 0) ps += "closepath\n";
}

}  // namespace

std::string WriteEps(const VectorDrawing& d) {
  const double wPoints = d.width * kPointsPerVectorUnit;
  const double hPoints = d.height * kPointsPerVectorUnit;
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
  ps += "1 setgray 0 0 " + std::to_string(d.width) + " " + std::to_string(d.height) + " R\n";
  ps += "0 setgray\n";
  for (const RectF& r : d.fills) {
    ps += FloatText(r.x) + " " + FloatText(r.y) + " " + FloatText(r.width) + " " +
          FloatText(r.height) + " R\n";
  }
  for (const VectorText& t : d.texts) {
    const QPainterPath outline = TextOutline(t);
    if (outline.isEmpty()) continue;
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
