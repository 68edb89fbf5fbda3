// SPDX-License-Identifier: Apache-2.0
#include "linear/check_digit.h"

#include <gtest/gtest.h>

#include <string>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "linear/linear_frame.h"

namespace qm {
namespace {

TEST(ReplacedCheckDigitTest, TellsTheTypedAndTheDrawnDigitWhenTheyDiffer) {
  struct Case {
    int16_t codeType;
    const char* data;
    const char* change;  // typed and drawn digit, or "" for none
  };
  const Case cases[] = {
      {kEan8, "12345678", "80"},       {kEan8, "12345670", ""},
      {kEan8, "1234567", ""},  // no check digit typed
      {kEan13, "5901234123458", "87"}, {kEanAddOn5, "5901234123458", "87"},
      {kEan13, "5901234123457", ""},   {kUpcA, "036000291453", "32"},
      {kUpcE, "01234567", "75"},       {kUpcE, "01234565", ""},
      {kCode128, "5901234123458", ""},  // no check digit of that kind
      {kEan13, "590123412345x", ""},    // refused data
      {kUpcE, "21234565", ""},          // refused: number system 2
  };
  for (const Case& c : cases) {
    SetDefaultSettings();
    linearSettings.codeType = c.codeType;
    StoreLinearText(linearSettings, FromAnsi(c.data), u"");
    const std::optional<CheckDigitChange> change = ReplacedCheckDigit(linearSettings);
    const std::string expected = c.change;
    ASSERT_EQ(change.has_value(), !expected.empty()) << c.data;
    if (!change) continue;
    EXPECT_EQ(change->typed, expected[0]) << c.data;
    EXPECT_EQ(change->drawn, expected[1]) << c.data;
    // The digit reported is the one the encoder draws.
    RecordingSurface surface;
    RenderTarget target;
    target.graphics = &surface;
    target.dpi = 300;
    ASSERT_EQ(RenderLinear(target, linearSettings), 1) << c.data;
    std::string drawn;
    for (const auto& t : surface.texts) drawn += ToAnsi(t.text);
    ASSERT_GE(drawn.size(), std::string(c.data).size()) << c.data;
    EXPECT_EQ(drawn[std::string(c.data).size() - 1], change->drawn) << c.data << " drew " << drawn;
  }
}

}  // namespace
}  // namespace qm
