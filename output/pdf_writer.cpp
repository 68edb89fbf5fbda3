// SPDX-License-Identifier: Apache-2.0
// A one-page PDF of the symbol, written by the program: the page is exactly
// the symbol and its margin (Qt's PDF writer rounds custom page sizes to
// whole points), bars are filled rectangles in the renderer's own figures,
// and text is text in a font embedded as Type 3 glyph programs taken from
// the outlines of the face the text engine laid it out with, so no font is
// needed to show or print it and the text can still be searched and copied.
#include <zlib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "output/vector_drawing.h"

namespace qm {

namespace {

constexpr int kGlyphsPerFont = 255;  // one-byte codes 1 to 255

std::string Hex2(int value) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 15], kDigits[value & 15]};
}

std::string Hex4(unsigned value) { return Hex2(static_cast<int>(value >> 8)) + Hex2(value & 255); }

// zlib-compressed bytes for a FlateDecode stream.
std::string Deflated(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    return {};
  }
  packed.resize(size);
  return packed;
}

std::string Stream(const std::string& dictionary, const std::string& data, bool compress) {
  const std::string body = compress ? Deflated(data) : data;
  return "<< " + dictionary + (compress ? " /Filter /FlateDecode" : "") + " /Length " +
         std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
}

// The glyphs of one face, in the order they were first used.
struct Face {
  std::shared_ptr<const text::Face> font;
  std::vector<uint32_t> glyphs;
  std::map<uint32_t, int> index;            // glyph -> position in `glyphs`
  std::map<uint32_t, std::u16string> text;  // glyph -> the characters it shows
};

