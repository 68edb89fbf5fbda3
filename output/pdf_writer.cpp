// A one-page PDF of the symbol, written by the program: the page is exactly
// the symbol and its margin (Qt's PDF writer rounds custom page sizes to
// whole points), bars are filled rectangles in the renderer's own figures,
// and text is text in a font embedded as Type 3 glyph programs taken from
// the outlines of the face Qt laid it out with, so no font is needed to
// show or print it and the text can still be searched and copied.
#include <QByteArray>
#include <QRawFont>
#include <QRectF>
#include <algorithm>
#include <map>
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

// zlib-compressed bytes for a FlateDecode stream (qCompress puts a 4-byte
// length in front of the zlib stream).
std::string Deflated(const std::string& bytes) {
  QByteArray packed =
      qCompress(reinterpret_cast<const uchar*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  if (packed.size() < 4) return {};
  return std::string(packed.constData() + 4, static_cast<size_t>(packed.size() - 4));
}

std::string Stream(const std::string& dictionary, const std::string& data, bool compress) {
  const std::string body = compress ? Deflated(data) : data;
  return "<< " + dictionary + (compress ? " /Filter /FlateDecode" : "") + " /Length " +
         std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
}

// The glyphs of one face, in the order they were first used.
struct Face {
  QRawFont font;  // at the reference size
  std::vector<quint32> glyphs;
  std::map<quint32, int> index;     // glyph -> position in `glyphs`
  std::map<quint32, QString> text;  // glyph -> the character it shows
};

std::string GlyphProgram(const QRawFont& font, quint32 glyph, QRectF& bounds) {
  const QPainterPath path = font.pathForGlyph(glyph);
  const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{glyph});
  const double advance = advances.isEmpty() ? 0 : advances[0].x();
  bounds |= QRectF(path.boundingRect().x(), -path.boundingRect().bottom(),
                   path.boundingRect().width(), path.boundingRect().height());
  // Glyph space is 1/1000 em with y up; the layout's pixels are 1/1000 em
  // with y down.
  auto point = [](const QPointF& p) {
    return DecimalText(p.x(), 2) + " " + DecimalText(-p.y(), 2);
  };
  std::string ops = DecimalText(advance, 3) + " 0 d0\n";
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.type == QPainterPath::MoveToElement) {
      if (i > 0) ops += "h\n";
      ops += point(e) + " m\n";
    } else if (e.type == QPainterPath::LineToElement) {
      ops += point(e) + " l\n";
    } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
      ops += point(e) + " " + point(path.elementAt(i + 1)) + " " + point(path.elementAt(i + 2)) +
             " c\n";
      i += 2;
    }
  }
  if (path.elementCount() > 0) ops += "h f\n";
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
    if (found == face.text.end() || found->second.isEmpty()) continue;
    std::string target;
    for (char16_t unit : found->second.toStdU16String()) target += Hex4(unit);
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
  const double wPoints = d.width * kPointsPerVectorUnit;
  const double hPoints = d.height * kPointsPerVectorUnit;
  const std::string s = DecimalText(kPointsPerVectorUnit, 12);

  std::string content;
  content.reserve(256 + d.fills.size() * 40);
  // Device units (micrometres, y down from the top) to points.
  content += "q\n" + s + " 0 0 -" + s + " 0 " + DecimalText(hPoints, 6) + " cm\n";
  content += "1 g\n0 0 " + std::to_string(d.width) + " " + std::to_string(d.height) + " re f\n";
  content += "0 g\n";
  for (const RectF& r : d.fills) {
    content += FloatText(r.x) + " " + FloatText(r.y) + " " + FloatText(r.width) + " " +
               FloatText(r.height) + " re\n";
  }
  if (!d.fills.empty()) content += "f\n";

  // Faces by name; every glyph drawn gets a code in its face's fonts.
  std::vector<Face> faces;
  std::map<QString, size_t> faceByName;
  std::string text;
  for (const VectorText& t : d.texts) {
    for (const QGlyphRun& run : t.runs) {
      const QRawFont font = run.rawFont();
      const QString name = font.familyName() + QChar(u'/') + font.styleName();
      auto [it, added] = faceByName.emplace(name, faces.size());
      if (added) faces.push_back(Face{font, {}, {}, {}});
      Face& face = faces[it->second];
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        auto [g, fresh] = face.index.emplace(glyphs[i], static_cast<int>(face.glyphs.size()));
        if (fresh) face.glyphs.push_back(glyphs[i]);
        const int code = g->second % kGlyphsPerFont + 1;
        const std::string fontName =
            "/F" + std::to_string(it->second) + "_" + std::to_string(g->second / kGlyphsPerFont);
        const double x = t.originX + positions[i].x() * t.scale;
        const double y = t.originY + positions[i].y() * t.scale;
        text += fontName + " 1 Tf " + DecimalText(t.em, 4) + " 0 0 -" + DecimalText(t.em, 4) + " " +
                DecimalText(x, 3) + " " + DecimalText(y, 3) + " Tm <" + Hex2(code) + "> Tj\n";
      }
      // Which character each glyph shows, for copying and searching.
      for (const VectorTextLine& line : t.lines) {
        for (QChar c : line.text) {
          const QList<quint32> own = font.glyphIndexesForString(QString(c));
          if (!own.isEmpty() && face.index.count(own[0]) && !face.text.count(own[0]))
            face.text[own[0]] = QString(c);
        }
      }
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
      QRectF bounds;
      std::string procs = "<<";
      std::string widths;
      std::string names;
      const QList<quint32> glyphList(
          face.glyphs.begin() + static_cast<std::ptrdiff_t>(first),
          face.glyphs.begin() + static_cast<std::ptrdiff_t>(first + count));
      const QList<QPointF> advances = face.font.advancesForGlyphIndexes(glyphList);
      for (size_t i = 0; i < count; ++i) {
        const std::string glyphName = "/g" + std::to_string(i + 1);
        const int proc =
            objects.Add(Stream("", GlyphProgram(face.font, face.glyphs[first + i], bounds), true));
        procs += " " + glyphName + " " + std::to_string(proc) + " 0 R";
        names += " " + glyphName;
        const double advance = static_cast<qsizetype>(i) < advances.size() ? advances[i].x() : 0;
        widths += " " + DecimalText(advance, 3);
      }
      procs += " >>";
      const int charProcs = objects.Add(procs);
      const int toUnicode = objects.Add(Stream("", ToUnicodeCMap(face, first, count), true));
      const int font = objects.Add(
          "<< /Type /Font /Subtype /Type3 /FontBBox [" + DecimalText(bounds.left(), 2) + " " +
          DecimalText(bounds.top(), 2) + " " + DecimalText(bounds.right(), 2) + " " +
          DecimalText(bounds.bottom(), 2) + "] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs " +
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
