// SPDX-License-Identifier: Apache-2.0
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
#include "text/line_break.h"
#include "text/text.h"

namespace qm::text {

namespace {

constexpr int32_t kFixedMax = INT32_MAX;
constexpr int32_t kNotCalculated = 64;  // Qt's sentinel: QFixed(1)

struct ShapedGlyph {
  uint32_t id = 0;
  int32_t advance = 0;  // 26.6
  int32_t xOffset = 0;
  int32_t yOffset = 0;  // y down
  bool hidden = false;
  uint16_t face = 0;  // in the block's faces
};

struct Shaped {
  std::u16string s;                 // the text with its line separators
  std::vector<ShapedGlyph> glyphs;  // in logical order
  std::vector<int32_t> firstGlyph;  // char -> first glyph of its cluster
  std::vector<int32_t> clusterOf;   // char -> first char of its cluster
  std::vector<int32_t> clusterEnd;  // first char -> one past its glyphs
  std::vector<int32_t> itemEnd;     // char -> end of its item (a run of one script)
  std::vector<int32_t> itemStart;   // char -> start of its item
  std::vector<int32_t> itemGlyphs;  // char -> first glyph of its item
  std::vector<int32_t> itemGlyphsEnd;
  std::vector<int32_t> itemAscent;  // char -> its item's ascent, 26.6
  std::vector<int32_t> itemDescent;
  int32_t ascent = 0;  // the family's own face's
  int32_t descent = 0;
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

// Shapes [begin, end) of the text, all of it in one face.
void ShapeRun(const Face& face, uint16_t faceIndex, hb_script_t script, int32_t em26, int px,
              Shaped& out, size_t begin, size_t end) {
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
  hb_buffer_set_script(buffer, script);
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
                          -pos[i].y_offset, hidden, faceIndex});
    if (c < out.s.size() && out.firstGlyph[c] < 0) {
      out.firstGlyph[c] = static_cast<int32_t>(base + i);
    }
  }
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  hb_font_destroy(parent);
}

// Every character of [begin, end) belongs to the cluster that starts at or
// before it; each cluster's glyphs end where the next cluster's start.
void MarkClusters(Shaped& out, size_t begin, size_t end) {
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
}

// Each character's script as Qt's itemiser gives it: common and inherited
// characters, and marks, take the script of the run they are in; a run of
// them at the start takes the script that follows.
std::vector<hb_script_t> Scripts(const std::u16string& s) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(s.size(), HB_SCRIPT_COMMON);
  auto weak = [](hb_script_t x) {
    return x == HB_SCRIPT_COMMON || x == HB_SCRIPT_INHERITED || x == HB_SCRIPT_UNKNOWN;
  };
  size_t start = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    size_t units = 1;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      units = 2;
    }
    const hb_script_t own = hb_unicode_script(unicode, c);
    const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, c);
    const bool mark = category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                      category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
                      category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
    if (!(own == script || weak(own))) {
      if (weak(script)) {
        script = own;
      } else if (!mark) {
        std::fill(scripts.begin() + static_cast<std::ptrdiff_t>(start),
                  scripts.begin() + static_cast<std::ptrdiff_t>(i), script);
        start = i;
        script = own;
      }
    }
    i += units - 1;
  }
  std::fill(scripts.begin() + static_cast<std::ptrdiff_t>(start), scripts.end(), script);
  return scripts;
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
  int32_t ascent = 0;  // 26.6
  int32_t descent = 0;
};

class LineBreaker {
 public:
  LineBreaker(const Shaped& shaped, const std::vector<std::shared_ptr<const Face>>& faces,
              int32_t em26, Hinting hinting, int32_t minRightBearing)
      : t_(shaped), faces_(faces), em26_(em26), hinting_(hinting), minRb_(minRightBearing) {}