// The box of the points a glyph program visits, control points included.
struct Bounds {
  bool any = false;
  double left = 0, top = 0, right = 0, bottom = 0;  // y up
  void Add(double x, double y) {
    if (!any) {
      left = right = x;
      top = bottom = y;
      any = true;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
};

// Glyph space is 1/1000 em with y up; the outlines are 1/1000 em with y
// down. Quadratic pieces become the cubic ones they are.
std::string GlyphProgram(const text::GlyphOutline& outline, Bounds& bounds) {
  auto point = [&bounds](double x, double y) {
    bounds.Add(x, -y);
    return DecimalText(x, 2) + " " + DecimalText(-y, 2);
  };
  std::string ops = DecimalText(outline.advance, 3) + " 0 d0\n";
  double cx = 0, cy = 0;
  bool any = false;
  for (const text::PathElement& e : outline.path) {
    switch (e.op) {
      case text::PathOp::kMove:
        ops += point(e.x[0], e.y[0]) + " m\n";
        cx = e.x[0];
        cy = e.y[0];
        any = true;
        break;
      case text::PathOp::kLine:
        ops += point(e.x[0], e.y[0]) + " l\n";
        cx = e.x[0];
        cy = e.y[0];
        break;
      case text::PathOp::kQuad: {
        const double x1 = cx + 2.0 / 3.0 * (e.x[0] - cx), y1 = cy + 2.0 / 3.0 * (e.y[0] - cy);
        const double x2 = e.x[1] + 2.0 / 3.0 * (e.x[0] - e.x[1]);
        const double y2 = e.y[1] + 2.0 / 3.0 * (e.y[0] - e.y[1]);
        ops += point(x1, y1) + " " + point(x2, y2) + " " + point(e.x[1], e.y[1]) + " c\n";
        cx = e.x[1];
        cy = e.y[1];
        break;
      }
      case text::PathOp::kCubic:
        ops += point(e.x[0], e.y[0]) + " " + point(e.x[1], e.y[1]) + " " + point(e.x[2], e.y[2]) +
               " c\n";
        cx = e.x[2];
        cy = e.y[2];
        break;
      case text::PathOp::kClose:
        ops += "h\n";
        break;
    }
  }
  if (any) ops += "f\n";
  return ops;
}

std::string ToUnicodeCMap(const Face& face, size_t first, size_t count) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  std::vector<std::string> entries;
  for (size_t i = 0; i < count; ++i) {
    auto found = face.text.find(face.glyphs[first + i]);
    if (found == face.text.end() || found->second.empty()) continue;
    std::string target;
    for (char16_t unit : found->second) target += Hex4(unit);
    entries.push_back("<" + Hex2(static_cast<int>(i + 1)) + "> <" + target + ">\n");
  }
  for (size_t i = 0; i < entries.size(); i += 100) {
    const size_t n = std::min<size_t>(100, entries.size() - i);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (size_t k = 0; k < n; ++k) cmap += entries[i + k];
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

class PdfObjects {
 public:
  // Reserves an object number for a body given later.
  int Reserve() {
    bodies_.emplace_back();
    return static_cast<int>(bodies_.size());
  }
  int Add(std::string body) {
    bodies_.push_back(std::move(body));
    return static_cast<int>(bodies_.size());
  }
  void Set(int number, std::string body) {
    bodies_[static_cast<size_t>(number - 1)] = std::move(body);
  }

  std::string File(int catalog) const {
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies_.size(); ++i) {
      offsets.push_back(pdf.size());
      pdf += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
      pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " +
           std::to_string(catalog) + " 0 R /Info " + std::to_string(catalog + 1) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
  }

 private:
  std::vector<std::string> bodies_;
};

}  // namespace

std::string WritePdf(const VectorDrawing& d) {
  const double wPoints = PageWidth(d) * kPointsPerVectorUnit;
  const double hPoints = PageHeight(d) * kPointsPerVectorUnit;
  const std::string s = DecimalText(kPointsPerVectorUnit, 12);

  std::string content;
  content.reserve(256 + d.fills.size() * 40);
  // Device units (micrometres, y down from the top) to points.
  content += "q\n" + s + " 0 0 -" + s + " 0 " + DecimalText(hPoints, 6) + " cm\n";
  const PageTurn turn = TurnOf(d);
  if (turn.degrees != 0) {
    // The upright drawing turned onto the page, before the scaling above.
    content += std::to_string(turn.a) + " " + std::to_string(turn.b) + " " +
               std::to_string(turn.c) + " " + std::to_string(turn.d) + " " +
               std::to_string(turn.e) + " " + std::to_string(turn.f) + " cm\n";
  }
  const OutputSettings& art = d.artwork;
  // A transparent background is no fill at all.
  if (art.transparent == 0) {
    content += art.background == 0xFFFFFF ? "1 g\n" : ColourFractions(art.background) + " rg\n";
    content += "0 0 " + std::to_string(d.width) + " " + std::to_string(d.height) + " re f\n";
  }
  if (art.cmyk[0] >= 0) {
    for (int i = 0; i < 4; ++i) content += DecimalText(art.cmyk[i] / 100.0, 4) + " ";
    content += "k\n";
  } else {
    content += art.foreground == 0 ? "0 g\n" : ColourFractions(art.foreground) + " rg\n";
  }
  for (const RectF& r : d.fills) {
    content += FloatText(r.x) + " " + FloatText(r.y) + " " + FloatText(r.width) + " " +
               FloatText(r.height) + " re\n";
  }
  if (!d.fills.empty()) content += "f\n";

  // Faces as the engine resolved them; every glyph drawn gets a code in
  // its face's fonts.
  std::vector<Face> faces;
  std::map<const text::Face*, size_t> faceIndex;
  std::string text;
  for (const VectorText& t : d.texts) {
    for (const VectorGlyph& glyph : t.glyphs) {
      if (glyph.face >= t.faces.size()) continue;
      const std::shared_ptr<const text::Face>& own = t.faces[glyph.face];
      auto [it, added] = faceIndex.emplace(own.get(), faces.size());
      if (added) faces.push_back(Face{own, {}, {}, {}});
      Face& face = faces[it->second];
      auto [g, fresh] = face.index.emplace(glyph.id, static_cast<int>(face.glyphs.size()));
      if (fresh) face.glyphs.push_back(glyph.id);
      // Which characters each glyph shows, for copying and searching.
      if (!glyph.chars.empty() && !face.text.count(glyph.id)) face.text[glyph.id] = glyph.chars;
      const int code = g->second % kGlyphsPerFont + 1;
      const std::string fontName =
          "/F" + std::to_string(it->second) + "_" + std::to_string(g->second / kGlyphsPerFont);
      const double x = t.originX + glyph.x * t.scale;
      const double y = t.originY + glyph.y * t.scale;
      text += fontName + " 1 Tf " + DecimalText(t.em, 4) + " 0 0 -" + DecimalText(t.em, 4) + " " +
              DecimalText(x, 3) + " " + DecimalText(y, 3) + " Tm <" + Hex2(code) + "> Tj\n";
    }
  }
  if (!text.empty()) content += "BT\n" + text + "ET\n";
  content += "Q\n";

  PdfObjects objects;
  const int catalog = objects.Reserve();
  objects.Add("<< /Producer (Quellmark) /Creator (Quellmark) /Title (Quellmark symbol) >>");
  const int pages = objects.Reserve();
  const int page = objects.Reserve();
  const int contents = objects.Add(Stream("", content, true));

  std::string fontResources;
  for (size_t f = 0; f < faces.size(); ++f) {
    const Face& face = faces[f];
    for (size_t first = 0; first < face.glyphs.size(); first += kGlyphsPerFont) {
      const size_t count = std::min<size_t>(kGlyphsPerFont, face.glyphs.size() - first);
      Bounds bounds;
      std::string procs = "<<";
      std::string widths;
      std::string names;
      for (size_t i = 0; i < count; ++i) {
        const std::string glyphName = "/g" + std::to_string(i + 1);
        const text::GlyphOutline outline =
            text::OutlineOf(*face.font, face.glyphs[first + i], kVectorReferencePixels);
        const int proc = objects.Add(Stream("", GlyphProgram(outline, bounds), true));
        procs += " " + glyphName + " " + std::to_string(proc) + " 0 R";
        names += " " + glyphName;
        widths += " " + DecimalText(outline.advance, 3);
      }
      procs += " >>";
      const int charProcs = objects.Add(procs);
      const int toUnicode = objects.Add(Stream("", ToUnicodeCMap(face, first, count), true));
      const int font = objects.Add(
          "<< /Type /Font /Subtype /Type3 /FontBBox [" + DecimalText(bounds.left, 2) + " " +
          DecimalText(bounds.bottom, 2) + " " + DecimalText(bounds.right, 2) + " " +
          DecimalText(bounds.top, 2) + "] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs " +
          std::to_string(charProcs) + " 0 R /Encoding << /Type /Encoding /Differences [1" + names +
          "] >> /FirstChar 1" + " /LastChar " + std::to_string(count) + " /Widths [" + widths +
          " ] /ToUnicode " + std::to_string(toUnicode) + " 0 R /Resources << >> >>");
      fontResources += " /F" + std::to_string(f) + "_" + std::to_string(first / kGlyphsPerFont) +
                       " " + std::to_string(font) + " 0 R";
    }
  }

  objects.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
  objects.Set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
  objects.Set(page, "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 " +
                        DecimalText(wPoints, 6) + " " + DecimalText(hPoints, 6) +
                        "] /Resources << /Font <<" + fontResources + " >> >> /Contents " +
                        std::to_string(contents) + " 0 R >>");
  return objects.File(catalog);
}

}  // namespace qm
