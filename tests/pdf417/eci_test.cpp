// SPDX-License-Identifier: Apache-2.0
// ECIs of PDF417: codeword 927 and the designator right after the length
// descriptor, ECI 000023 for Windows-1252 bytes 0x80 to 0x9F, ECI 000026
// with the record's eci on (the data in UTF-8).
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text_codec.h"
#include "pdf417/compaction.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm {
namespace {

const char16_t kPreis[] = u"Preis 5\u20AC \u2013 \u201Cok\u201D";
const char kPreisUtf8[] = "Preis 5\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D";

class Pdf417Eci : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    linearSettings.codeType = kPdf417;
  }
  void TearDown() override {
    ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
    SetDefaultSettings();
  }
};

TEST_F(Pdf417Eci, Windows1252AndUtf8ReadBackAsTyped) {
  for (int smallest : {0, 1}) {
    SCOPED_TRACE(smallest);
    pdf417Settings.smallest = smallest;
    pdf417Settings.eci = 0;
    StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, kPreis);
    auto read = test::DecodeZxing(test::RenderActive(300), ZXing::BarcodeFormat::PDF417);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, kPreisUtf8);
    pdf417Settings.eci = 1;
    StoreSymbolUtf8(pdf417Settings.data, pdf417Settings.dataLength, u"5\u20AC \u2713");
    read = test::DecodeZxing(test::RenderActive(300), ZXing::BarcodeFormat::PDF417);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, "5\xE2\x82\xAC \xE2\x9C\x93");
  }
}

TEST_F(Pdf417Eci, EciCodewordsFollowTheLengthDescriptor) {
  using Codewords = std::vector<int32_t>;
  struct Case {
    std::u16string text;
    bool utf8;
    Codewords plain;     // CompactPdf417
    Codewords smallest;  // CompactPdf417Smallest
  };
  const Case cases[] = {
      // The euro sign alone: a byte shift in text compaction.
      {u"\u20AC", false, {0, 927, 23, kShiftByte, 0x80}, {0, 927, 23, kShiftByte, 0x80}},
      {u"\u20AC",
       true,
       {0, 927, 26, kLatchByte, 0xE2, 0x82, 0xAC},
       {0, 927, 26, kLatchByte, 0xE2, 0x82, 0xAC}},
      // Latin-1 reads the same without an ECI: none is written.
      {u"\u00E9", false, {0, kShiftByte, 0xE9}, {0, kShiftByte, 0xE9}},
  };
  for (const Case& c : cases) {
    pdf417Settings.eci = c.utf8 ? 1 : 0;
    if (c.utf8) {
      StoreSymbolUtf8(pdf417Settings.data, pdf417Settings.dataLength, c.text);
    } else {
      StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, c.text);
    }
    EXPECT_EQ(CompactPdf417(pdf417Settings).codewords, c.plain) << c.utf8;
    EXPECT_EQ(CompactPdf417Smallest(pdf417Settings).codewords, c.smallest) << c.utf8;
  }
}

}  // namespace
}  // namespace qm
