// SPDX-License-Identifier: Apache-2.0
// GS1 data in the symbologies that carry it, read back by zxing-cpp: the
// symbology identifier says GS1, and the separators stand exactly where
// variable-length values end.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "core/recording_surface.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "datamatrix/encodation.h"
#include "output/active_symbol.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm {
namespace {

struct Label {
  const char* what;
  std::string bracketed;
  std::string elementString;  // separators as "\x1D"
};

// Real label contents.
const std::vector<Label>& Labels() {
  static const std::vector<Label> labels = {
      {"SSCC", "(00)106141411234567897", "00106141411234567897"},
      {"GTIN, expiry, batch", "(01)09501101530003(17)250630(10)ABC123",
       "01095011015300031725063010ABC123"},
      {"GTIN, batch, expiry", "(01)09501101530003(10)ABC123(17)250630",
       "010950110153000310ABC123\x1D"
       "17250630"},
      {"GTIN, serial and batch at their longest",
       "(01)09501101530003(21)12345678901234567890(10)ABCDEFGHIJKLMNOPQRST",
       "01095011015300032112345678901234567890\x1D"
       "10ABCDEFGHIJKLMNOPQRST"},
      {"net weight with three decimals", "(01)09501101530003(3103)000125(21)XYZ/7-A",
       "0109501101530003310300012521XYZ/7-A"},
      {"serial before a predefined weight", "(01)09501101530003(21)5a!(3103)000125(10)B",
       "010950110153000321"
       "5a!\x1D"
       "310300012510B"},
  };
  return labels;
}

class Gs1Symbols : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultSettings(); }
  void TearDown() override {
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
    SetDefaultSettings();
  }
  static void SelectCode128(const std::string& data, int16_t moduleWidth) {
    SetDefaultSettings();
    linearSettings.codeType = kCode128EanUcc;
    StoreLinearText(linearSettings, FromAnsi(data), u"");
    linearSettings.moduleWidth = moduleWidth;
    linearSettings.moduleHeight = 800;
  }
  static void SelectQrCode(const std::string& data) {
    linearSettings.codeType = kQrCode;
    StoreSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength, FromAnsi(data));
    qrCodeSettings.gs1 = 1;
    qrCodeSettings.moduleSize = 50;
  }
  static void SelectDataMatrix(const std::string& data) {
    linearSettings.codeType = kDataMatrix;
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, FromAnsi(data));
    dataMatrixSettings.gs1 = 1;
    dataMatrixSettings.moduleSize = 50;
  }
  // The active symbol drawn on a recording surface; the refusal it left.
  static RefusalReason Refused(RecordingSurface& surface) {
    RenderTarget target = renderTarget;
    target.graphics = &surface;
    renderDpi = 300;
    EXPECT_EQ(RenderActiveSymbol(target), 0);
    EXPECT_TRUE(surface.fills.empty());
    return target.refusal;
  }
};

TEST_F(Gs1Symbols, Gs1_128ReadsAsGs1) {
  const int16_t widths[] = {33, 50};
  for (const Label& label : Labels()) {
    // GS1-128 holds 48 data characters at most (longer labels are refused
    // and go into a Data Matrix or QR Code instead).
    if (label.elementString.size() > 48) continue;
    for (int16_t width : widths) {
      SCOPED_TRACE(std::string(label.what) + " at " + std::to_string(width));
      SelectCode128(label.bracketed, width);
      QImage image = test::RenderActive(300);
      ASSERT_FALSE(image.isNull());
      auto zxing = test::DecodeZxing(image, ZXing::BarcodeFormat::Code128);
      ASSERT_TRUE(zxing.has_value());
      EXPECT_EQ(zxing->symbologyIdentifier, "]C1");
      EXPECT_EQ(zxing->bytes, label.elementString);
    }
  }
}

// The text under the bars keeps the identifiers in brackets; the check
// character is never shown in GS1-128's text.
TEST_F(Gs1Symbols, Gs1_128TextShowsTheBrackets) {
  SelectCode128("(01)09501101530003(17)250630(10)ABC123", 50);
  linearSettings.showText = 1;
  linearSettings.showChecksum = 0;
  RecordingSurface surface(300);
  ASSERT_EQ(test::RecordActive(surface, 300), 1);
  ASSERT_EQ(surface.texts.size(), 1u);
  // The recording surface's characters are wider than the bars allow for
  // two element strings a line; each stays whole.
  EXPECT_EQ(surface.texts[0].text, u"(01)09501101530003\n(17)250630\n(10)ABC123");
}

// Raw digits with ~999 keep their meaning; only a leading bracket makes
// the data GS1 data.
TEST_F(Gs1Symbols, Gs1_128RawFormStaysAsItWas) {
  SelectCode128("0109501101530003~99910AB", 50);
  QImage image = test::RenderActive(300);
  auto zxing = test::DecodeZxing(image, ZXing::BarcodeFormat::Code128);
  ASSERT_TRUE(zxing.has_value());
  EXPECT_EQ(zxing->bytes,
            "0109501101530003\x1D"
            "10AB");
  // Plain Code 128 takes a bracket as a character like any other.
  SelectCode128("(01)09501101530004", 50);
  linearSettings.codeType = kCode128;
  image = test::RenderActive(300);
  zxing = test::DecodeZxing(image, ZXing::BarcodeFormat::Code128);
  ASSERT_TRUE(zxing.has_value());
  EXPECT_EQ(zxing->bytes, "(01)09501101530004");
}

