// SPDX-License-Identifier: Apache-2.0
// Code 128 and GS1-128 data that would not read as typed is refused with
// the rule it breaks: escapes that fight the encoder's code sets, GS1 data
// beyond the symbol's 48 characters, and element strings typed without
// brackets that break a GS1 rule.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/recording_surface.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"
#include "tests/support/select.h"

namespace qm {
namespace {

TEST(Code128Refusals, DataThatWouldNotReadAsTypedSaysWhy) {
  struct Case {
    int16_t type;
    std::u16string data;
    const char* reason;  // part of the refusal's detail
  };
  // (01) and its 14 digits, (10) and 20 characters, a separator and (21):
  // 41 data characters before the serial's own.
  const std::u16string longest = u"(01)09501101530003(10)ABCDEFGHIJKLMNOPQRST(21)";
  const Case cases[] = {
      {kCode128, u"A~199B", "switches code sets"},
      {kCode128, u"~203AB", "start code"},
      {kCode128, u"~205AB", "start code"},
      {kCode128, u"A~204B", "start code"},
      {kCode128, u"a~198b", "Shift"},
      {kCode128EanUcc, u"A~200B", "switches code sets"},
      {kCode128EanUcc, longest + u"ABCDEFGH", "this data has 49"},
      {kCode128EanUcc,
       u"0109501101530003"
       u"10ABCDEFGHIJKLMNOPQRST~99921ABCDEFGHIJ",
       "this data has 51"},
      // The element string without brackets keeps every GS1 rule.
      {kCode128EanUcc, u"~9990109501101530004", "(01): check digit should be 3"},
      {kCode128EanUcc, u"0109501101530003~99917251330", "(17)"},
      {kCode128EanUcc, u"XYZ", "unknown Application Identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data.begin(), c.data.end()));
    test::SelectSymbol(c.type, c.data);
    RecordingSurface surface(300);
    EXPECT_EQ(test::RecordActive(surface, 300), 0);
    EXPECT_TRUE(surface.fills.empty());
    EXPECT_NE(renderTarget.refusal.detail.find(c.reason), std::string::npos)
        << renderTarget.refusal.detail;
  }
  // The longest GS1-128 and the sound escapes are drawn.
  const std::pair<int16_t, std::u16string> drawn[] = {
      {kCode128EanUcc, longest + u"ABCDEFG"},
      {kCode128EanUcc, u"400ORDER~99991X"},
      {kCode128, u"ab~202cd"},
      {kCode128, u"~197ab"},
      {kCode128, u"12~196"},
  };
  for (const auto& [type, data] : drawn) {
    test::SelectSymbol(type, data);
    RecordingSurface surface(300);
    EXPECT_EQ(test::RecordActive(surface, 300), 1)
        << std::string(data.begin(), data.end()) << ": " << renderTarget.refusal.detail;
  }
}

TEST(Code128Refusals, Gs1128TextNeverShowsTheCheckCharacter) {
  for (const char16_t* data : {u"(01)09501101530003", u"0109501101530003"}) {
    test::SelectSymbol(kCode128EanUcc, data);
    linearSettings.showChecksum = 1;
    RecordingSurface surface(300);
    ASSERT_EQ(test::RecordActive(surface, 300), 1);
    ASSERT_EQ(surface.texts.size(), 1u);
    const std::u16string expected = data[0] == u'(' ? u"(01)09501101530003" : u"0109501101530003";
    EXPECT_EQ(surface.texts[0].text, expected);
  }
  // Plain Code 128 keeps the switch.
  test::SelectSymbol(kCode128, u"ABC");
  linearSettings.showChecksum = 1;
  RecordingSurface surface(300);
  ASSERT_EQ(test::RecordActive(surface, 300), 1);
  EXPECT_EQ(surface.texts[0].text, u"ABC!");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A NUL is a character of Code 128 like any other: the whole data is
// stored and encoded, not the part before it.
TEST(Code128Refusals, ANulByteIsData) {
  const std::u16string data(u"AB\0CD", 5);
  test::SelectSymbol(kCode128, data);
  EXPECT_EQ(linearSettings.dataLength, 5);
  const QImage image = test::RenderActive(300);
  ASSERT_FALSE(image.isNull());
  const auto zxing = test::DecodeZxing(image, ZXing::BarcodeFormat::Code128);
  ASSERT_TRUE(zxing.has_value());
  EXPECT_EQ(zxing->bytes, std::string("AB\0CD", 5));
}

}  // namespace
}  // namespace qm
