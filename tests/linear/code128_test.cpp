// SPDX-License-Identifier: Apache-2.0
#include "linear/code128.h"

#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "gs1/gs1.h"
#include "linear/code128_tables.h"
#include "linear/linear_frame.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm {
namespace {

void Select(int16_t codeType, std::u16string_view data) {
  SetDefaultSettings();
  linearSettings.codeType = codeType;
  StoreLinearText(linearSettings, data, u"");
}

// Reads the recorded bars back into symbol values, start and check included,
// by measuring every bar and gap in modules. Fails the test on a bar pattern
// that is no symbol character or a missing stop.
std::vector<int> ReadValues(const RecordingSurface& surface, float module) {
  std::vector<int> widths;
  const auto& fills = surface.fills;
  for (size_t i = 0; i < fills.size(); ++i) {
    widths.push_back(static_cast<int>(std::lround(fills[i].width / module)));
    if (i + 1 < fills.size()) {
      float gap = fills[i + 1].x - (fills[i].x + fills[i].width);
      widths.push_back(static_cast<int>(std::lround(gap / module)));
    }
  }
  std::vector<int> values;
  size_t at = 0;
  for (; at + 7 < widths.size(); at += 6) {
    int found = -1;
    for (int v = 0; v < 106 && found < 0; ++v) {
      bool same = true;
      for (int e = 0; e < 6; ++e) same = same && widths[at + e] == kCode128Patterns[v][e];
      if (same) found = v;
    }
    EXPECT_GE(found, 0) << "no symbol character at element " << at;
    values.push_back(found);
  }
  std::vector<int> stop(widths.begin() + static_cast<long>(at), widths.end());
  EXPECT_EQ(stop, (std::vector<int>{2, 3, 3, 1, 1, 1, 2}));
  return values;
}

std::vector<int> Values(const Code128Symbol& symbol) {
  std::vector<int> out;
  for (unsigned char held : symbol.values) out.push_back(Code128Value(held));
  return out;
}

// The figures of the symbology: values drawn (start to check), and the text
// the frame draws with the check character shown.
TEST(Code128, DrawsTheKnownSymbols) {
  struct Case {
    int16_t type;
    std::u16string data;
    std::vector<int> values;  // start, data and switches, without the check
    int check;
    std::string text;
  };
  std::vector<int> sixtyZ{104};
  sixtyZ.insert(sixtyZ.end(), 60, 90);
  const Case cases[] = {
      {kCode128, u"ABC", {104, 33, 34, 35}, 1, "ABC!"},
      {kCode128, u"12345678", {105, 12, 34, 56, 78}, 47, "12345678O"},
      {kCode128, u"1234", {104, 99, 12, 34}, 20, "12344"},
      {kCode128, u"A1234B", {104, 33, 99, 12, 34, 100, 34}, 78, "A1234Bn"},
      // GS1-128 shows no check character, whatever the display switch says.
      {kCode128EanUcc,
       u"0112345678901231",
       {105, 102, 1, 12, 34, 56, 78, 90, 12, 31},
       74,
       "0112345678901231"},
      {kCode128, std::u16string(60, u'z'), sixtyZ, 4, std::string(60, 'z') + "$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    Select(c.type, c.data);
    RecordingSurface surface(300);
    ASSERT_EQ(test::RecordActive(surface, 300), 1);
    std::vector<int> expected = c.values;
    expected.push_back(c.check);
    EXPECT_EQ(ReadValues(surface, MmToPixels(linearSettings.moduleWidth, renderDpi)), expected);
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].text, FromAnsi(c.text));
  }
}

// ABC at 300 dpi, 0.50 mm modules and 24.00 mm bars: five characters before
// the stop, bars ending at 401, four blank modules after them.
TEST(Code128, ReportsItsExtent) {
  Select(kCode128, u"ABC");
  linearSettings.showText = 0;
  RecordingSurface surface(300);
  ASSERT_EQ(test::RecordActive(surface, 300), 1);
  EXPECT_EQ(surface.fills.size(), 3u * 5u + 4u);
  const auto& last = surface.fills.back();
  EXPECT_EQ(static_cast<int>(last.x + last.width), 401);
  EXPECT_EQ(renderTarget.width, 424);
  EXPECT_EQ(renderTarget.height, 283);
  for (const auto& f : surface.fills) {
    EXPECT_EQ(f.y, 0.0f);
    EXPECT_FLOAT_EQ(f.height, MmToPixels(2400, renderDpi));
  }
  EXPECT_TRUE(surface.texts.empty());

  // With text the frame puts it directly under the bars, at the left edge.
  RecordingSurface withText(300);
  linearSettings.showText = 1;
  ASSERT_EQ(test::RecordActive(withText, 300), 1);
  ASSERT_EQ(withText.texts.size(), 1u);
  const auto& t = withText.texts[0];
  EXPECT_EQ(t.layout.x, 0.0f);
  EXPECT_EQ(t.layout.y, 283.0f);
  EXPECT_EQ(t.layout.width, 424.0f);
  EXPECT_FLOAT_EQ(t.font.emPoints, 41.666668f);
  EXPECT_EQ(renderTarget.width, 424);
  EXPECT_EQ(renderTarget.height, static_cast<int>(283.0f + withText.LineHeight(t.font)));
}