TEST_F(Gs1Symbols, DataMatrixReadsAsGs1) {
  for (const Label& label : Labels()) {
    SCOPED_TRACE(label.what);
    SelectDataMatrix(label.bracketed);
    QImage image = test::RenderActive(300);
    ASSERT_FALSE(image.isNull());
    auto zxing = test::DecodeZxing(image, ZXing::BarcodeFormat::DataMatrix);
    ASSERT_TRUE(zxing.has_value());
    EXPECT_EQ(zxing->symbologyIdentifier, "]d2");
    EXPECT_EQ(zxing->bytes, label.elementString);
  }
}

// FNC1 in first position; separators go into alphanumeric segments as '%'
// and into byte segments as 0x1D.
TEST_F(Gs1Symbols, QrCodeReadsAsGs1) {
  for (const Label& label : Labels()) {
    SCOPED_TRACE(label.what);
    SelectQrCode(label.bracketed);
    QImage image = test::RenderActive(300);
    ASSERT_FALSE(image.isNull());
    auto zxing = test::DecodeZxing(image, ZXing::BarcodeFormat::QRCode);
    ASSERT_TRUE(zxing.has_value());
    EXPECT_EQ(zxing->symbologyIdentifier, "]Q3");
    EXPECT_EQ(zxing->bytes, label.elementString);
  }
  // A '%' of the data is "%%" in an alphanumeric segment, which zxing-cpp
  // 1.4 cuts its reading after; ZBar reads it.
  SelectQrCode("(01)09501101530003(10)AB%CD(21)%x%");
  auto zbar = test::DecodeZbar(test::RenderActive(300));
  ASSERT_TRUE(zbar.has_value());
  EXPECT_EQ(zbar->bytes,
            "010950110153000310AB%CD\x1D"
            "21%x%");
}

// FNC1 comes first and stands for every separator, also where a C40 or Text
// run is under way; the text shows the brackets.
TEST(Gs1DataMatrix, Fnc1FirstAndForEverySeparator) {
  const std::string element =
      "10ABCDEFGH\x1D"
      "21abcdefgh\x1D"
      "91X";
  auto encoding = EncodeGs1DataMatrix(element, "(10)ABCDEFGH(21)abcdefgh(91)X");
  ASSERT_TRUE(encoding.has_value());
  const std::vector<uint8_t> codewords(encoding->codewords.begin(),
                                       encoding->codewords.begin() + encoding->codewordCount);
  ASSERT_FALSE(codewords.empty());
  EXPECT_EQ(codewords[0], kFnc1);
  EXPECT_EQ(codewords[1], kDigitPairBase + 10);
  int fnc1 = 0;
  for (uint8_t c : codewords) fnc1 += c == kFnc1 ? 1 : 0;
  EXPECT_EQ(fnc1, 3);
  EXPECT_EQ(encoding->text, "(10)ABCDEFGH(21)abcdefgh(91)X");
}

TEST_F(Gs1Symbols, DataMatrixSeparatorInsideC40AndTextRuns) {
  SelectDataMatrix("(01)09501101530003(10)ABCDEFGHIJ(21)abcdefghij(240)ABCDEFG");
  QImage image = test::RenderActive(300);
  auto zxing = test::DecodeZxing(image, ZXing::BarcodeFormat::DataMatrix);
  ASSERT_TRUE(zxing.has_value());
  EXPECT_EQ(zxing->symbologyIdentifier, "]d2");
  EXPECT_EQ(zxing->bytes,
            "010950110153000310ABCDEFGHIJ\x1D"
            "21abcdefghij\x1D"
            "240ABCDEFG");
}

// A refusal names the identifier and the rule, in the target, for the
// window and the command line to show; nothing is drawn.
TEST_F(Gs1Symbols, RefusalsReachTheTarget) {
  SelectCode128("(01)09501101530004(10)A", 50);
  {
    RecordingSurface surface(300);
    RefusalReason r = Refused(surface);
    EXPECT_EQ(r.kind, Refusal::kInvalidData);
    EXPECT_EQ(r.detail, "(01): check digit should be 3");
  }
  SelectDataMatrix("(01)09501101530003(17)251330");
  {
    RecordingSurface surface(300);
    RefusalReason r = Refused(surface);
    EXPECT_EQ(r.kind, Refusal::kInvalidData);
    EXPECT_EQ(r.detail, "(17): month 13");
  }
  SelectQrCode("(01)09501101530003(10)A(02)09501101530003");
  {
    RecordingSurface surface(300);
    RefusalReason r = Refused(surface);
    EXPECT_EQ(r.kind, Refusal::kInvalidData);
    EXPECT_EQ(r.detail, "(02) cannot be used with (01)");
  }
  // Without the bracketed form there is no GS1 data at all.
  SelectDataMatrix("0109501101530003");
  {
    RecordingSurface surface(300);
    EXPECT_EQ(Refused(surface).detail,
              "GS1 data starts with an Application Identifier in brackets, such as (01)");
  }
}

}  // namespace
}  // namespace qm
