// SPDX-License-Identifier: Apache-2.0
// ECIs of Data Matrix: codeword 241 and the designator before the data,
// ECI 000023 for Windows-1252 bytes 0x80 to 0x9F, ECI 000026 with the
// record's eci on (the data in UTF-8); both count toward the size.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/recording_surface.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "datamatrix/encodation.h"
#include "datamatrix/minimal_encodation.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm {
namespace {

const char16_t kPreis[] = u"Preis 5\u20AC \u2013 \u201Cok\u201D";
const char kPreisUtf8[] = "Preis 5\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D";

class DataMatrixEci : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    linearSettings.codeType = kDataMatrix;
  }
  void TearDown() override {
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    SetDefaultSettings();
  }
};

TEST_F(DataMatrixEci, Windows1252AndUtf8ReadBackAsTyped) {
  for (int smallest : {0, 1}) {
    SCOPED_TRACE(smallest);
    dataMatrixSettings.smallest = smallest;
    dataMatrixSettings.eci = 0;
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, kPreis);
    auto read = test::DecodeZxing(test::RenderActive(300), ZXing::BarcodeFormat::DataMatrix);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, kPreisUtf8);
    dataMatrixSettings.eci = 1;
    StoreSymbolUtf8(dataMatrixSettings.data, dataMatrixSettings.dataLength, u"5\u20AC \u2713");
    read = test::DecodeZxing(test::RenderActive(300), ZXing::BarcodeFormat::DataMatrix);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, "5\xE2\x82\xAC \xE2\x9C\x93");
  }
}

// Base 256 randomises each byte by its codeword's position, which the ECI
// codewords in front move on.
TEST_F(DataMatrixEci, Base256BehindTheEciReadsBack) {
  std::string bytes;
  for (int b = 0x80; b <= 0xFF; ++b) {
    // The five bytes Windows-1252 leaves unassigned have no character to read.
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) {
      bytes.push_back(static_cast<char>(b));
    }
  }
  auto plan = PlanMinimalEncodation(bytes, false);
  ASSERT_TRUE(plan);
  ASSERT_NE(SchemesOf(plan->padded).find('B'), std::string::npos);
  dataMatrixSettings.smallest = 1;
  StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, FromAnsi(bytes));
  auto read = test::DecodeZxing(test::RenderActive(300), ZXing::BarcodeFormat::DataMatrix);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, ToUtf8(FromAnsi(bytes)));
}

// The euro sign alone: 241 24 (ECI 000023), then Upper Shift and 0x80 - 127.
// Four codewords pass the 3 of 10 x 10, so both encodations take 12 x 12.
TEST_F(DataMatrixEci, EciCodewordsInFrontCountTowardTheSize) {
  const std::vector<uint8_t> expected = {kEciCodeword, 24, kUpperShift, 1};
  auto encoding = EncodeDataMatrixBytes("\x80", "");
  ASSERT_TRUE(encoding && PrependDataMatrixEci(*encoding, 23));
  EXPECT_EQ(std::vector<uint8_t>(encoding->codewords.begin(),
                                 encoding->codewords.begin() + encoding->codewordCount),
            expected);
  auto plan = PlanMinimalEncodation("\x80", false);
  ASSERT_TRUE(plan);
  plan->eci = 23;
  EXPECT_EQ(MinimalCodewords(*plan), 4);
  EXPECT_FALSE(FitsCapacity(*plan, 3));
  EXPECT_EQ(EmitMinimal(*plan, 5), expected);

  for (int smallest : {0, 1}) {
    dataMatrixSettings.smallest = smallest;
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, u"\u20AC");
    RecordingSurface surface(300);
    ASSERT_EQ(test::RecordActive(surface, 300), 1);
    EXPECT_EQ(renderTarget.report.rows, 12) << smallest;
    EXPECT_EQ(renderTarget.report.dataCodewords, 4) << smallest;
    // Without the euro sign the data is as it was: no ECI, 10 x 10.
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, u"\u00E9");
    ASSERT_EQ(test::RecordActive(surface, 300), 1);
    EXPECT_EQ(renderTarget.report.rows, 10) << smallest;
    EXPECT_EQ(renderTarget.report.dataCodewords, 2) << smallest;
  }
}

// Designators from 127 on take two codewords, from 16383 on three.
TEST(DataMatrixEciCodewords, DesignatorEncoding) {
  EXPECT_EQ(DataMatrixEciCodewords(0), std::vector<uint8_t>{1});
  EXPECT_EQ(DataMatrixEciCodewords(26), std::vector<uint8_t>{27});
  EXPECT_EQ(DataMatrixEciCodewords(126), std::vector<uint8_t>{127});
  EXPECT_EQ(DataMatrixEciCodewords(127), (std::vector<uint8_t>{128, 1}));
  EXPECT_EQ(DataMatrixEciCodewords(16382), (std::vector<uint8_t>{191, 254}));
  EXPECT_EQ(DataMatrixEciCodewords(16383), (std::vector<uint8_t>{192, 1, 1}));
  EXPECT_EQ(DataMatrixEciCodewords(999999), (std::vector<uint8_t>{207, 63, 129}));
}

}  // namespace
}  // namespace qm
