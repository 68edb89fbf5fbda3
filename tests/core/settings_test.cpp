// SPDX-License-Identifier: Apache-2.0
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/render_target.h"
#include "core/text_codec.h"
#include "core/units.h"

namespace qm {
namespace {

// Checks the start values of the global settings, the conversions from stored lengths to pixels,
// and the text codecs that fill the settings' buffers and produce display text. The settings test
// reads globals after resetting them, while the others work on local values and so do not depend
// on test order. The codec tests concentrate on limits: cut text, cleared or padded buffers, and
// characters that cannot be converted.
TEST(Settings, StartValues) {
  SetDefaultSettings();
  const LinearSettings& l = linearSettings;
  EXPECT_STREQ(l.data, "1234567");
  EXPECT_STREQ(l.addOn, "");
  EXPECT_EQ(l.codeType, kEan8);
  EXPECT_EQ(l.checksum, 1);
  EXPECT_EQ(l.moduleWidth, 50);
  EXPECT_EQ(l.moduleHeight, 2400);
  EXPECT_EQ(l.ratio, 3.0f);
  EXPECT_EQ(l.codabarStartStop, 3);
  EXPECT_EQ(l.showText, 1);
  EXPECT_EQ(l.showStartStop, 0);
  EXPECT_EQ(l.showChecksum, 1);
  EXPECT_EQ(l.textPosition, 1);
  EXPECT_EQ(l.textAlignment, 0);
  EXPECT_EQ(FontFaceName(l.fontFace), u"Arial");
  EXPECT_EQ(l.fontSize, 10);

  const Pdf417Settings& p = pdf417Settings;
  EXPECT_EQ(p.eccLevel, -1);
  EXPECT_EQ(p.rows, -1);
  EXPECT_EQ(p.rowRatio, 3);
  EXPECT_EQ(p.moduleWidth, 50);
  EXPECT_EQ(p.showText, 0);
  EXPECT_EQ(FontFaceName(p.fontFace), u"Arial");
  EXPECT_EQ(p.fontSize, 10);

  const DataMatrixSettings& d = dataMatrixSettings;
  EXPECT_EQ(d.moduleSize, 50);
  EXPECT_EQ(d.showText, 0);
  EXPECT_EQ(FontFaceName(d.fontFace), u"Arial");
  EXPECT_EQ(d.fontSize, 10);

  // The margin lives in the global render target rather than in a settings struct, yet has its
  // start value after the same call.
  EXPECT_EQ(renderTarget.margin, 10);
}

TEST(Settings, FontFaceIsCutToItsField) {
  char16_t field[kFontFaceUnits];
  std::u16string longName(40, u'x');
  SetFontFace(field, longName.c_str());
  EXPECT_EQ(FontFaceName(field), std::u16string(31, u'x'));
  EXPECT_EQ(field[31], 0);
}

struct UnitCase {
  int32_t value;
  int32_t dpi;
  float expected;
};

TEST(Units, MmToPixelsInSinglePrecision) {
  // Values are hundredths of a millimetre, so pixels are value * dpi / 2540: 33 * 300 / 2540 is
  // about 3.898. EXPECT_EQ compares the floats exactly, so a different rounding fails.
  const UnitCase cases[] = {
      {33, 300, 3.8976378f},  // not 3.8976378... rounded up to 4
      {2400, 300, 283.46457f}, {50, 96, 1.8897638f}, {0, 300, 0.0f}, {-50, 300, -5.905512f},
  };
  for (const UnitCase& c : cases) {
    EXPECT_EQ(MmToPixels(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
  }
  // The constant is a hair below 1/2540, so a whole result comes out low.
  EXPECT_LT(static_cast<double>(254) * 100 * static_cast<double>(kPerHundredthInch), 10.0);
}

TEST(Units, PointsToEm) {
  // A point is 1/72 inch: 10 * 300 / 72 is about 41.67.
  EXPECT_EQ(PointsToEm(10, 300), 41.666668f);
  EXPECT_EQ(PointsToEm(72, 96), 96.0f);
}

TEST(TextCodec, LinearTextIsCutTo99Bytes) {
  LinearSettings s{};
  std::memset(&s, 0x55, sizeof s);  // stale bytes must be cleared
  StoreLinearText(s, std::u16string(120, u'7'), u"123456");
  EXPECT_EQ(s.dataLength, 99);
  EXPECT_EQ(std::string(s.data), std::string(99, '7'));
  EXPECT_EQ(s.data[99], 0);
  EXPECT_STREQ(s.addOn, "12345");
  EXPECT_EQ(s.addOn[5], 0);

  // Storing empty text must zero the whole buffer, or sevens from the first call would remain.
  StoreLinearText(s, u"", u"");
  EXPECT_EQ(s.dataLength, 0);
  for (char c : s.data) EXPECT_EQ(c, 0);
}

TEST(TextCodec, Windows1252BothWays) {
  struct Case {
    char16_t unit;
    unsigned char byte;
  };
  // 0x80 and 0x9F are the ends of the range where Windows-1252 departs from Latin-1; 0xE4 and 0xFF
  // equal their code points.
  const Case cases[] = {{u'A', 'A'},    {u'~', '~'},    {0x20AC, 0x80}, {0x0178, 0x9F},
                        {0x00E4, 0xE4}, {0x00FF, 0xFF}, {0x2122, 0x99}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToAnsiByte(c.unit), c.byte);
    EXPECT_EQ(FromAnsiByte(c.byte), c.unit);
  }
  // Characters the code page lacks become '?'; a surrogate pair is one
  // character.
  EXPECT_EQ(ToAnsi(u"a\u2603b"), "a?b");
  EXPECT_EQ(ToAnsi(u"x\U0001F600y"), "x?y");
}

TEST(TextCodec, SymbolTextOwnsAZeroPaddedBuffer) {
  SymbolData data;
  // Starts at -1 so that the 0 expected below proves the call wrote it.
  int32_t length = -1;
  StoreSymbolText(data, length, u"");
  ASSERT_EQ(data.size(), 5u);
  EXPECT_EQ(length, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(data[i], 0);

  StoreSymbolText(data, length, u"Gr\u00FC\u00DFe \u20AC");
  EXPECT_EQ(length, 7);
  // Seven text bytes plus five zero bytes; the length counts the text alone.
  ASSERT_EQ(data.size(), 12u);
  // The literal is split before the e, which would otherwise be read as another hex digit of \xDF.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()), 7),
            "Gr\xFC\xDF"
            "e \x80");
  for (int i = 7; i < 12; ++i) EXPECT_EQ(data[i], 0);
  ReleaseSymbolText(data, length);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(length, 0);
}

TEST(TextCodec, DisplayTextStopsAtNulAnd253) {
  // The explicit length keeps the NUL and the bytes after it in the string.
  EXPECT_EQ(DisplayText(std::string("ab\0cd", 5)), u"ab");
  EXPECT_EQ(DisplayText(std::string(300, 'z')).size(), 253u);
  EXPECT_EQ(DisplayText("\x80"), u"\u20AC");
}

TEST(TextCodec, Utf8DisplayTextReplacesIllFormedBytesAndKeepsPairsWhole) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  // The limit counts UTF-16 units, not bytes: in the last case 252 + 2 = 254 exceeds 253, so the
  // result ends at 252.
  const Case cases[] = {
      {"\xC3\xA9\xF0\x9F\x98\x80", u"\u00E9\U0001F600"},
      // A lone continuation byte, a lead byte cut short, an overlong form:
      // one U+FFFD for each byte, the next character kept.
      {"a\xA9z", u"a\uFFFDz"},
      {"a\xC3", u"a\uFFFD"},
      {"\xC0\xAFz", u"\uFFFD\uFFFDz"},
      // 252 units and a character of two: the pair is not split.
      {std::string(252, 'x') + "\xF0\x9F\x98\x80", std::u16string(252, u'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayTextFromUtf8(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace qm
