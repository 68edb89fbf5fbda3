// SVG written by hand rather than through QSvgGenerator: the generator
// prints coordinates with six significant digits, which moves bar edges
// off the renderer's figures, and gives its size in whole pixels of a
// resolution instead of millimetres.
#include <QFont>
#include <string>

#include "output/vector_drawing.h"

namespace qm {

namespace {

// Text for XML character data and attribute values. Characters XML 1.0
// cannot carry (controls other than tab) are left out; they draw nothing.
std::string XmlEscaped(const QString& text) {
  std::string out;
  for (char32_t c : text.toUcs4()) {
    switch (c) {
      case U'&':
        out += "&amp;";
        continue;
      case U'<':
        out += "&lt;";
        continue;
      case U'>':
        out += "&gt;";
        continue;
      case U'"':
        out += "&quot;";
        continue;
      case U'\'':
        out += "&apos;";
        continue;
      default:
        break;
    }
    if ((c < 0x20 && c != U'\t') || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
      continue;
    out += QString::fromUcs4(&c, 1).toStdString();
  }
  return out;
}

// A family name as a quoted CSS string.
std::string CssString(const QString& family) {
  QString quoted = family;
  quoted.replace(QChar(u'\\'), QStringLiteral("\\\\"));
  quoted.replace(QChar(u'\''), QStringLiteral("\\'"));
  return "'" + XmlEscaped(quoted) + "'";
}

std::string FamilyList(const VectorText& text) {
  // The family asked for first; then what this system drew instead, so a
  // viewer without the first shows the same face; then the generic one.
  std::string list = CssString(text.family);
  if (!text.resolvedFamily.isEmpty()) list += ", " + CssString(text.resolvedFamily);
  return list + ", sans-serif";
}

}  // namespace

std::string WriteSvg(const VectorDrawing& d) {
  std::string svg;
  svg.reserve(256 + d.fills.size() * 64);
  const std::string w = std::to_string(d.width);
  const std::string h = std::to_string(d.height);
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         DecimalText(d.width / kVectorUnitsPerMm, 3) + "mm\" height=\"" +
         DecimalText(d.height / kVectorUnitsPerMm, 3) + "mm\" viewBox=\"0 0 " + w + " " + h +
         "\">\n";
  svg += "<title>Quellmark symbol</title>\n";
  // The margin is part of the symbol, white as on the bitmap.
  svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  svg += "<g fill=\"#000000\" shape-rendering=\"crispEdges\">\n";
  for (const RectF& r : d.fills) {
    svg += "<rect x=\"" + FloatText(r.x) + "\" y=\"" + FloatText(r.y) + "\" width=\"" +
           FloatText(r.width) + "\" height=\"" + FloatText(r.height) + "\"/>\n";
  }
  svg += "</g>\n";
  for (const VectorText& t : d.texts) {
    const char* anchor = t.align == StringAlignment::kCenter ? "middle"
                         : t.align == StringAlignment::kFar  ? "end"
                                                             : "start";
    for (const VectorTextLine& line : t.lines) {
      if (line.text.isEmpty()) continue;
      // Anchored as the layout aligned it, so a viewer whose font metrics
      // differ slightly keeps the line centred or flush right.
      const double x = t.align == StringAlignment::kCenter ? line.x + line.width / 2
                       : t.align == StringAlignment::kFar  ? line.x + line.width
                                                           : line.x;
      svg += "<text x=\"" + DecimalText(x, 2) + "\" y=\"" + DecimalText(line.baseline, 2) +
             "\" font-family=\"" + FamilyList(t) + "\" font-size=\"" + DecimalText(t.em, 3) +
             "\" text-anchor=\"" + anchor + "\" fill=\"#000000\" xml:space=\"preserve\">" +
             XmlEscaped(line.text) + "</text>\n";
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace qm