// The check character is always drawn (the symbology requires it, so
// "Checksum" off changes nothing) and shown with "Display Checksum"; check
// values 95 to 102 have no character to show.
TEST(Code128, CheckCharacterOptions) {
  struct Case {
    std::u16string data;
    int checksum;
    int showChecksum;
    int characters;  // drawn before the stop
    int width;
    std::string text;
  };
  const Case cases[] = {
      {u"ABC", 1, 1, 5, 424, "ABC!"}, {u"ABC", 1, 0, 5, 424, "ABC"}, {u"ABC", 0, 1, 5, 424, "ABC!"},
      {u"ABC", 0, 0, 5, 424, "ABC"},  {u"~", 1, 1, 3, 0, "~"},  // check 95
      {u"}", 1, 1, 3, 0, "}~"},  // check 94, the last one with a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Select(kCode128, c.data);
    linearSettings.checksum = c.checksum;
    linearSettings.showChecksum = c.showChecksum;
    RecordingSurface surface(300);
    ASSERT_EQ(test::RecordActive(surface, 300), 1);
    EXPECT_EQ(surface.fills.size(), 3u * static_cast<size_t>(c.characters) + 4u);
    if (c.width != 0) {
      EXPECT_EQ(renderTarget.width, c.width);
    }
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].text, FromAnsi(c.text));
  }
  Code128Symbol symbol;
  ASSERT_TRUE(BuildCode128("~", 1, false, symbol));
  EXPECT_EQ(Code128Value(symbol.check), 95);
}