  // `ascent` and `descent` carry over from a first pass: Qt lays a line
  // out again without clearing them.
  LineOut Break(int32_t from, int32_t width, bool manualWrap, bool breakAny, int32_t ascent = 0,
                int32_t descent = 0) const {
    const int32_t strlen = static_cast<int32_t>(t_.s.size());
    LineOut line;
    line.from = from;
    line.ascent = ascent;
    line.descent = descent;
    // The tallest item the scan has entered (Qt's tmpData, never cleared
    // within a line), which a line takes with whatever it takes from it.
    int32_t tmpAscent = 0, tmpDescent = 0;
    int32_t itemEnd = -1;
    auto enterItem = [&](int32_t at) {
      if (at >= strlen || at < itemEnd) return;
      tmpAscent = std::max(tmpAscent, t_.itemAscent[static_cast<size_t>(at)]);
      tmpDescent = std::max(tmpDescent, t_.itemDescent[static_cast<size_t>(at)]);
      itemEnd = t_.itemEnd[static_cast<size_t>(at)];
    };
    auto commitHeight = [&]() {
      line.ascent = std::max(line.ascent, tmpAscent);
      line.descent = std::max(line.descent, tmpDescent);
    };
    Part tmp, space;
    int32_t rb = kNotCalculated;
    int32_t previousGlyph = -1;
    bool whiteSpace = false;
    int32_t pos = from;

    // The glyph of the character before p, as the scan standing in p's
    // item finds it. Qt looks a character up by its glyph's place in its
    // own item but in the glyphs of the item the scan is in, so at an
    // item's first character it finds the glyph in that place of the new
    // item (or none past its end).
    auto glyphBefore = [&](int32_t p, bool scanInItemOfP = false) -> int32_t {
      if (p <= 0 || p > strlen) return -1;
      const size_t before = static_cast<size_t>(p - 1);
      const bool separator = t_.s[before] == kSeparator;
      const int32_t g = separator ? -1 : t_.firstGlyph[static_cast<size_t>(t_.clusterOf[before])];
      if (!scanInItemOfP || p == strlen ||
          t_.itemStart[static_cast<size_t>(p)] <= static_cast<int32_t>(before)) {
        return g;
      }
      const size_t at = static_cast<size_t>(p);
      const int32_t local = separator ? 0 : g - t_.itemGlyphs[before];
      if (local < 0) return -1;
      const int32_t other = t_.itemGlyphs[at] + local;
      return other < t_.itemGlyphsEnd[at] ? other : -1;
    };
    auto bearingOf = [&](int32_t g) -> int32_t {
      if (g < 0) return 0;
      const ShapedGlyph& sg = t_.glyphs[static_cast<size_t>(g)];
      const PixelBox b = faces_[sg.face]->Box(sg.id, em26_, hinting_);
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
      commitHeight();
      tmp = Part{};
      space = Part{};
      // Qt forgets the bearing of what it took: a line that breaks before
      // the next word takes the bearing of the glyph before that word.
      rb = kNotCalculated;
      return false;
    };

    bool ended = false;
    while (pos < strlen && !ended) {
      enterItem(pos);
      const char16_t c = t_.s[static_cast<size_t>(pos)];
      if (c == kSeparator) {
        whiteSpace = true;
        if (line.length == 0 && tmp.length == 0) {
          line.ascent = std::max(line.ascent, t_.ascent);
          line.descent = std::max(line.descent, t_.descent);
        }
        ++tmp.length;
        ++pos;
        bearingOfPrevious();
        line.length += tmp.length;
        line.textWidth += tmp.width;
        commitHeight();
        tmp = Part{};
        ended = true;
        break;
      }
      if (IsBreakableSpace(c)) {
        whiteSpace = true;
        const int32_t end = t_.itemEnd[static_cast<size_t>(pos)];
        while (pos < end && IsBreakableSpace(t_.s[static_cast<size_t>(pos)])) addCluster(space);
        if (!manualWrap && space.width > width) {
          space.width = width;
          ended = true;
        }
        continue;
      }
      whiteSpace = false;
      bool wordEnd = false;
      // Qt takes a word item by item: where an item ends inside a word, the
      // rest comes in the next pass, which notes the glyph before it anew.
      const int32_t end = t_.itemEnd[static_cast<size_t>(pos)];
      previousGlyph = glyphBefore(pos, true);
      do {
        addCluster(tmp);
        if (pos >= strlen || t_.s[static_cast<size_t>(pos)] == kSeparator ||
            IsBreakableSpace(t_.s[static_cast<size_t>(pos)]) ||
            LineBreakBefore(t_.s, static_cast<size_t>(pos))) {
          wordEnd = true;
          break;
        }
        if (breakAny && GraphemeStart(t_.s, static_cast<size_t>(pos))) break;
      } while (pos < end);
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
      commitHeight();
    }
    // A line that took nothing (no text, or after a closing separator)
    // is as tall as the family's own face.
    if (line.ascent == 0 && line.descent == 0) {
      line.ascent = t_.ascent;
      line.descent = t_.descent;
    }
    if (!manualWrap && !breakAny && line.textWidth > width) {
      return Break(from, width, false, true, line.ascent, line.descent);
    }
    line.trailingSpaces = space.length;
    return line;
  }

 private:
  static int32_t Sum(int64_t a, int64_t b, int64_t c, int64_t d) {
    return static_cast<int32_t>(std::min<int64_t>(a + b + c + d, kFixedMax));
  }

