// SPDX-License-Identifier: Apache-2.0
#include "linear/code39.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/linear/linear_symbol_fixture.h"
#include "tests/support/decoders.h"

namespace qm::test {
namespace {

using linear_symbol::Record;
using linear_symbol::Symbol;

Symbol Code39(const std::string& data) {
  Symbol s;
  s.codeType = kCode39;
  s.data = data;
  return s;
}

// The 43 symbol characters in value order, for the reader's own check.
const std::string kValues = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

char Mod43(const std::string& characters) {
  int sum = 0;
  for (char c : characters) sum += static_cast<int>(kValues.find(c));
  return kValues[sum % 43];
}

TEST(Code39, FigureCode39AtThreeHundredDpi) {
  struct Case {
    bool checksum, showChecksum, showStartStop;
    int32_t width;
    size_t bars;
    std::u16string text;
  };
  // k = 9 with the check character: v = 850, width 867; k = 8 without.
  const Case cases[] = {
      {true, true, true, 867, 9 * 5, u"*CODE39W*"}, {true, false, false, 867, 9 * 5, u"CODE39"},
      {true, true, false, 867, 9 * 5, u"CODE39W"},  {false, true, false, 772, 8 * 5, u"CODE39"},
      {false, true, true, 772, 8 * 5, u"*CODE39*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.checksum << c.showChecksum << c.showStartStop);
    Symbol s = Code39("CODE39");
    s.checksum = c.checksum;
    s.showChecksum = c.showChecksum;
    s.showStartStop = c.showStartStop;
    auto bare = Record(s);
    ASSERT_EQ(bare.drawn, 1);
    EXPECT_EQ(bare.width, c.width);
    EXPECT_EQ(bare.height, 283);
    EXPECT_EQ(bare.surface.fills.size(), c.bars);
    EXPECT_TRUE(bare.surface.texts.empty());

    s.showText = true;
    auto withText = Record(s);
    ASSERT_EQ(withText.surface.texts.size(), 1u);
    EXPECT_EQ(withText.surface.texts[0].text, c.text);
    EXPECT_EQ(withText.width, c.width);
  }
}

TEST(Code39, BarsStartAtTheOriginAndReadAsTheFigure) {
  auto r = Record(Code39("CODE39"));
  ASSERT_FALSE(r.surface.fills.empty());
  EXPECT_EQ(r.surface.fills.front().x, 0.0f);
  EXPECT_EQ(r.surface.fills.front().y, 0.0f);
  // The running offset: 9 characters of 16 modules less the last gap.
  const auto& last = r.surface.fills.back();
  EXPECT_NEAR(last.x + last.width, (9 * 16 - 1) * 5.905512f, 0.01f);

  Apply(Code39("CODE39"));
  auto read = DecodeZxing(RenderActive(300), ZXing::BarcodeFormat::Code39);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, "CODE39W");
}

TEST(Code39, FullAsciiExpansionAndCheckCharacter) {
  struct Case {
    std::string data;
    std::string characters;  // between start and stop, check included
    std::string text;        // with the check shown
  };
  const Case cases[] = {
      {"CODE39", "CODE39W", "CODE39W"},
      {"Code 39", "C+O+D+E 39L", "Code 39L"},
      {"a$", "+A/DI", "a$I"},
      {"HELLO WORLD 1999", "HELLO WORLD 1999H", "HELLO WORLD 1999H"},
      {"$/+%", "/D/O/K/E" + std::string(1, Mod43("/D/O/K/E")),
       "$/+%" + std::string(1, Mod43("/D/O/K/E"))},
      // Escapes: a number gives its code and no text, "~~" one tilde.
      {"~065", "AA", "A"},
      {"~~", "%SR", "~R"},
      {"~300", "/LI", "I"},        // low 8 bits: a comma
      {"~127~000", "%T%UE", "E"},  // DEL and NUL
      {"~12", "%S12" + std::string(1, Mod43("%S12")), "~12" + std::string(1, Mod43("%S12"))},
      {"A~0B", "A%S0B" + std::string(1, Mod43("A%S0B")), "A~0B" + std::string(1, Mod43("A%S0B"))},
      {"\x7f", "%TS",
       "\x7f"
       "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Apply(Code39(c.data));
    auto built = BuildCode39(linearSettings);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->characters, c.characters);
    EXPECT_EQ(built->text, c.text);

    // Without the check character nothing is added, shown or not.
    linearSettings.checksum = 0;
    auto plain = BuildCode39(linearSettings);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->characters, c.characters.substr(0, c.characters.size() - 1));
    EXPECT_EQ(plain->text, c.text.substr(0, c.text.size() - 1));
  }
}

TEST(Code39, HoldsWhatNinetyNineBytesExpandTo) {
  // 99 lower-case letters need 198 symbol characters and are all drawn.
  auto r = Record(Code39(std::string(99, 'q')));
  ASSERT_EQ(r.drawn, 1);
  EXPECT_EQ(r.surface.fills.size(), (99 * 2 + 1 + 2) * 5u);
}

TEST(Code39, RejectsWhatFullAsciiCannotHold) {
  for (std::string data : {"\xC8", "AB\x80", "~200", "~999", "A~128B", "~255"}) {
    SCOPED_TRACE(data);
    Symbol s = Code39(data);
    s.showText = true;
    auto r = Record(s);
    EXPECT_EQ(r.drawn, 0);
    EXPECT_TRUE(r.surface.fills.empty());
    EXPECT_TRUE(r.surface.texts.empty());
    EXPECT_EQ(r.width, -1);  // the extent is left as it was
  }
}

TEST(Code39, RoundTripThroughZxingAndZbar) {
  struct Case {
    std::string data;
    std::string decoded;
  };
  std::vector<Case> cases = {
      {"CODE39", "CODE39"},
      {"Code 39", "Code 39"},
      {"a$", "a$"},
      {"HELLO WORLD 1999", "HELLO WORLD 1999"},
      {"!\"#&'()*,:;<=>?@[\\]^_`{|}", "!\"#&'()*,:;<=>?@[\\]^_`{|}"},
      {"\x01\x09\x1b\x1f\x7f", "\x01\x09\x1b\x1f\x7f"},
      {"x~~y~065~300", "x~yA,"},
      {"7", "7"},
  };
  std::mt19937 random(3939);
  std::string ascii;
  for (int c = 1; c < 128; ++c) {
    if (c != '~') ascii += static_cast<char>(c);
  }
  for (int i = 0; i < 14; ++i) {
    std::string s = linear_symbol::RandomText(random, ascii, 1 + random() % 30);
    cases.push_back({s, s});
  }

  const auto conditions = linear_symbol::RoundTripConditions();
  size_t next = 0;
  int extendedReads = 0;
  for (size_t ci = 0; ci < conditions.size(); ++ci) {
    const auto& condition = conditions[ci];
    for (int j = 0; j < 3; ++j) {
      const Case& c = cases[next++ % cases.size()];
      const bool checksum = (ci + j) % 2 == 0;
      SCOPED_TRACE(linear_symbol::Describe(condition) + (checksum ? ", check, data " : ", data ") +
                   testing::PrintToString(c.data));
      Symbol s = Code39(c.data);
      s.moduleWidth = condition.moduleWidth;
      s.ratio = condition.ratio;
      s.moduleHeight = 600;
      s.checksum = checksum;
      s.showText = true;
      Apply(s);
      QImage image = RenderActive(condition.dpi);
      ASSERT_FALSE(image.isNull());

      const int quiet = linear_symbol::QuietZone(condition);
      auto raw = DecodeZxing(image, ZXing::BarcodeFormat::Code39, {}, quiet);
      auto zbar = DecodeZbar(image, quiet);
      ASSERT_TRUE(zbar);
      if (!raw) {
        // zxing-cpp misses some shift characters ($ / + %, narrow bars and
        // three wide spaces) when pixel rounding stretches elements of less
        // than three pixels. The same bars read at 600 dpi must then give
        // what ZBar read here.
        ASSERT_LT(linear_symbol::ModulePixels(condition), 3.0f);
        auto reference = DecodeZxing(RenderActive(600), ZXing::BarcodeFormat::Code39, {}, 120);
        ASSERT_TRUE(reference);
        EXPECT_EQ(zbar->text, reference->text);
        continue;
      }
      EXPECT_EQ(zbar->text, raw->text);

      auto extended =
          DecodeZxing(image, ZXing::BarcodeFormat::Code39, {.code39Extended = true}, quiet);
      if (!checksum) {
        ASSERT_TRUE(extended);
        EXPECT_EQ(extended->text, c.decoded);
        ++extendedReads;
        continue;
      }
      const char check = raw->text.back();
      EXPECT_EQ(check, Mod43(raw->text.substr(0, raw->text.size() - 1)));
      // zxing cannot end its extended reading on a shift character, which
      // a check character may be.
      if (std::string("$/+%").find(check) != std::string::npos) continue;
      ASSERT_TRUE(extended);
      EXPECT_EQ(extended->text, c.decoded + check);
      ++extendedReads;
    }
  }
  EXPECT_GT(extendedReads, static_cast<int>(2 * conditions.size()));
}

}  // namespace
}  // namespace qm::test
