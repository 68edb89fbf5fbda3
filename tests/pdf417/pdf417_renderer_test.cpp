// SPDX-License-Identifier: Apache-2.0
#include "pdf417/pdf417_renderer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "core/units.h"

namespace qm {
namespace {

// A record with the start values and its own data buffer.
class Record {
 public:
  // The defaults are reset before the copy, so a record starts from the start values whatever an
  // earlier test left in the global settings. Data and length are cleared together, as
  // StoreSymbolText is handed both.
  explicit Record(std::u16string_view text) {
    SetDefaultSettings();
    settings = pdf417Settings;
    settings.data.clear();
    settings.dataLength = 0;
    StoreSymbolText(settings.data, settings.dataLength, text);
  }
  // Frees the text through the same pair of fields that the constructor filled. Copying is deleted
  // below, so two records cannot release one buffer.
  ~Record() { ReleaseSymbolText(settings.data, settings.dataLength); }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  // Public, so that a test can change single fields between two draws of the same text.
  Pdf417Settings settings;
};

// Keeps the surface alive as long as the target that points to it.
struct Drawing {
  int result = 0;
  RecordingSurface surface{300};
  RenderTarget target;
};

// Draws into a fresh surface and hands back everything the call left behind. The Drawing lives on
// the heap because target.graphics holds the address of its surface, which must not move when the
// result is returned.
std::unique_ptr<Drawing> Draw(const Pdf417Settings& settings, int dpi = 300, int originX = 0,
                              int originY = 0) {
  auto d = std::make_unique<Drawing>();
  d->target.graphics = &d->surface;
  d->target.originX = originX;
  d->target.originY = originY;
  // Marker extents that a refused draw must leave as they are; the refusal tests look for 123 and
  // 456.
  d->target.width = 123;
  d->target.height = 456;
  d->target.dpi = dpi;
  // This global keeps its value after the call, and the tests convert module widths with it
  // afterwards.
  renderDpi = dpi;
  d->result = RenderPdf417(d->target, settings);
  return d;
}

// The module widths of each drawn row, read back from the bars: bar widths
// and the gaps between them in whole modules, rows keyed by their top edge.
std::map<float, std::string> RowsAsDigits(const RecordingSurface& surface, float originX,
                                          float mw) {
  // Rows are keyed by the exact float, so the bars of one row must share the same y to be gathered
  // into one string.
  std::map<float, std::string> rows;
  std::map<float, float> ends;
  // Only bars are recorded, so a gap is the distance from the previous bar's right edge to this
  // bar's left edge. This needs the bars of a row in order from left to right. With 5.9055 pixels
  // a module, a bar from 7 to 54.24 gives 8, and the next one starting at 60.15 adds a gap of 1.
  for (const auto& f : surface.fills) {
    std::string& row = rows[f.y];
    auto end = ends.find(f.y);
    const float left = end == ends.end() ? originX : end->second;
    if (end != ends.end()) row += std::to_string(std::lround((f.x - left) / mw));
    row += std::to_string(std::lround(f.width / mw));
    ends[f.y] = f.x + f.width;
  }
  return rows;
}

TEST(RenderPdf417, TextPdf417Figures) {
  Record record(u"PDF417");
  struct Case {
    int32_t moduleWidth, width, height;
  };
  // The drawing starts at (7, 11) rather than at zero, so that an ignored origin shows up in the
  // positions checked below.
  for (const Case& c : {Case{50, 820, 87}, Case{30, 491, 52}}) {
    record.settings.moduleWidth = c.moduleWidth;
    auto d = Draw(record.settings, 300, 7, 11);
    ASSERT_EQ(d->result, 1);
    EXPECT_EQ(d->target.width, c.width) << c.moduleWidth;
    EXPECT_EQ(d->target.height, c.height) << c.moduleWidth;
    EXPECT_TRUE(d->surface.texts.empty());
  }

  record.settings.moduleWidth = 50;
  auto d = Draw(record.settings, 300, 7, 11);
  // Module widths count hundredths of a millimetre: 0.5 / 25.4 x 300 = 5.9055 pixels.
  const float mw = MmToPixels(50, renderDpi);
  EXPECT_EQ(mw, 5.9055119f);
  const auto rows = RowsAsDigits(d->surface, 7.0f, mw);
  ASSERT_EQ(rows.size(), 4u);
  // Rows follow each other without a gap, 3 module widths high.
  int r = 0;
  // The map runs from the smallest y upwards, so r counts rows from the top: 11, 28.72, 46.43 and
  // 64.15.
  for (const auto& [top, digits] : rows) {
    EXPECT_FLOAT_EQ(top, static_cast<float>(11 + 3.0 * mw * r)) << r;
    // Eight widths each for the start pattern, the two row indicators and the four data columns,
    // and nine for the stop pattern: 7 x 8 + 9 = 65.
    EXPECT_EQ(digits.size(), 8u * 4 + 33) << r;
    ++r;
  }
  EXPECT_EQ(rows.begin()->second,
            "81111113"
            "41111144"
            "21111425"
            "14232212"
            "31312223"
            "51211142"
            "31111235"
            "711311121");
  for (const auto& f : d->surface.fills) EXPECT_FLOAT_EQ(f.height, 3 * mw);
}

TEST(RenderPdf417, HumanReadableTextBelowTheSymbol) {
  // In the shown text the doubled tilde becomes one and ~029 becomes a line break.
  Record record(u"a~~b~029c PDF");
  record.settings.showText = 1;
  record.settings.textAlignment = 1;
  SetFontFace(record.settings.fontFace, u"DejaVu Serif");
  record.settings.fontSize = 12;
  auto d = Draw(record.settings, 300, 7, 11);
  ASSERT_EQ(d->result, 1);
  ASSERT_EQ(d->surface.texts.size(), 1u);
  const auto& text = d->surface.texts[0];
  EXPECT_EQ(text.text, u"a~b\nc PDF");
  EXPECT_EQ(text.font.family, u"DejaVu Serif");
  EXPECT_EQ(text.font.emPoints, PointsToEm(12, renderDpi));
  EXPECT_EQ(text.align, StringAlignment::kCenter);
  EXPECT_FALSE(text.atPoint);

  // The same record without its text gives the size of the bars alone, from which the expected
  // text box is built. The reference text points into d, so d has to outlive this second drawing.
  record.settings.showText = 0;
  auto bars = Draw(record.settings, 300, 7, 11);
  const int32_t w = bars->target.width;
  const int32_t h = bars->target.height;
  EXPECT_EQ(text.layout.x, 7.0f);
  EXPECT_EQ(text.layout.y, static_cast<float>(11 + h));
  EXPECT_EQ(text.layout.width, static_cast<float>(w));
  EXPECT_EQ(text.layout.height, 1000.0f);
  EXPECT_EQ(d->target.width, w);
  // Measured with the font, box width and alignment of the drawn text. Only the measured height,
  // cut to whole pixels, is added to the extent, not the 1000 of the layout box.
  const SizeF box =
      d->surface.MeasureString(text.text, text.font, {0, 0, float(w), 1000}, text.align);
  EXPECT_EQ(d->target.height, h + static_cast<int32_t>(box.height));
}

TEST(RenderPdf417, LongDisplayTextShowsItsFirst253Characters) {
  std::u16string typed(300, u'x');
  // Index 252 is the 253rd character, the last one shown, so a cut one place too early would lose
  // the Y.
  typed[252] = u'Y';
  Record record(typed);
  record.settings.showText = 1;
  auto d = Draw(record.settings);
  ASSERT_EQ(d->surface.texts.size(), 1u);
  EXPECT_EQ(d->surface.texts[0].text, typed.substr(0, 253));
}

TEST(RenderPdf417, NothingDrawnKeepsThePreviousExtent) {
  // At two capitals a codeword, 1843 round up to 922; with the mode codeword and the length
  // descriptor that makes 924 slots, one above the limit of 923.
  const std::u16string over(1843, u'A');  // 922 data codewords and one more
  Record empty(u"");
  Record tooLong(over);
  Record huge(std::u16string(200000, u'7'));
  // 68 rows of 14 columns for 1100 bytes pad the length descriptor to 948:
  // no codeword has that pattern. (Automatic rows start there and move on
  // to a count that fits.)
  Record padded(std::u16string(1100, u'\u00e9'));
  // The 1100 bytes take 183 x 5 + 2 = 917 codewords, 919 slots with the mode codeword and the
  // descriptor. Level 1 adds 4, and 923 codewords in 68 rows need 14 columns. The grid of 952 less
  // those 4 gives the 948.
  padded.settings.rows = 68;
  for (const Pdf417Settings* s :
       {&empty.settings, &tooLong.settings, &huge.settings, &padded.settings}) {
    auto d = Draw(*s);
    EXPECT_EQ(d->result, 0) << s->dataLength;
    EXPECT_EQ(d->target.width, 123);
    EXPECT_EQ(d->target.height, 456);
    EXPECT_TRUE(d->surface.fills.empty());
  }
  auto refused = Draw(padded.settings);
  EXPECT_NE(refused->target.refusal.detail.find("with 68 rows"), std::string::npos)
      << refused->target.refusal.detail;
  // 31 rows of 30 columns hold 930 codewords, so the descriptor is 930 - 4 = 926, within the last
  // codeword value of 928.
  padded.settings.rows = 31;
  EXPECT_EQ(Draw(padded.settings)->result, 1);
  padded.settings.rows = -1;
  EXPECT_EQ(Draw(padded.settings)->result, 1);
}

TEST(RenderPdf417, ATargetWithoutASurfaceIsRefused) {
  Record record(u"PDF417");
  RenderTarget target;
  target.dpi = 300;
  // A width no drawing would produce, so finding it again shows that the refusal left the extent
  // alone.
  target.width = -7;
  EXPECT_EQ(RenderPdf417(target, record.settings), 0);
  EXPECT_EQ(target.refusal.detail, "there is no surface to draw on");
  EXPECT_EQ(target.width, -7);
}

TEST(RenderPdf417, FullSymbolIsDrawnAtLevelZero) {
  Record record(std::u16string(1842, u'A'));
  // The text fills 923 slots, which leaves 2 of the 925 codewords for error correction. Level 8 is
  // therefore lowered all the way to 0.
  record.settings.eccLevel = 8;
  record.settings.moduleWidth = 30;
  auto d = Draw(record.settings);
  ASSERT_EQ(d->result, 1);
  // 31 rows of 30 columns.
  EXPECT_EQ(d->target.width, 2058);
  EXPECT_EQ(d->target.height, 339);
  const float mw = MmToPixels(30, renderDpi);
  // The first eight digits of a row are the start pattern, so the left indicator is read from
  // digits 8 to 15.
  const auto rows = RowsAsDigits(d->surface, 0, mw);
  ASSERT_EQ(rows.size(), 31u);
  // Row 1's left indicator holds 3 x level + (rows - 1) mod 3 = 3 x 0 + 0,
  // as cluster 3's pattern of codeword 0.
  EXPECT_EQ(std::next(rows.begin())->second.substr(8, 8), "51111125");
}

// Values the page never checks: each either means what a valid value means
// or draws nothing, and none of them reads or writes out of range.
TEST(RenderPdf417, OutOfRangeSettings) {
  Record record(u"Settings 0123456789012345 \u00e9");
  const Pdf417Settings base = record.settings;
  // Two settings count as equal when they draw the same number of bars and report the same extent.
  auto fills = [](const Pdf417Settings& s) { return Draw(s)->surface.fills.size(); };
  auto extent = [](const Pdf417Settings& s) {
    auto d = Draw(s);
    return std::pair{d->target.width, d->target.height};
  };
  struct Case {
    const char* name;
    std::function<void(Pdf417Settings&)> change;
    std::function<void(Pdf417Settings&)> sameAs;  // null: nothing is drawn
  };
  const Case cases[] = {
      {"level below -1", [](auto& s) { s.eccLevel = -7; }, [](auto& s) { s.eccLevel = -1; }},
      {"level INT_MIN", [](auto& s) { s.eccLevel = INT_MIN; }, [](auto& s) { s.eccLevel = -1; }},
      {"level 9", [](auto& s) { s.eccLevel = 9; }, [](auto& s) { s.eccLevel = 8; }},
      {"level 30", [](auto& s) { s.eccLevel = 30; }, [](auto& s) { s.eccLevel = 8; }},
      {"level INT_MAX", [](auto& s) { s.eccLevel = INT_MAX; }, [](auto& s) { s.eccLevel = 8; }},
      {"rows 2", [](auto& s) { s.rows = 2; }, [](auto& s) { s.rows = 3; }},
      {"rows 95", [](auto& s) { s.rows = 95; }, [](auto& s) { s.rows = 90; }},
      {"rows INT_MIN", [](auto& s) { s.rows = INT_MIN; }, [](auto& s) { s.rows = 3; }},
      {"automatic ratio", [](auto& s) { s.rowRatio = -1; }, [](auto& s) { s.rowRatio = 3; }},
      {"automatic module", [](auto& s) { s.moduleWidth = -1; },
       [](auto& s) { s.moduleWidth = 30; }},
      {"ratio 0", [](auto& s) { s.rowRatio = 0; }, nullptr},
      {"ratio -2", [](auto& s) { s.rowRatio = -2; }, nullptr},
      {"module 0", [](auto& s) { s.moduleWidth = 0; }, nullptr},
      {"module -5", [](auto& s) { s.moduleWidth = -5; }, nullptr},
      {"ratio INT_MAX", [](auto& s) { s.rowRatio = INT_MAX; }, nullptr},
      {"module INT_MAX", [](auto& s) { s.moduleWidth = INT_MAX; }, nullptr},
  };
  for (const Case& c : cases) {
    // Both settings start from the untouched base, so no case carries over into the next.
    Pdf417Settings changed = base;
    c.change(changed);
    if (!c.sameAs) {
      auto d = Draw(changed);
      EXPECT_EQ(d->result, 0) << c.name;
      EXPECT_TRUE(d->surface.fills.empty()) << c.name;
      EXPECT_EQ(d->target.width, 123) << c.name;
      continue;
    }
    Pdf417Settings reference = base;
    c.sameAs(reference);
    // Checked first because two refused draws would also agree, with no bars and the marker
    // extent.
    EXPECT_EQ(Draw(changed)->result, 1) << c.name;
    EXPECT_EQ(fills(changed), fills(reference)) << c.name;
    // A different ratio or module width can leave the number of bars unchanged, so those cases
    // depend on the extent.
    EXPECT_EQ(extent(changed), extent(reference)) << c.name;
  }
}

}  // namespace
}  // namespace qm