  const Shaped& t_;
  const std::vector<std::shared_ptr<const Face>>& faces_;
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
  // Below half a pixel Qt's font has no size: nothing is laid out.
  const int px = PixelSize(pixelEm);
  if (px < 1) return block;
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
  shaped.itemEnd.assign(n, static_cast<int32_t>(n));
  shaped.itemStart.assign(n, 0);
  shaped.itemGlyphs.assign(n, 0);
  shaped.itemGlyphsEnd.assign(n, 0);
  // Each character in the family's face, or where it has none in the
  // first face Qt falls back to that has it.
  block.faces.push_back(face);
  std::vector<uint16_t> faceOf(n, 0);
  const std::vector<std::shared_ptr<const Face>>* fallbacks = nullptr;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = shaped.s[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < n && shaped.s[i + 1] >= 0xDC00 &&
                      shaped.s[i + 1] < 0xE000;
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (shaped.s[i + 1] - 0xDC00);
    if (c != kSeparator && c != u'\n' && c != u'\r' && c != 0x2029 && face->GlyphFor(c) == 0) {
      if (fallbacks == nullptr) fallbacks = &FallbackFaces(family);
      for (const std::shared_ptr<const Face>& other : *fallbacks) {
        if (other->GlyphFor(c) == 0) continue;
        auto at = std::find(block.faces.begin(), block.faces.end(), other);
        if (at == block.faces.end()) at = block.faces.insert(block.faces.end(), other);
        faceOf[i] = static_cast<uint16_t>(at - block.faces.begin());
        break;
      }
    }
    if (pair) {
      faceOf[i + 1] = faceOf[i];
      ++i;
    }
  }
  // A line is as tall as the tallest face of the items it crosses, as Qt
  // sizes an item (a paragraph's run of one script) by every face its
  // characters came from.
  std::vector<int32_t> faceAscent(block.faces.size()), faceDescent(block.faces.size());
  for (size_t f = 0; f < block.faces.size(); ++f) {
    block.faces[f]->VerticalMetrics(em26, hinting, faceAscent[f], faceDescent[f]);
  }
  const std::vector<hb_script_t> scripts = Scripts(shaped.s);
  shaped.ascent = faceAscent[0];
  shaped.descent = faceDescent[0];
  shaped.itemAscent.assign(n, faceAscent[0]);
  shaped.itemDescent.assign(n, faceDescent[0]);
  size_t begin = 0;
  for (size_t i = 0; i <= n; ++i) {
    if (i < n && shaped.s[i] != kSeparator) continue;
    for (size_t item = begin; item < i;) {
      size_t itemEnd = item + 1;
      while (itemEnd < i && scripts[itemEnd] == scripts[item]) ++itemEnd;
      int32_t a = faceAscent[0], d = faceDescent[0];
      const int32_t firstGlyph = static_cast<int32_t>(shaped.glyphs.size());
      for (size_t run = item; run < itemEnd;) {
        size_t runEnd = run + 1;
        while (runEnd < itemEnd && faceOf[runEnd] == faceOf[run]) ++runEnd;
        const uint16_t f = faceOf[run];
        ShapeRun(*block.faces[f], f, scripts[item], em26, px, shaped, run, runEnd);
        a = std::max(a, faceAscent[f]);
        d = std::max(d, faceDescent[f]);
        run = runEnd;
      }
      for (size_t c = item; c < itemEnd; ++c) {
        shaped.itemAscent[c] = a;
        shaped.itemDescent[c] = d;
        shaped.itemEnd[c] = static_cast<int32_t>(itemEnd);
        shaped.itemStart[c] = static_cast<int32_t>(item);
        shaped.itemGlyphs[c] = firstGlyph;
        shaped.itemGlyphsEnd[c] = static_cast<int32_t>(shaped.glyphs.size());
      }
      item = itemEnd;
    }
    MarkClusters(shaped, begin, i);
    if (i < n) {
      shaped.clusterOf[i] = static_cast<int32_t>(i);
      shaped.itemEnd[i] = static_cast<int32_t>(i + 1);
      shaped.itemStart[i] = static_cast<int32_t>(i);
      shaped.itemGlyphs[i] = shaped.itemGlyphsEnd[i] = static_cast<int32_t>(shaped.glyphs.size());
    }
    begin = i + 1;
  }
  const int32_t minRb = static_cast<int32_t>(std::min(
      0.0, face->MinRightBearingUnits() * static_cast<double>(px) / face->UnitsPerEm() * 64.0));

  const bool wrap = wrapWidth > 0;
  const int32_t width =
      wrap ? static_cast<int32_t>(std::min(wrapWidth * 64.0, 2147483647.0)) : kFixedMax;
  LineBreaker breaker(shaped, block.faces, em26, hinting, minRb);
  int64_t y = 0;
  int32_t widest = 0;
  int32_t from = 0;
  const int32_t strlen = static_cast<int32_t>(n);
  auto addLine = [&](const LineOut& out) {
    TextLine line;
    const int32_t ascent = out.ascent;
    const int32_t lineHeight = (out.ascent + out.descent + 63) & ~63;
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
        placed.face = sg.face;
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
  if (strlen > 0 && shaped.s.back() == kSeparator) {
    addLine(LineOut{strlen, 0, 0, 0, 0, faceAscent[0], faceDescent[0]});
  }
  block.width = wrap ? Real(widest) : 0;
  block.height = Real(y);
  return block;
}

}  // namespace qm::text
