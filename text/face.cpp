// SPDX-License-Identifier: Apache-2.0
#include "text/face.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "text/face_cache.h"

#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace qm::text {

namespace {

// Turns a font family into a shared face through fontconfig and serves glyph metrics and grey
// bitmaps from it. ResolveFace asks its own map, then the answers kept on disk, then fontconfig;
// FallbackFaces asks fontconfig for a whole list. Both run under cacheMutex and get their faces
// from FaceFor, which keeps one Face for each file and index. A Face has a single current size and
// a single glyph slot, so its measuring methods lock, set the size, load, and copy results out
// before unlocking. Lengths are 26.6, 64 units to a pixel.
int32_t Floor26(int32_t v) { return v & ~63; }
int32_t Ceil26(int32_t v) { return (v + 63) & ~63; }
// Halves go up: 32 gives 64, 31 gives 0 and -32 gives 0.
int32_t Round26(int32_t v) { return (v + 32) & ~63; }

// Packs the glyph from bit 33 up, the em in bits 1 to 32 and `extra` in bit 0: glyph 5 at em 768
// with extra 1 is (5 << 33) | 1537. The em passes through uint32_t so that a negative one cannot
// spread its sign over the glyph's bits.
uint64_t Key(uint32_t glyph, int32_t em26, int extra) {
  return (uint64_t{glyph} << 33) | (static_cast<uint64_t>(static_cast<uint32_t>(em26)) << 1) |
         static_cast<uint64_t>(extra & 1);
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate counts as half of a pair only when a low one follows: D83D DE00 gives
    // 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as F0 9F 98 80.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no UTF-8 form, so it becomes the replacement
      // character.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 63));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 63));
      out += static_cast<char>(0x80 | (c & 63));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 63));
      out += static_cast<char>(0x80 | ((c >> 6) & 63));
      out += static_cast<char>(0x80 | (c & 63));
    }
  }
  return out;
}

// fontconfig's best face for the family, with the sans-serif family behind
// it as Qt asks for it (QFont::SansSerif), and the rendering settings the
// match carries.
std::optional<FaceAnswer> Match(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before FcFontMatch: the first applies the configuration's rules,
  // the second fills in what is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  FcChar8* file = nullptr;
  FcChar8* name = nullptr;
  FcBool hinting = FcTrue;
  std::optional<FaceAnswer> found;
  // The strings fontconfig returns here belong to `match`, so they are copied into the answer
  // before the pattern is destroyed. A match without a file gives no answer.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FaceAnswer m;
    m.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &m.index);
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
      m.family = reinterpret_cast<const char*>(name);
    }
    if (FcPatternGetInteger(match, FC_HINT_STYLE, 0, &m.hintStyle) != FcResultMatch) {
      m.hintStyle = FC_HINT_FULL;
    }
    // Hinting switched off overrides whatever style was found or assumed above, so this test has
    // to come last.
    if (FcPatternGetBool(match, FC_HINTING, 0, &hinting) == FcResultMatch && !hinting) {
      m.hintStyle = FC_HINT_NONE;
    }
    found = std::move(m);
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

// Does not throw when FreeType fails: the pointers not yet set stay null, Valid() is then false,
// and the destructor frees what was opened.
Face::Face(std::string file, int index, std::string family, int hintStyle)
    : file_(std::move(file)), family_(std::move(family)), hintStyle_(hintStyle) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return;
  }
  if (FT_New_Face(library_, file_.c_str(), index, &face_) != 0) {
    face_ = nullptr;
    return;
  }
  // A face that is not scalable can report 0 units; layout divides by this value, so it must stay
  // above zero.
  unitsPerEm_ = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
  if (const auto* hhea =
          static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA))) {
    minRightBearing_ = hhea->min_Right_Side_Bearing;
  }
  // The HarfBuzz face takes its own reference to the blob, so ours is dropped at once.
  hb_blob_t* blob = hb_blob_create_from_file(file_.c_str());
  hb_ = hb_face_create(blob, static_cast<unsigned>(index));
  hb_blob_destroy(blob);
  // HbFace() hands this out without the lock, so it must not change once the face is shared.
  hb_face_make_immutable(hb_);
}

