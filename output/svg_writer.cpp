// SPDX-License-Identifier: Apache-2.0
// SVG written by hand rather than through QSvgGenerator: the generator
// prints coordinates with six significant digits, which moves bar edges
// off the renderer's figures, and gives its size in whole pixels of a
// resolution instead of millimetres.
#include <string>

#include "core/text_codec.h"
#include "output/artwork.h"
#include "output/vector_drawing.h"

namespace qm {

namespace {

// Markup characters as entities; characters XML 1.0 cannot carry (controls
// other than tab) are left out: they draw nothing.
void AppendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    case U'"':
      out += "&quot;";
      return;
    case U'\'':
      out += "&apos;";
      return;
    default:
      break;
  }
  if ((c < 0x20 && c != U'\t') || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
    return;
  const char16_t units[2] = {
      static_cast<char16_t>(c >= 0x10000 ? 0xD800 + ((c - 0x10000) >> 10) : c),
      static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
  out += ToUtf8(std::u16string_view(units, c >= 0x10000 ? 2 : 1));
}

// Text for XML character data and attribute values; an unpaired surrogate
// is left out.
std::string XmlEscaped(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendEscaped(out, c);
  }
  return out;
}

// The same for UTF-8 text, whose bytes past ASCII pass as they are.
std::string XmlEscapedUtf8(const std::string& text) {
  std::string out;
  for (char byte : text) {
    const auto b = static_cast<unsigned char>(byte);
    if (b >= 0x80) {
      out += byte;
    } else {
      AppendEscaped(out, b);
    }
  }
  return out;
}

// A family name as a quoted CSS string.
std::string CssString(const std::string& family) {
  std::string quoted;
  for (char c : family) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return "'" + XmlEscapedUtf8(quoted) + "'";
}

std::string FamilyList(const VectorText& text) {
  // The family asked for first; then what this system drew instead, so a
  // viewer without the first shows the same face; then the generic one.
  std::string list = CssString(text.family);
  if (!text.resolvedFamily.empty()) list += ", " + CssString(text.resolvedFamily);
  return list + ", sans-serif";
}

}  // namespace

std::string WriteSvg(const VectorDrawing& d) {
  std::string svg;
  svg.reserve(256 + d.fills.size() * 64);
  const std::string w = std::to_string(d.width);
  const std::string h = std::to_string(d.height);
  const int32_t pageWidth = PageWidth(d);
  const int32_t pageHeight = PageHeight(d);
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         DecimalText(pageWidth / kVectorUnitsPerMm, 3) + "mm\" height=\"" +
         DecimalText(pageHeight / kVectorUnitsPerMm, 3) + "mm\" viewBox=\"0 0 " +
         std::to_string(pageWidth) + " " + std::to_string(pageHeight) + "\">\n";
  svg += "<title>Quellmark symbol</title>\n";
  // A turned symbol is the upright one under a transform, its rectangles
  // the same figures.
  const PageTurn turn = TurnOf(d);
  if (turn.degrees != 0) {
    svg += "<g transform=\"matrix(" + std::to_string(turn.a) + " " + std::to_string(turn.b) + " " +
           std::to_string(turn.c) + " " + std::to_string(turn.d) + " " + std::to_string(turn.e) +
           " " + std::to_string(turn.f) + ")\">\n";
  }
  // The margin is part of the symbol, in the background colour as on the
  // bitmap; a transparent background has no rectangle at all.
  if (d.artwork.transparent == 0) {
    svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" +
           ColourText(d.artwork.background) + "\"/>\n";
  }
  const std::string ink = ColourText(d.artwork.foreground);
  svg += "<g fill=\"" + ink + "\" shape-rendering=\"crispEdges\">\n";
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
      if (line.text.empty()) continue;
      // Anchored as the layout aligned it, so a viewer whose font metrics
      // differ slightly keeps the line centred or flush right.
      const double x = t.align == StringAlignment::kCenter ? line.x + line.width / 2
                       : t.align == StringAlignment::kFar  ? line.x + line.width
                                                           : line.x;
      svg += "<text x=\"" + DecimalText(x, 2) + "\" y=\"" + DecimalText(line.baseline, 2) +
             "\" font-family=\"" + FamilyList(t) + "\" font-size=\"" + DecimalText(t.em, 3) +
             "\" text-anchor=\"" + anchor + "\" fill=\"" + ink + "\" xml:space=\"preserve\">" +
             XmlEscaped(line.text) + "</text>\n";
    }
  }
  if (turn.degrees != 0) svg += "</g>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace qm