// Escapes, code-set runs and switches, value by value.
TEST(Code128, EscapesAndCodeSets) {
  struct Case {
    std::string data;
    bool eanUcc;
    std::vector<int> values;
    std::string text;
  };
  const Case cases[] = {
      {"x~065y", false, {104, 88, 33, 89}, "xy"},
      {"~~", false, {104, 94}, "~"},
      {"a~~~~b", false, {104, 65, 94, 94, 66}, "a~~b"},
      {"ab~999cd", false, {104, 65, 66, 102, 67, 68}, "abcd"},
      {"ab~202", false, {104, 65, 66, 102}, "ab"},
      {"ab~12", false, {104, 65, 66, 94, 17, 18}, "ab~12"},
      {"~1a2", false, {104, 94, 17, 65, 18}, "~1a2"},
      {"~300", false, {104, 12}, ""},  // low eight bits: a comma
      {"~126", false, {104, 94}, ""},
      // FNC2 and FNC3 read the same in sets A and B; in set C a switch to
      // B comes first, as those values are digits there.
      {"~197ab", false, {104, 97, 65, 66}, "ab"},
      {"123456~196", false, {105, 12, 34, 56, 100, 96}, "123456"},
      {"123456~202", false, {105, 12, 34, 56, 102}, "123456"},
      {"~000~031", false, {104, 101, 64, 95}, ""},
      {"a\tb", false, {104, 65, 101, 73, 100, 66}, "a\tb"},
      {"~0011~002", false, {104, 101, 65, 17, 66}, "1"},  // digits stay in set A
      {"123456~001", false, {105, 12, 34, 56, 101, 65}, "123456"},
      {"12345", false, {105, 12, 34, 100, 21}, "12345"},
      {"123", false, {104, 17, 18, 19}, "123"},
      {"a12b", false, {104, 65, 17, 18, 66}, "a12b"},
      {"a1234567b", false, {104, 65, 99, 12, 34, 56, 100, 23, 66}, "a1234567b"},
      {"1234a", false, {104, 99, 12, 34, 100, 65}, "1234a"},
      {"12345678~0011", false, {105, 12, 34, 56, 78, 101, 65, 17}, "123456781"},
      {"ABC", true, {104, 102, 33, 34, 35}, "ABC"},
      {"", true, {104, 102}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Code128Symbol symbol;
    ASSERT_TRUE(BuildCode128(c.data.data(), static_cast<int>(c.data.size()), c.eanUcc, symbol));
    EXPECT_EQ(Values(symbol), c.values);
    EXPECT_EQ(symbol.text, c.text);
    int64_t sum = c.values[0];
    for (size_t i = 1; i < c.values.size(); ++i) sum += static_cast<int64_t>(i) * c.values[i];
    EXPECT_EQ(Code128Value(symbol.check), sum % 103);
  }
}

// Bytes above 127, DEL, and escapes that give codes with no place in the
// symbol draw nothing and leave the previous extent.
TEST(Code128, RejectsDataItCannotEncode) {
  const std::u16string rejected[] = {
      u"\u00C8",
      u"ab\u00FCc",
      u"\u007F",
      u"~127",
      u"~194",
      u"~206",
      u"~207",
      u"~250",
      u"~255",
      u"~462",
      u"a~128b",
      // Escapes whose code would change the meaning of the encoder's own
      // code sets: A~199B read as "A34", ~203AB as nothing.
      u"A~199B",
      u"~203AB",
      u"~205AB",
      u"A~204B",
      u"~195",
      u"~198a",
      u"a~200b",
      u"a~201b",
  };
  for (int16_t type : {kCode128, kCode128EanUcc}) {
    for (const auto& data : rejected) {
      SCOPED_TRACE(ToAnsi(data));
      Select(type, data);
      renderTarget.width = 7;
      renderTarget.height = 9;
      RecordingSurface surface(300);
      EXPECT_EQ(test::RecordActive(surface, 300), 0);
      EXPECT_TRUE(surface.fills.empty());
      EXPECT_TRUE(surface.texts.empty());
      EXPECT_EQ(renderTarget.width, 7);
      EXPECT_EQ(renderTarget.height, 9);
    }
  }
  // The codes on either side of the refused ranges are kept.
  for (const char* data : {"~126", "~196", "~197", "~202", "~000", "~"}) {
    Code128Symbol symbol;
    EXPECT_TRUE(BuildCode128(data, static_cast<int>(std::string(data).size()), false, symbol))
        << data;
  }
}

// ---- Round trips through the decoders ----

struct RoundTrip {
  std::u16string data;  // as typed
  std::string content;  // what a reader returns: escapes resolved, FNC1 as GS
};

// Seeded random data mixing digit runs of every length, printable runs,
// control characters and tildes through escapes, and FNC1 inside the data.
std::vector<RoundTrip> RandomData(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<RoundTrip> out;
  for (int n = 0; n < count; ++n) {
    RoundTrip r;
    const int pieces = 1 + static_cast<int>(random() % 6);
    for (int p = 0; p < pieces; ++p) {
      switch (random() % 5) {
        case 0: {  // digits
          int len = 1 + static_cast<int>(random() % 9);
          for (int i = 0; i < len; ++i) {
            char d = static_cast<char>('0' + random() % 10);
            r.data.push_back(static_cast<char16_t>(d));
            r.content.push_back(d);
          }
          break;
        }
        case 1:
        case 2: {  // printable characters, no tilde
          int len = 1 + static_cast<int>(random() % 6);
          for (int i = 0; i < len; ++i) {
            char c = static_cast<char>(32 + random() % 94);
            if (c == '~' || (c >= '0' && c <= '9')) c = 'Q';
            r.data.push_back(static_cast<char16_t>(c));
            r.content.push_back(c);
          }
          break;
        }
        case 3: {  // a control character or any code below 127 by escape
          int code = static_cast<int>(random() % 127);
          char buf[8];
          std::snprintf(buf, sizeof buf, "~%03d", code);
          for (const char* q = buf; *q; ++q) r.data.push_back(static_cast<char16_t>(*q));
          r.content.push_back(static_cast<char>(code));
          break;
        }
        default:  // a tilde, or FNC1 once something precedes it
          if (r.content.size() >= 2 && random() % 2 == 0) {
            r.data += u"~999";
            r.content.push_back('\x1D');
          } else {
            r.data += u"~~";
            r.content.push_back('~');
          }
          break;
      }
    }
    out.push_back(r);
  }
  return out;
}

std::vector<RoundTrip> FixedData() {
  return {
      {u"ABC", "ABC"},
      {u"12345678", "12345678"},
      {u"1234", "1234"},
      {u"A1234B", "A1234B"},
      {u"Quellmark 0123456789", "Quellmark 0123456789"},
      {std::u16string(60, u'z'), std::string(60, 'z')},
      {u"~001~002~003ABC~004",
       "\x01\x02\x03"
       "ABC\x04"},
      {u"lower~009case 12345 ~~ tilde", "lower\tcase 12345 ~ tilde"},
      {u"~12", "~12"},
      {u"~065~300", "A,"},
      {u"123~999456",
       "123\x1D"
       "456"},
      {u"~000x", std::string("\0x", 2)},
      {u"~031~030x~031", "\x1F\x1Ex\x1F"},
      {u"}", "}"},
      {u"~", "~"},
  };
}

struct Geometry {
  int moduleWidth;
  int dpi;
  float ratio;
};

// Module widths 0.25 to 0.66 mm at 96, 300 and 600 dpi, only where a
// module is at least two pixels wide. Code 128 has one element width, so
// the ratio must change nothing.
std::vector<Geometry> Geometries() {
  std::vector<Geometry> out;
  const int widths[] = {25, 33, 42, 50, 66};
  const int dpis[] = {96, 300, 600};
  const float ratios[] = {2.0f, 3.0f};
  int i = 0;
  for (int dpi : dpis) {
    for (int w : widths) {
      if (static_cast<double>(w) * dpi / 2540.0 < 2.0) continue;
      out.push_back({w, dpi, ratios[i++ % 2]});
    }
  }
  return out;
}

void ExpectZbarAgrees(const QImage& image, std::string content) {
  auto zbar = test::DecodeZbar(image);
  ASSERT_TRUE(zbar.has_value());
  EXPECT_EQ(zbar->symbologyIdentifier, "CODE-128");
  // ZBar leaves out an FNC1 that ends the data.
  if (!content.empty() && content.back() == '\x1D') content.pop_back();
  EXPECT_EQ(zbar->bytes, content);
}

TEST(Code128, RoundTripsThroughReaders) {
  std::vector<RoundTrip> data = FixedData();
  for (const RoundTrip& r : RandomData(40, 128)) data.push_back(r);
  const std::vector<Geometry> geometries = Geometries();
  size_t g = 0;
  for (const RoundTrip& r : data) {
    // Every datum at two geometries, so that all of them come round.
    for (int k = 0; k < 2; ++k, ++g) {
      const Geometry& geo = geometries[g % geometries.size()];
      SCOPED_TRACE(ToAnsi(r.data) + " at " + std::to_string(geo.moduleWidth) + "/" +
                   std::to_string(geo.dpi));
      Select(kCode128, r.data);
      linearSettings.moduleWidth = static_cast<int16_t>(geo.moduleWidth);
      linearSettings.moduleHeight = 800;
      linearSettings.ratio = geo.ratio;
      linearSettings.showText = k;
      QImage image = test::RenderActive(geo.dpi);
      ASSERT_FALSE(image.isNull());
      auto zxing = test::DecodeZxing(image, ZXing::BarcodeFormat::Code128);
      ASSERT_TRUE(zxing.has_value());
      EXPECT_EQ(zxing->bytes, r.content);
      ExpectZbarAgrees(image, r.content);
    }
  }
}

// EAN/UCC symbols carry FNC1 after the start, so readers take them as GS1
// data; further FNC1 escapes separate variable-length fields.
TEST(Code128, EanUccRoundTripsAsGs1) {
  // Element strings typed without brackets keep the GS1 rules, so every
  // case is valid GS1 data.
  std::vector<RoundTrip> data = {
      {u"0112345678901231", "0112345678901231"},
      {u"01095011015300031725063010ABC~99921XYZ",
       "01095011015300031725063010ABC\x1D"
       "21XYZ"},
      {u"00123456789012345675", "00123456789012345675"},
      {u"400ORDER~99991X",
       "400ORDER\x1D"
       "91X"},
  };
  // GTINs of random digits, each with its check digit.
  std::mt19937 random(8);
  for (int n = 0; n < 10; ++n) {
    std::string gtin;
    for (int i = 0; i < 13; ++i) gtin.push_back(static_cast<char>('0' + random() % 10));
    gtin.push_back(static_cast<char>('0' + gs1::Mod10CheckDigit(gtin)));
    const std::string content = "01" + gtin;
    data.push_back({std::u16string(content.begin(), content.end()), content});
  }
  const std::vector<Geometry> geometries = Geometries();
  size_t g = 0;
  for (const RoundTrip& r : data) {
    const Geometry& geo = geometries[g++ % geometries.size()];
    SCOPED_TRACE(ToAnsi(r.data) + " at " + std::to_string(geo.moduleWidth) + "/" +
                 std::to_string(geo.dpi));
    Select(kCode128EanUcc, r.data);
    linearSettings.moduleWidth = static_cast<int16_t>(geo.moduleWidth);
    linearSettings.moduleHeight = 800;
    QImage image = test::RenderActive(geo.dpi);
    ASSERT_FALSE(image.isNull());
    auto zxing = test::DecodeZxing(image, ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(zxing.has_value());
    EXPECT_EQ(zxing->symbologyIdentifier, "]C1");
    EXPECT_EQ(zxing->bytes, r.content);
    EXPECT_EQ(zxing->text, r.content);
    ExpectZbarAgrees(image, r.content);
  }
}

}  // namespace
}  // namespace qm
