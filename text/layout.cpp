// Line breaking as Qt's QTextLine::layout_helper does it, so the lines,
// their widths and the alignment come out in the same 1/64 pixels: text
// is shaped once per paragraph with HarfBuzz, on advances taken from
// FreeType as Qt's FreeType engine takes them, then broken word by word;
// a line that even so stays too wide is laid out again breaking between
// any two characters (WrapAtWordBoundaryOrAnywhere).
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/face.h"
#include "text/text.h"

namespace qm::text {

namespace {

constexpr char16_t kSeparator = 0x2028;
constexpr int32_t kFixedMax = INT32_MAX;
constexpr int32_t kNotCalculated = 64;  // Qt's sentinel: QFixed(1)

bool IsSpace(char16_t c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}
// A space a line may break after: not the no-break spaces.
bool IsBreakableSpace(char16_t c) {
  return IsSpace(c) && c != 0xA0 && c != 0x2007 && c != 0x202F && c != kSeparator;
}
bool IsMark(char16_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D;
}

// UAX #14's classes for the characters text on a symbol meets (Latin,
// its punctuation and symbols); everything else counts as a letter.
enum class Lb {
  kAl,
  kNu,
  kSp,
  kBa,
  kBb,
  kHy,
  kCl,
  kCp,
  kOp,
  kEx,
  kIs,
  kSy,
  kQu,
  kPr,
  kPo,
  kGl,
  kWj,
  kNs,
  kCm,
  kId,
  kBk
};

Lb ClassOf(char16_t c) {
  if (IsBreakableSpace(c)) return c == 0x09 ? Lb::kBa : Lb::kSp;
  if (c >= u'0' && c <= u'9') return Lb::kNu;
  if (IsMark(c)) return Lb::kCm;
  switch (c) {
    case kSeparator:
      return Lb::kBk;
    case u'-':
      return Lb::kHy;
    case u'|':
    case 0xAD:
    case 0x2010:
    case 0x2012:
    case 0x2013:
    case 0x2027:
      return Lb::kBa;
    case 0xB4:
    case 0x2C8:
    case 0x2CC:
      return Lb::kBb;
    case u'}':
      return Lb::kCl;
    case u')':
    case u']':
      return Lb::kCp;
    case u'(':
    case u'[':
    case u'{':
    case 0xA1:
    case 0xBF:
      return Lb::kOp;
    case u'!':
    case u'?':
      return Lb::kEx;
    case u',':
    case u'.':
    case u':':
    case u';':
      return Lb::kIs;
    case u'/':
      return Lb::kSy;
    case u'"':
    case u'\'':
    case 0xAB:
    case 0xBB:
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
      return Lb::kQu;
    case u'$':
    case u'+':
    case u'\\':
    case 0xA3:
    case 0xA4:
    case 0xA5:
    case 0xB1:
    case 0x20AC:
      return Lb::kPr;
    case u'%':
    case 0xA2:
    case 0xB0:
    case 0x2030:
      return Lb::kPo;
    case 0xA0:
    case 0x2007:
    case 0x202F:
    case 0x2011:
      return Lb::kGl;
    case 0x2060:
    case 0xFEFF:
      return Lb::kWj;
    default:
      break;
  }
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3))
    return Lb::kId;
  return Lb::kAl;
}

// Whether a line may break between two characters with no space between
// them: UAX #14's rules for these classes, breaking where none forbids it.
bool PairBreaks(Lb a, Lb b) {
  using enum Lb;
  if (b == kCm) return false;                                                  // marks stay
  if (a == kWj || b == kWj || a == kGl) return false;                          // LB11, LB12
  if (b == kGl) return a == kBa || a == kHy;                                   // LB12a
  if (b == kCl || b == kCp || b == kEx || b == kIs || b == kSy) return false;  // LB13
  if (a == kOp) return false;                                                  // LB14
  if (a == kQu || b == kQu) return false;                                      // LB19
  if (b == kBa || b == kHy || b == kNs || a == kBb) return false;              // LB21
  auto letter = [](Lb x) { return x == kAl; };
  if ((letter(a) && b == kNu) || (a == kNu && letter(b))) return false;  // LB23
  if ((a == kPr || a == kPo) && letter(b)) return false;                 // LB24
  if (letter(a) && (b == kPr || b == kPo)) return false;
  if ((a == kNu && (b == kPo || b == kPr)) ||  // LB25
      ((a == kPo || a == kPr) && b == kNu) ||
      ((a == kHy || a == kIs || a == kNu || a == kSy) && b == kNu))
    return false;
  if (letter(a) && letter(b)) return false;               // LB28
  if (a == kIs && letter(b)) return false;                // LB29
  if ((letter(a) || a == kNu) && b == kOp) return false;  // LB30
  if (a == kCp && (letter(b) || b == kNu)) return false;
  return true;  // LB31
}

