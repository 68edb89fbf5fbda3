// SPDX-License-Identifier: Apache-2.0
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/linear/linear_symbol_fixture.h"
#include "tests/support/decoders.h"

namespace qm::test {
namespace {

using linear_symbol::Record;
using linear_symbol::Symbol;

Symbol Codabar(const std::string& data) {
  Symbol s;
  s.codeType = kCodabar;
  s.data = data;
  // What the linear page forces for Codabar.
  s.checksum = false;
  s.showChecksum = false;
  return s;
}

// zxing's reading with the start and stop characters kept.
std::optional<std::string> ReadWithStartStop(const QImage& image, int quiet) {
  QImage padded = Padded(image, quiet);
  std::vector<uint8_t> grey = GreyPixels(padded);
  ZXing::ImageView view(grey.data(), padded.width(), padded.height(), ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Codabar);
  hints.setTryRotate(false);
  hints.setReturnCodabarStartEnd(true);
  ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  return result.text();
}

TEST(Codabar, Figure1234567AtThreeHundredDpi) {
  // The check and start/stop switches change nothing.
  for (bool switches : {false, true}) {
    Symbol s = Codabar("1234567");
    s.checksum = s.showChecksum = s.showStartStop = switches;
    auto bare = Record(s);
    ASSERT_EQ(bare.drawn, 1);
    EXPECT_EQ(bare.width, 832);  // k = 9, w = 797
    EXPECT_EQ(bare.height, 283);
    EXPECT_EQ(bare.surface.fills.size(), 9 * 4u);
    EXPECT_EQ(bare.surface.fills.front().x, 0.0f);

    s.showText = true;
    auto withText = Record(s);
    ASSERT_EQ(withText.surface.texts.size(), 1u);
    EXPECT_EQ(withText.surface.texts[0].text, u"1234567");
  }
  Apply(Codabar("1234567"));
  EXPECT_EQ(ReadWithStartStop(RenderActive(300), 60), "D1234567D");
}

TEST(Codabar, StartStopCharacterFromTheSetting) {
  const std::pair<int16_t, const char*> cases[] = {
      {0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "D"}, {-1, "D"}, {32767, "D"},
  };
  for (const auto& [setting, letter] : cases) {
    SCOPED_TRACE(setting);
    Apply(Codabar("40156"));
    linearSettings.codabarStartStop = setting;
    EXPECT_EQ(ReadWithStartStop(RenderActive(300), 60), std::string(letter) + "40156" + letter);
  }
}

TEST(Codabar, StartAndStopLettersTypedAroundTheData) {
  // A leading and a trailing a to d are the start and stop characters
  // themselves, in place of the setting's; the text shows the data alone.
  Symbol s = Codabar("a1234b");
  s.showText = true;
  auto r = Record(s);
  ASSERT_EQ(r.drawn, 1);
  ASSERT_EQ(r.surface.fills.size(), 6 * 4u);
  ASSERT_EQ(r.surface.texts.size(), 1u);
  EXPECT_EQ(r.surface.texts[0].text, u"1234");
  Apply(Codabar("a1234b"));
  EXPECT_EQ(ReadWithStartStop(RenderActive(300), 60), "A1234B");
  Apply(Codabar("c40156c"));
  EXPECT_EQ(ReadWithStartStop(RenderActive(300), 60), "C40156C");
  // Anywhere else a letter would stop the symbol in its middle.
  for (std::string data : {"1a23", "a123", "123d", "a1b2c"}) {
    SCOPED_TRACE(data);
    Apply(Codabar(data));
    RecordingSurface surface(300);
    EXPECT_EQ(RecordActive(surface, 300), 0);
    EXPECT_NE(renderTarget.refusal.detail.find("start and stop characters"), std::string::npos);
  }
  Apply(Codabar("ab"));
  RecordingSurface empty(300);
  EXPECT_EQ(RecordActive(empty, 300), 0);
  EXPECT_NE(renderTarget.refusal.detail.find("no data between"), std::string::npos);
}

TEST(Codabar, RejectsWhatTheTableLacks) {
  for (std::string data : {"A1234", "12 34", "1234E", "1*2", "\xC8", "12e"}) {
    SCOPED_TRACE(data);
    Symbol s = Codabar(data);
    s.showText = true;
    auto r = Record(s);
    EXPECT_EQ(r.drawn, 0);
    EXPECT_TRUE(r.surface.fills.empty());
    EXPECT_TRUE(r.surface.texts.empty());
    EXPECT_EQ(r.width, -1);
  }
}

TEST(Codabar, RoundTripThroughZxingAndZbar) {
  std::vector<std::string> cases = {"1234567", "1234567890", "-$:/.+", "12", "0808", "31.99$"};
  std::mt19937 random(2511);
  for (int i = 0; i < 12; ++i) {
    cases.push_back(linear_symbol::RandomText(random, "0123456789-$:/.+", 2 + random() % 28));
  }
  const auto conditions = linear_symbol::RoundTripConditions();
  size_t next = 0;
  int zbarReads = 0;
  for (const auto& condition : conditions) {
    for (int j = 0; j < 2; ++j) {
      const std::string& data = cases[next++ % cases.size()];
      SCOPED_TRACE(linear_symbol::Describe(condition) + ", data " + data);
      Symbol s = Codabar(data);
      s.moduleWidth = condition.moduleWidth;
      s.ratio = condition.ratio;
      s.moduleHeight = 600;
      s.showText = true;
      Apply(s);
      QImage image = RenderActive(condition.dpi);
      const int quiet = linear_symbol::QuietZone(condition);
      auto zxing = DecodeZxing(image, ZXing::BarcodeFormat::Codabar, {}, quiet);
      ASSERT_TRUE(zxing);
      EXPECT_EQ(zxing->text, data);
      // ZBar gives up on some narrow modules of two or three pixels; where
      // it reads, it must agree.
      if (auto zbar = DecodeZbar(image, quiet)) {
        EXPECT_EQ(zbar->text, "D" + data + "D");
        ++zbarReads;
      }
    }
  }
  EXPECT_GT(zbarReads, static_cast<int>(conditions.size()));
}

}  // namespace
}  // namespace qm::test