Face::~Face() {
  if (hb_ != nullptr) hb_face_destroy(hb_);
  // The face goes before its library, because FT_Done_FreeType also destroys any face still open
  // in it.
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

// Skips FreeType when the size is already current. With both resolutions 0 FreeType assumes 72
// dpi, where a point is a pixel, so em26 = 768 means 12 pixels. A failure resets size_ to -1,
// which makes the next call try again.
bool Face::SetSize(int32_t em26) const {
  if (em26 == size_) return true;
  if (FT_Set_Char_Size(face_, em26, em26, 0, 0) != 0) {
    size_ = -1;
    return false;
  }
  size_ = em26;
  return true;
}

FT_Int32 Face::LoadFlags(Hinting hinting, bool forOutline) const {
  // Qt's FreeType engine: global advance widths ignored; no hinting for the
  // outlines and the unhinted layout; otherwise the light or normal target
  // fontconfig's hint style asks for.
  FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
  // Without this flag FreeType may load an embedded bitmap, which has no outline to hand over.
  if (forOutline) flags |= FT_LOAD_NO_BITMAP;
  if (hinting == Hinting::kVector || hintStyle_ == 0 || forOutline) {
    flags |= FT_LOAD_NO_HINTING;
  } else {
    // Style 1 (slight) takes the light target; 2 and 3 both take the normal one.
    flags |= hintStyle_ == 1 ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL;
  }
  return flags;
}

void Face::VerticalMetrics(int32_t em26, Hinting, int32_t& ascent, int32_t& descent) const {
  std::lock_guard<std::mutex> lock(mutex_);
  ascent = descent = 0;
  if (!SetSize(em26)) return;
  // The face's ascender and descender scaled, not rounded to whole pixels
  // as FreeType's size metrics are: Qt takes them so.
  ascent = static_cast<int32_t>(FT_MulFix(face_->ascender, face_->size->metrics.y_scale));
  // The descender is negative below the baseline and is negated to give a positive descent. With
  // 2048 units at 16 pixels the scale is one half, so a descender of -400 gives 200, or 3.125
  // pixels.
  descent = static_cast<int32_t>(FT_MulFix(-face_->descender, face_->size->metrics.y_scale));
}

uint32_t Face::GlyphFor(char32_t c) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The character map does not depend on the size, so none is set here.
  return FT_Get_Char_Index(face_, c);
}

int32_t Face::Advance(uint32_t glyph, int32_t em26) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The advance is loaded unhinted whatever the caller draws with, so the key needs no hinting
  // bit.
  const uint64_t key = Key(glyph, em26, 0);
  if (auto found = advances_.find(key); found != advances_.end()) return found->second;
  FT_Fixed advance = 0;
  int32_t value = 0;
  // The linear advance in 16.16 pixels cut to 26.6, as Qt takes it.
  if (SetSize(em26) && FT_Get_Advance(face_, glyph, FT_LOAD_NO_HINTING, &advance) == 0) {
    // Dropping 10 of the 16 fraction bits leaves 6, rounding down: 7.3 pixels is 478412 in 16.16
    // and becomes 467.
    value = static_cast<int32_t>(advance >> 10);
  }
  // A failed lookup is kept as 0 too, so a bad glyph is not tried again at this size.
  advances_.emplace(key, value);
  return value;
}