// Whether a line may break before s[i].
bool LineBreakBefore(const std::u16string& s, size_t i) {
  if (i == 0 || i >= s.size()) return false;
  const Lb cur = ClassOf(s[i]);
  if (cur == Lb::kSp || cur == Lb::kBk) return false;  // LB6, LB7
  // A mark takes the class of what it sits on (LB9).
  size_t k = i - 1;
  while (k > 0 && ClassOf(s[k]) == Lb::kCm) --k;
  Lb prev = ClassOf(s[k]);
  if (prev == Lb::kBk) return false;
  if (prev == Lb::kCm) prev = Lb::kAl;
  if (prev == Lb::kSp) {
    // After spaces (LB18), except before what never starts a line (LB13)
    // and what the class before the spaces holds on to (LB14).
    if (cur == Lb::kCl || cur == Lb::kCp || cur == Lb::kEx || cur == Lb::kIs || cur == Lb::kSy ||
        cur == Lb::kGl || cur == Lb::kWj || cur == Lb::kCm)
      return false;
    while (k > 0 && ClassOf(s[k]) == Lb::kSp) --k;
    return ClassOf(s[k]) != Lb::kOp;
  }
  // Inside a number a full stop, comma or slash before a digit holds
  // (LB25 as Qt reads it: NU (NU | SY | IS)* × NU); elsewhere it does not.
  if ((prev == Lb::kIs || prev == Lb::kSy) && cur == Lb::kNu) {
    while (k > 0 && (ClassOf(s[k]) == Lb::kIs || ClassOf(s[k]) == Lb::kSy)) --k;
    return ClassOf(s[k]) != Lb::kNu;
  }
  // A currency sign that does not follow a number holds an opening
  // bracket before a number: PR × OP NU; a percent sign does not.
  if ((prev == Lb::kPr || prev == Lb::kPo) && cur == Lb::kOp) {
    if (prev == Lb::kPo || (k > 0 && ClassOf(s[k - 1]) == Lb::kNu)) return true;
    return !(i + 1 < s.size() && ClassOf(s[i + 1]) == Lb::kNu);
  }
  // A closing bracket holds a currency or percent sign only after a
  // number: NU (NU | SY | IS)* (CL | CP) × (PR | PO).
  if ((prev == Lb::kCl || prev == Lb::kCp) && (cur == Lb::kPr || cur == Lb::kPo)) {
    if (k == 0) return true;
    --k;
    while (k > 0 && (ClassOf(s[k]) == Lb::kIs || ClassOf(s[k]) == Lb::kSy)) --k;
    return ClassOf(s[k]) != Lb::kNu;
  }
  return PairBreaks(prev, cur);
}

bool GraphemeStart(const std::u16string& s, size_t i) {
  if (i == 0 || i >= s.size()) return true;
  if (s[i] >= 0xDC00 && s[i] < 0xE000 && s[i - 1] >= 0xD800 && s[i - 1] < 0xDC00) return false;
  if (s[i] == u'\n' && s[i - 1] == u'\r') return false;
  return !IsMark(s[i]);
}

struct ShapedGlyph {
  uint32_t id = 0;
  int32_t advance = 0;  // 26.6
  int32_t xOffset = 0;
  int32_t yOffset = 0;  // y down
  bool hidden = false;
};

struct Shaped {
  std::u16string s;                 // the text with its line separators
  std::vector<ShapedGlyph> glyphs;  // in logical order
  std::vector<int32_t> firstGlyph;  // char -> first glyph of its cluster
  std::vector<int32_t> clusterOf;   // char -> first char of its cluster
  std::vector<int32_t> clusterEnd;  // first char -> one past its glyphs
};

struct AdvanceContext {
  const Face* face;
  int32_t em26;
};

hb_position_t HAdvance(hb_font_t*, void* data, hb_codepoint_t glyph, void*) {
  const auto* context = static_cast<const AdvanceContext*>(data);
  return context->face->Advance(glyph, context->em26);
}

