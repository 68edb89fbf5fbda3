// SPDX-License-Identifier: Apache-2.0
// A resolved face and its FreeType state, shared by every thread: each
// call that touches the FT_Face holds the face's lock, and what a layout
// asks again and again (advances, bounding boxes) is kept per size.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/text.h"

namespace qm::text {

// A glyph's integer-pixel box as Qt's FreeType engine reports it: the
// left edge floored, the right edge ceiled, the advance rounded.
struct PixelBox {
  int32_t x = 0;        // 26.6
  int32_t width = 0;    // 26.6
  int32_t advance = 0;  // 26.6
};

// A glyph rendered anti-aliased: its coverage, 0 to 255, `width` bytes a
// row, and where its top left stands from the pen (y up, as FreeType's
// bitmap_left and bitmap_top).
struct GlyphCoverage {
  int32_t width = 0;
  int32_t rows = 0;
  int32_t left = 0;
  int32_t top = 0;
  std::vector<uint8_t> cover;
};

class Face {
 public:
  Face(std::string file, int index, std::string family, int hintStyle);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  bool Valid() const { return face_ != nullptr && hb_ != nullptr; }
  const std::string& Family() const { return family_; }
  hb_face_t* HbFace() const { return hb_; }
  int UnitsPerEm() const { return unitsPerEm_; }
  // The hhea table's smallest right side bearing, in font units.
  int MinRightBearingUnits() const { return minRightBearing_; }

  // The face's glyph for a character, 0 when it has none.
  uint32_t GlyphFor(char32_t c) const;

  // Ascent and descent in 26.6 pixels at a 26.6 em.
  void VerticalMetrics(int32_t em26, Hinting hinting, int32_t& ascent, int32_t& descent) const;
  // The design advance in 26.6 pixels, as Qt takes it when it positions
  // glyphs at fractions of a pixel.
  int32_t Advance(uint32_t glyph, int32_t em26) const;
  PixelBox Box(uint32_t glyph, int32_t em26, Hinting hinting) const;

  // Runs `draw` with the face set to the em and the glyph loaded for
  // rendering; false when the glyph cannot be loaded.
  template <typename F>
  bool WithGlyph(uint32_t glyph, int32_t em26, Hinting hinting, bool forOutline, F&& draw) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!SetSize(em26)) return false;
    if (FT_Load_Glyph(face_, glyph, LoadFlags(hinting, forOutline)) != 0) return false;
    draw(face_->glyph);
    return true;
  }
  // The glyph rendered at the em with the pen `fraction` 64ths of a pixel
  // right of a whole pixel; null when it cannot be. Kept: the labels of a
  // batch draw the same few digits at the same few positions again and
  // again.
  std::shared_ptr<const GlyphCoverage> Rendered(uint32_t glyph, int32_t em26, Hinting hinting,
                                                int fraction) const;

  template <typename F>
  bool WithUnscaledGlyph(uint32_t glyph, F&& use) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
        0) {
      return false;
    }
    use(face_->glyph);
    return true;
  }

 private:
  bool SetSize(int32_t em26) const;  // with the lock held
  FT_Int32 LoadFlags(Hinting hinting, bool forOutline) const;

  std::string file_;
  std::string family_;
  int hintStyle_ = 1;  // fontconfig's: 0 none, 1 slight, 2 medium, 3 full
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  hb_face_t* hb_ = nullptr;
  int unitsPerEm_ = 2048;
  int minRightBearing_ = 0;

  mutable std::mutex mutex_;
  mutable int32_t size_ = -1;
  mutable std::unordered_map<uint64_t, int32_t> advances_;
  mutable std::unordered_map<uint64_t, PixelBox> boxes_;
  mutable std::unordered_map<uint64_t, std::shared_ptr<const GlyphCoverage>> rendered_;
};

// The faces Qt falls back to, in its order, for characters the family's own
// face lacks: fontconfig's sorted list for the family with sans-serif
// behind it, one face a family. Cached.
const std::vector<std::shared_ptr<const Face>>& FallbackFaces(std::u16string_view family);

}  // namespace qm::text
