// SPDX-License-Identifier: Apache-2.0
// ECIs of QR Code: Windows-1252 data with a character of 0x80 to 0x9F gets
// ECI 000023 so that readers do not take those bytes as C1 controls; other
// data stays as it was.
#include "core/eci.h"

#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text_codec.h"
#include "qrcode/segmentation.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm {
namespace {

const char16_t kPreis[] = u"Preis 5\u20AC \u2013 \u201Cok\u201D";
const char kPreisUtf8[] = "Preis 5\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D";

class QrEci : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    linearSettings.codeType = kQrCode;
  }
  void TearDown() override {
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
    SetDefaultSettings();
  }
};

TEST_F(QrEci, Windows1252QuotesAndEuroReadBackAsTyped) {
  StoreSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength, kPreis);
  auto read = test::DecodeZxing(test::RenderActive(300), ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, kPreisUtf8);
  // ECI UTF-8 stays ECI 000026 with the data in UTF-8.
  qrCodeSettings.eci = 1;
  StoreSymbolUtf8(qrCodeSettings.data, qrCodeSettings.dataLength, u"5\u20AC \u2713");
  read = test::DecodeZxing(test::RenderActive(300), ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, "5\xE2\x82\xAC \xE2\x9C\x93");
}

// The euro sign alone in 1-L: ECI 0111 00010111, byte mode 0100, count
// 00000001, the byte 10000000, terminator, then the pad codewords.
TEST(QrEciCodewords, EciHeaderInFront) {
  QrDataOptions options;
  options.eci = 23;
  const std::string euro = "\x80";
  const QrSegmentation s = SegmentQrData(euro, 0, options);
  const auto codewords = QrDataCodewordsFor(euro, s.segments, 1, QrLevel::kL, options);
  ASSERT_TRUE(codewords.has_value());
  const std::vector<uint8_t> head(codewords->begin(), codewords->begin() + 7);
  EXPECT_EQ(head, (std::vector<uint8_t>{0x71, 0x74, 0x01, 0x80, 0x00, 236, 17}));
  EXPECT_EQ(QrHeaderBits(options), 12);
  // Designators above 127 take two or three bytes.
  options.eci = 899;
  EXPECT_EQ(QrHeaderBits(options), 20);
  options.eci = 20000;
  EXPECT_EQ(QrHeaderBits(options), 28);
}

// Which data gets an ECI: Latin-1 letters read the same without one, so
// only 0x80 to 0x9F ask for Windows-1252; UTF-8 is always marked, GS1 never.
TEST(QrEciCodewords, OnlyBytesOfWindows1252sOwnAskForTheEci) {
  struct Case {
    std::string bytes;
    bool utf8;
    bool gs1;
    int eci;
  };
  const Case cases[] = {
      {"Preis 5 ok", false, false, -1},  {"caf\xE9 \xA0\xFF\x7F", false, false, -1},
      {"5\x80", false, false, 23},       {"\x9F", false, false, 23},
      {"x\x93ok\x94", false, false, 23}, {"caf\xC3\xA9", true, false, 26},
      {"plain", true, false, 26},        {"0109501101530003", false, true, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(DataEci(c.bytes, c.utf8, c.gs1), c.eci) << c.bytes;
}

}  // namespace
}  // namespace qm
