// SPDX-License-Identifier: Apache-2.0
// Symbols that once came out wrong without a word: each case is drawn as
// the clipboard and the files draw it, then read back as a reader or a
// person would read it.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <string>

#include "core/settings.h"
#include "core/text_codec.h"
#include "output/symbol_bitmap.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"

namespace qm {
namespace {

// Selects the symbology and stores the data as its page would.
void Select(int codeType, std::u16string_view data, bool text) {
  SetDefaultSettings();
  linearSettings.codeType = static_cast<int16_t>(codeType);
  if (codeType == kPdf417) {
    StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, data);
    pdf417Settings.showText = text ? 1 : 0;
  } else if (codeType == kDataMatrix) {
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, data);
    dataMatrixSettings.showText = text ? 1 : 0;
    // Wide enough that "ABCD" would fit on one line: only a line break
    // makes two.
    dataMatrixSettings.moduleSize = 200;
  } else {
    StoreLinearText(linearSettings, data, u"");
    linearSettings.showText = text ? 1 : 0;
  }
}

// Bands of rows with ink between `from` and `to` (rows of text, when
// `from` is the bottom of the bars).
int InkedBands(const QImage& image, int from, int to) {
  int bands = 0;
  bool inBand = false;
  for (int y = from; y < to; ++y) {
    bool inked = false;
    for (int x = 0; x < image.width() && !inked; ++x) inked = test::IsDark(image, x, y);
    if (inked && !inBand) ++bands;
    inBand = inked;
  }
  return bands;
}

TEST(SymbolFaults, EachCaseDrawsWhatWasAskedFor) {
  struct Case {
    const char* what;
    int codeType;
    std::u16string data;
    bool checksumOff;
    int textLines;  // lines of human-readable text expected, 0: no text
    std::optional<ZXing::BarcodeFormat> reader;
    std::string decoded;  // the bytes read
  };
  const std::u16string manyAccents(1090, u'\u00e9');

  const Case cases[] = {
      {"Code 128 with the check switch off", kCode128, u"ABC123", true, 0,
       ZXing::BarcodeFormat::Code128, "ABC123"},
      {"Code 128 EAN/UCC with the check switch off", kCode128EanUcc, u"0112345678901231", true, 0,
       ZXing::BarcodeFormat::Code128, "0112345678901231"},
      {"Code 128 text with a line feed", kCode128, u"AB\nCD", false, 2,
       ZXing::BarcodeFormat::Code128, "AB\nCD"},
      {"Data Matrix text broken by ~029", kDataMatrix, u"AB~029CD", false, 2, std::nullopt, ""},
      {"Data Matrix text broken by ~013~010", kDataMatrix, u"AB~013~010CD", false, 2, std::nullopt,
       ""},
      {"PDF417 text with line feeds", kPdf417, u"one\ntwo\r\nthree", false, 3,
       ZXing::BarcodeFormat::PDF417, "one\ntwo\r\nthree"},
      {"PDF417 of 1090 accents with automatic rows", kPdf417, manyAccents, false, 0,
       ZXing::BarcodeFormat::PDF417, std::string(1090, '\xe9')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Select(c.codeType, c.data, false);
    if (c.checksumOff) linearSettings.checksum = 0;
    test::QtBitmap bare = test::RenderBitmap(300);
    // Every case is tried, so that one fault does not hide the others.
    if (bare.image.isNull()) {
      ADD_FAILURE() << "nothing drawn: " << bare.error;
      continue;
    }
    if (c.reader) {
      auto read = test::DecodeZxing(bare.image, *c.reader);
      if (!read) {
        ADD_FAILURE() << "no reader reads it";
      } else {
        EXPECT_TRUE(read->bytes == c.decoded) << read->text.substr(0, 40);
      }
    }
    if (c.textLines == 0) continue;

    // The same symbol with its text: as many lines of ink under the bars
    // as the text has, and the reported height holds all of them.
    Select(c.codeType, c.data, true);
    test::QtBitmap withText = test::RenderBitmap(300);
    if (withText.image.isNull()) {
      ADD_FAILURE() << "nothing drawn with text: " << withText.error;
      continue;
    }
    const int m = withText.marginPixels;
    const int barsBottom = m + bare.symbolHeight;
    EXPECT_EQ(InkedBands(withText.image, barsBottom, withText.image.height()), c.textLines);
    EXPECT_EQ(InkedBands(withText.image, m + withText.symbolHeight, withText.image.height()), 0);
  }
  ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
  ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
  SetDefaultSettings();
}

}  // namespace
}  // namespace qm