// Widens the glyph to whole pixels and keeps the box, an all-zero one when loading fails. A
// bearing of 70 and a width of 500 put the edges at 64 and 576, so x is 64 and width 512; an
// advance of 600 rounds to 576.
PixelBox Face::Box(uint32_t glyph, int32_t em26, Hinting hinting) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const uint64_t key = Key(glyph, em26, hinting == Hinting::kVector ? 1 : 0);
  if (auto found = boxes_.find(key); found != boxes_.end()) return found->second;
  PixelBox box;
  if (SetSize(em26) && FT_Load_Glyph(face_, glyph, LoadFlags(hinting, false)) == 0) {
    const FT_Glyph_Metrics& m = face_->glyph->metrics;
    const int32_t left = Floor26(static_cast<int32_t>(m.horiBearingX));
    const int32_t right = Ceil26(static_cast<int32_t>(m.horiBearingX + m.width));
    box.x = left;
    box.width = right - left;
    box.advance = Round26(static_cast<int32_t>(face_->glyph->advance.x));
  }
  boxes_.emplace(key, box);
  return box;
}

std::shared_ptr<const GlyphCoverage> Face::Rendered(uint32_t glyph, int32_t em26, Hinting hinting,
                                                    int fraction) const {
  // Enough for every glyph of a few text sizes at every fraction; a face
  // asked for more (sizes without end) starts afresh rather than grow.
  constexpr size_t kMaxRendered = 8192;
  std::lock_guard<std::mutex> lock(mutex_);
  // The fraction, 0 to 63, sits from bit 56 up. It stays clear of the glyph's bits as long as
  // glyph ids are below 2^23.
  const uint64_t key = Key(glyph, em26, hinting == Hinting::kVector ? 1 : 0) ^
                       (static_cast<uint64_t>(fraction & 127) << 56);
  if (auto found = rendered_.find(key); found != rendered_.end()) return found->second;
  std::shared_ptr<GlyphCoverage> made;
  // Only an outline can be shifted by part of a pixel; glyphs of other formats give null.
  if (SetSize(em26) && FT_Load_Glyph(face_, glyph, LoadFlags(hinting, false)) == 0 &&
      face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_GlyphSlot slot = face_->glyph;
    // The shift comes after hinting and before rasterising, so the pen's fraction shows in the
    // coverage: 16 moves the outline a quarter of a pixel right.
    FT_Outline_Translate(&slot->outline, fraction, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
        slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      made = std::make_shared<GlyphCoverage>();
      made->width = static_cast<int32_t>(slot->bitmap.width);
      made->rows = static_cast<int32_t>(slot->bitmap.rows);
      made->left = slot->bitmap_left;
      made->top = slot->bitmap_top;
      made->cover.resize(static_cast<size_t>(made->width) * static_cast<size_t>(made->rows));
      for (int32_t y = 0; y < made->rows; ++y) {
        // FreeType's rows are `pitch` bytes apart, which may be more than the width; the copy
        // packs them without padding.
        const uint8_t* from = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
        std::copy(from, from + made->width,
                  made->cover.begin() + static_cast<ptrdiff_t>(y) * made->width);
      }
    }
  }
  // Clearing drops just the map's references: coverage a caller still holds stays alive. Nulls are
  // stored as well, so a glyph that cannot be rendered is not retried until then.
  if (rendered_.size() >= kMaxRendered) rendered_.clear();
  rendered_.emplace(key, made);
  return made;
}