hb_font_funcs_t* AdvanceFuncs() {
  static hb_font_funcs_t* funcs = [] {
    hb_font_funcs_t* f = hb_font_funcs_create();
    hb_font_funcs_set_glyph_h_advance_func(f, HAdvance, nullptr, nullptr);
    hb_font_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

void ShapeParagraph(const Face& face, int32_t em26, int px, Shaped& out, size_t begin, size_t end) {
  if (end <= begin) return;
  hb_font_t* parent = hb_font_create(face.HbFace());
  hb_font_set_scale(parent, em26, em26);
  hb_font_set_ppem(parent, static_cast<unsigned>(px), static_cast<unsigned>(px));
  hb_font_t* font = hb_font_create_sub_font(parent);
  AdvanceContext context{&face, em26};
  hb_font_set_funcs(font, AdvanceFuncs(), &context, nullptr);

  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(out.s.data()),
                      static_cast<int>(out.s.size()), static_cast<unsigned>(begin),
                      static_cast<int>(end - begin));
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_shape(font, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  const size_t base = out.glyphs.size();
  for (unsigned i = 0; i < count; ++i) {
    const size_t c = info[i].cluster;
    // Breaks and the soft hyphen neither show nor take room, as Qt hides
    // them.
    const char16_t ch = c < out.s.size() ? out.s[c] : u' ';
    const bool hidden =
        ch == u'\n' || ch == u'\r' || ch == 0x0C || ch == kSeparator || ch == 0x2029 || ch == 0xAD;
    out.glyphs.push_back({info[i].codepoint, hidden ? 0 : pos[i].x_advance, pos[i].x_offset,
                          -pos[i].y_offset, hidden});
    if (c < out.s.size() && out.firstGlyph[c] < 0) {
      out.firstGlyph[c] = static_cast<int32_t>(base + i);
    }
  }
  // Every character belongs to the cluster that starts at or before it.
  int32_t cluster = static_cast<int32_t>(begin);
  for (size_t c = begin; c < end; ++c) {
    if (out.firstGlyph[c] >= 0) cluster = static_cast<int32_t>(c);
    out.clusterOf[c] = cluster;
  }
  for (size_t c = begin; c < end; ++c) {
    if (out.clusterOf[c] != static_cast<int32_t>(c)) continue;
    size_t next = c + 1;
    while (next < end && out.clusterOf[next] == static_cast<int32_t>(c)) ++next;
    out.clusterEnd[c] = next < end ? out.firstGlyph[next] : static_cast<int32_t>(out.glyphs.size());
  }
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  hb_font_destroy(parent);
}

struct Part {
  int32_t length = 0;
  int32_t width = 0;  // 26.6
};

struct LineOut {
  int32_t from = 0;
  int32_t length = 0;
  int32_t trailingSpaces = 0;
  int32_t textWidth = 0;
  int32_t textAdvance = 0;
};

class LineBreaker {
 public:
  LineBreaker(const Shaped& shaped, const Face& face, int32_t em26, Hinting hinting,
              int32_t minRightBearing)
      : t_(shaped), face_(face), em26_(em26), hinting_(hinting), minRb_(minRightBearing) {}

  LineOut Break(int32_t from, int32_t width, bool manualWrap, bool breakAny) const {
    const int32_t strlen = static_cast<int32_t>(t_.s.size());
    LineOut line;
    line.from = from;
    Part tmp, space;
    int32_t rb = kNotCalculated;
    int32_t previousGlyph = -1;
    bool whiteSpace = false;
    int32_t pos = from;

    auto glyphBefore = [&](int32_t p) -> int32_t {
      if (p <= 0 || p > strlen) return -1;
      const int32_t g =
          t_.firstGlyph[static_cast<size_t>(t_.clusterOf[static_cast<size_t>(p - 1)])];
      return t_.s[static_cast<size_t>(p - 1)] == kSeparator ? -1 : g;
    };
    auto bearingOf = [&](int32_t g) -> int32_t {
      if (g < 0) return 0;
      const PixelBox b = face_.Box(t_.glyphs[static_cast<size_t>(g)].id, em26_, hinting_);
      return std::min(b.advance - b.x - b.width, 0);
    };
    // Qt knows no glyph before when it is glyph 0 (a character the face
    // lacks) and leaves the bearing to be found at the line's end.
    auto bearingOfPrevious = [&]() {
      if (previousGlyph >= 0 && t_.glyphs[static_cast<size_t>(previousGlyph)].id > 0)
        rb = bearingOf(previousGlyph);
    };
    auto negativeRb = [&]() { return rb == kNotCalculated ? 0 : std::abs(rb); };
    auto newWidth = [&]() { return Sum(line.textWidth, tmp.width, space.width, negativeRb()); };
    auto addCluster = [&](Part& part) {
      const int32_t first = t_.clusterOf[static_cast<size_t>(pos)];
      while (pos < strlen && t_.clusterOf[static_cast<size_t>(pos)] == first) {
        ++pos;
        ++part.length;
      }
      const int32_t g0 = t_.firstGlyph[static_cast<size_t>(first)];
      if (g0 >= 0) {
        for (int32_t g = g0; g < t_.clusterEnd[static_cast<size_t>(first)]; ++g)
          part.width += t_.glyphs[static_cast<size_t>(g)].advance;
      }
    };
    // False and extended when the part waiting fits (or the line is empty).
    auto full = [&]() {
      if (line.length > 0 && !manualWrap && newWidth() > width) return true;
      line.length += tmp.length + space.length;
      line.textWidth += tmp.width + space.width;
      tmp = Part{};
      space = Part{};
      // Qt forgets the bearing of what it took: a line that breaks before
      // the next word takes the bearing of the glyph before that word.
      rb = kNotCalculated;
      return false;
    };

    bool ended = false;
    while (pos < strlen && !ended) {
      const char16_t c = t_.s[static_cast<size_t>(pos)];
      if (c == kSeparator) {
        whiteSpace = true;
        ++tmp.length;
        ++pos;
        bearingOfPrevious();
        line.length += tmp.length;
        line.textWidth += tmp.width;
        tmp = Part{};
        ended = true;
        break;
      }
      if (IsBreakableSpace(c)) {
        whiteSpace = true;
        while (pos < strlen && IsBreakableSpace(t_.s[static_cast<size_t>(pos)])) addCluster(space);
        if (!manualWrap && space.width > width) {
          space.width = width;
          ended = true;
        }
        continue;
      }
      whiteSpace = false;
      bool wordEnd = false;
      previousGlyph = glyphBefore(pos);
      do {
        addCluster(tmp);
        if (pos >= strlen || t_.s[static_cast<size_t>(pos)] == kSeparator ||
            IsBreakableSpace(t_.s[static_cast<size_t>(pos)]) ||
            LineBreakBefore(t_.s, static_cast<size_t>(pos))) {
          wordEnd = true;
          break;
        }
        if (breakAny && GraphemeStart(t_.s, static_cast<size_t>(pos))) break;
      } while (pos < strlen);
      if (wordEnd || breakAny) {
        const int32_t previousRb = rb;
        if (Sum(newWidth(), std::abs(minRb_), 0, 0) > width) rb = bearingOf(glyphBefore(pos));
        if (full()) {
          if (previousRb != kNotCalculated) {
            rb = previousRb;
          } else {
            bearingOfPrevious();
          }
          ended = true;
          break;
        }
      }
      previousGlyph = glyphBefore(pos);
    }
    if (!ended) full();

    line.textAdvance = line.textWidth;
    if (rb == kNotCalculated && !whiteSpace) rb = bearingOf(glyphBefore(pos));
    line.textWidth += negativeRb();
    if (line.length == 0) {
      line.length += tmp.length;
      line.textWidth += tmp.width;
    }
    if (!manualWrap && !breakAny && line.textWidth > width) return Break(from, width, false, true);
    line.trailingSpaces = space.length;
    return line;
  }

 private:
  static int32_t Sum(int64_t a, int64_t b, int64_t c, int64_t d) {
    return static_cast<int32_t>(std::min<int64_t>(a + b + c + d, kFixedMax));
  }

  const Shaped& t_;
  const Face& face_;
  int32_t em26_;
  Hinting hinting_;
  int32_t minRb_;
};

// The whole pixels Qt's font loading makes of a point size turned into
// pixels: rounded to hundredths, then to a whole pixel.
int PixelSize(double pixelEm) {
  const double hundredths = std::floor(pixelEm * 100 + 0.5) / 100;
  return static_cast<int>(std::lround(hundredths));
}

double Real(int64_t fixed) { return static_cast<double>(fixed) / 64.0; }

}  // namespace

TextBlock LayOutText(std::u16string_view text, std::u16string_view family, double pixelEm,
                     double wrapWidth, StringAlignment align, Hinting hinting) {
  TextBlock block;
  if (!(pixelEm > 0) || !std::isfinite(pixelEm) || pixelEm > 1e6) return block;
  const int px = std::max(1, PixelSize(pixelEm));
  std::shared_ptr<const Face> face = ResolveFace(family);
  if (!face) return block;
  const int32_t em26 = px * 64;
  block.face = face;
  block.pixelEm = px;
  block.hinting = hinting;

  Shaped shaped;
  shaped.s.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      shaped.s += kSeparator;
      ++i;
    } else {
      shaped.s += text[i] == u'\n' ? kSeparator : text[i];
    }
  }
  const size_t n = shaped.s.size();
  shaped.firstGlyph.assign(n, -1);
  shaped.clusterOf.assign(n, 0);
  shaped.clusterEnd.assign(n, 0);
  size_t begin = 0;
  for (size_t i = 0; i <= n; ++i) {
    if (i == n || shaped.s[i] == kSeparator) {
      ShapeParagraph(*face, em26, px, shaped, begin, i);
      if (i < n) shaped.clusterOf[i] = static_cast<int32_t>(i);
      begin = i + 1;
    }
  }

  int32_t ascent = 0, descent = 0;
  face->VerticalMetrics(em26, hinting, ascent, descent);
  const int32_t lineHeight = (ascent + descent + 63) & ~63;
  const int32_t minRb = static_cast<int32_t>(std::min(
      0.0, face->MinRightBearingUnits() * static_cast<double>(px) / face->UnitsPerEm() * 64.0));

  const bool wrap = wrapWidth > 0;
  const int32_t width =
      wrap ? static_cast<int32_t>(std::min(wrapWidth * 64.0, 2147483647.0)) : kFixedMax;
  LineBreaker breaker(shaped, *face, em26, hinting, minRb);
  int64_t y = 0;
  int32_t widest = 0;
  int32_t from = 0;
  const int32_t strlen = static_cast<int32_t>(n);
  auto addLine = [&](const LineOut& out) {
    TextLine line;
    int32_t x = 0;
    if (wrap) {
      if (align == StringAlignment::kFar) x = width - out.textAdvance;
      if (align == StringAlignment::kCenter) x = (width - out.textAdvance) / 2;
    }
    // A line wider than the wrap width (one character too wide) reports
    // its start at 0, as QTextLine::cursorToX does, while its glyphs stay
    // where the alignment put them, left of it.
    line.x = Real(std::max(x, 0));
    line.width = Real(out.textWidth);
    line.top = Real(y);
    line.height = Real(lineHeight);
    line.baseline = Real(y + ascent);
    const int32_t textEnd = std::min(strlen, out.from + out.length + out.trailingSpaces);
    for (int32_t c = out.from; c < textEnd; ++c) {
      if (shaped.s[static_cast<size_t>(c)] != kSeparator)
        line.text += shaped.s[static_cast<size_t>(c)];
    }
    // The glyphs of the line's characters, trailing spaces left out; a
    // separator ends a line, so the cluster offsets count in line.text.
    int64_t pen = x;
    const int32_t drawEnd = std::min(strlen, out.from + out.length);
    for (int32_t c = out.from; c < drawEnd; ++c) {
      const size_t cs = static_cast<size_t>(c);
      if (shaped.clusterOf[cs] != c || shaped.firstGlyph[cs] < 0) continue;
      int32_t clusterChars = 1;
      while (c + clusterChars < drawEnd &&
             shaped.clusterOf[static_cast<size_t>(c + clusterChars)] == c)
        ++clusterChars;
      for (int32_t g = shaped.firstGlyph[cs]; g < shaped.clusterEnd[cs]; ++g) {
        const ShapedGlyph& sg = shaped.glyphs[static_cast<size_t>(g)];
        if (sg.hidden) continue;
        PlacedGlyph placed;
        placed.id = sg.id;
        placed.x = Real(pen + sg.xOffset);
        placed.y = Real(y + ascent + sg.yOffset);
        placed.cluster = static_cast<uint32_t>(c - out.from);
        placed.clusterLength = static_cast<uint32_t>(clusterChars);
        line.glyphs.push_back(placed);
        pen += sg.advance;
      }
    }
    widest = std::max(widest, out.textWidth);
    // Without a wrap width Qt lays a line out only when the next one is
    // made, so the caller reads a height and width of 0 for each line:
    // every line stands at the top and the block measures 0 x 0.
    if (wrap) y += lineHeight;
    block.lines.push_back(std::move(line));
  };
  do {
    const LineOut out = breaker.Break(from, width, !wrap, false);
    addLine(out);
    const int32_t next = out.from + out.length + out.trailingSpaces;
    if (next <= from) break;
    from = next;
  } while (from < strlen);
  // Qt starts one more, empty line after a closing line separator.
  if (strlen > 0 && shaped.s.back() == kSeparator) addLine(LineOut{strlen, 0, 0, 0, 0});
  block.width = wrap ? Real(widest) : 0;
  block.height = Real(y);
  return block;
}

}  // namespace qm::text