namespace {

// Guards the maps in FaceFor, ResolveFace and FallbackFaces, and the disk cache's state, which has
// no lock of its own. It is not recursive, so FaceFor must not take it.
std::mutex cacheMutex;

// The face for a fontconfig match, one for each file; with the lock held.
std::shared_ptr<const Face> FaceFor(const std::optional<FaceAnswer>& m) {
  static std::map<std::pair<std::string, int>, std::shared_ptr<const Face>> byFile;
  if (!m) return nullptr;
  // The entry goes in as null and is filled only by a valid face, so a file that fails to open is
  // not opened again. When several families share a file, the first one's name and hint style stay
  // with the face.
  auto [it, added] = byFile.emplace(std::make_pair(m->file, m->index), nullptr);
  if (added) {
    auto made = std::make_shared<Face>(m->file, m->index, m->family, m->hintStyle);
    if (made->Valid()) it->second = std::move(made);
  }
  return it->second;
}

bool Ready() {
  // Runs FcInit at the first call and keeps its result; a family answered from disk does not get
  // here.
  static const bool ready = FcInit() == FcTrue;
  return ready;
}

// Qt's fallbacksForFamily: the family (strong), the user's language, the
// style hint's generic family (weak), sorted by fontconfig; each family
// once, the one asked for left out.
std::vector<std::string> FallbackFamilies(const std::string& family) {
  std::vector<std::string> names;
  FcPattern* pattern = FcPatternCreate();
  FcValue value;
  value.type = FcTypeString;
  value.u.s = reinterpret_cast<const FcChar8*>(family.c_str());
  FcPatternAdd(pattern, FC_FAMILY, value, FcTrue);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  if (!family.empty()) {
    // An empty pattern given the defaults shows which language fontconfig would choose. The string
    // belongs to `dummy`, so it is added to the request before `dummy` is destroyed.
    FcPattern* dummy = FcPatternCreate();
    FcDefaultSubstitute(dummy);
    FcChar8* lang = nullptr;
    if (FcPatternGetString(dummy, FC_LANG, 0, &lang) == FcResultMatch) {
      FcPatternAddString(pattern, FC_LANG, lang);
    }
    FcPatternDestroy(dummy);
  }
  value.u.s = reinterpret_cast<const FcChar8*>("sans-serif");
  // Weak binding lets the named family outrank sans-serif when fontconfig sorts.
  FcPatternAddWeak(pattern, FC_FAMILY, value, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  if (set == nullptr) return names;
  auto folded = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
  };
  // Starting with the family asked for is what leaves it out. Names are compared with ASCII case
  // folded, so "Arial" and "ARIAL" count as one.
  std::vector<std::string> seen{folded(family)};
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch) continue;
    const std::string n = reinterpret_cast<const char*>(name);
    if (std::find(seen.begin(), seen.end(), folded(n)) != seen.end()) continue;
    seen.push_back(folded(n));
    names.push_back(n);
  }
  FcFontSetDestroy(set);
  return names;
}

}  // namespace

std::shared_ptr<const Face> ResolveFace(std::u16string_view family) {
  static std::map<std::u16string, std::shared_ptr<const Face>, std::less<>> cache;
  std::lock_guard<std::mutex> lock(cacheMutex);
  if (auto found = cache.find(family); found != cache.end()) return found->second;
  // A family answered in an earlier run, nothing having changed since,
  // needs no fontconfig at all (text/face_cache.h).
  const std::string asked = Utf8(family);
  std::optional<FaceAnswer> m = CachedFace(asked);
  if (!m && Ready()) {
    m = Match(asked);
    if (m) RememberFace(asked, *m);
  }
  // Families that resolve to one file (Arial and Liberation Sans) share
  // its face.
  std::shared_ptr<const Face> face = FaceFor(m);
  // A null face is kept as well, so an unresolved family is looked up once per run.
  cache.emplace(std::u16string(family), face);
  return face;
}

const std::vector<std::shared_ptr<const Face>>& FallbackFaces(std::u16string_view family) {
  static std::map<std::u16string, std::vector<std::shared_ptr<const Face>>, std::less<>> cache;
  std::lock_guard<std::mutex> lock(cacheMutex);
  if (auto found = cache.find(family); found != cache.end()) return found->second;
  std::vector<std::shared_ptr<const Face>> faces;
  if (Ready()) {
    for (const std::string& name : FallbackFamilies(Utf8(family))) {
      std::shared_ptr<const Face> face = FaceFor(Match(name));
      // Different names can match the same file, and FaceFor then returns the same pointer, so
      // comparing pointers is enough to drop repeats.
      if (face && std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
    }
  }
  // The returned reference outlives the lock: map nodes do not move and no entry is erased or
  // changed.
  return cache.emplace(std::u16string(family), std::move(faces)).first->second;
}

const std::string& FamilyName(const Face& face) { return face.Family(); }

}  // namespace qm::text
