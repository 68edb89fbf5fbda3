// SPDX-License-Identifier: Apache-2.0
// Symbols drawn into the export bitmap and read back by zxing-cpp.
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/settings.h"
#include "core/text_codec.h"
#include "output/symbol_bitmap.h"
#include "pdf417/compaction.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"

namespace qm {
namespace {

// The cases fill this by position, so the order of the fields matters: {"PDF417", -1, -1, 50} sets
// the module width to 50 and leaves the rest at the defaults.
struct Symbol {
  std::string typed;  // bytes as the page stores them, escapes unresolved
  // For the level and for the rows, -1 asks for the automatic choice.
  int32_t eccLevel = -1;
  int32_t rows = -1;
  int32_t moduleWidth = 30;
  int32_t dpi = 300;
  // Height of a row in module widths.
  int32_t rowRatio = 3;
};

// Gives the text by its length only, since it may hold control bytes.
std::string Describe(const Symbol& s) {
  return std::to_string(s.typed.size()) + " bytes, level " + std::to_string(s.eccLevel) +
         ", rows " + std::to_string(s.rows) + ", module " + std::to_string(s.moduleWidth) + ", " +
         std::to_string(s.dpi) + " dpi, ratio " + std::to_string(s.rowRatio);
}

// Counts the slots before error correction, with slot 0 for the length descriptor included, so 922
// data codewords give 923. All other settings are zero.
size_t SlotCount(const std::string& typed) {
  std::string buffer = typed;
  Pdf417Settings settings{};
  settings.data.assign(buffer.begin(), buffer.end());
  settings.dataLength = static_cast<int32_t>(buffer.size());
  return CompactPdf417(settings).codewords.size();
}

// Renders as the TIFF export does and checks that zxing reads back exactly
// the bytes the escapes stand for.
// The error-correction level zxing reads from the row indicators.
std::string ReadEccLevel(const QImage& image) {
  const QImage padded = test::Padded(image, 20);
  // The image view passed to the reader does not own its pixels, so this buffer must live until
  // the read is done. Width and height have to come from the padded image that the pixels were
  // taken from.
  const std::vector<uint8_t> grey = test::GreyPixels(padded);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417);
  const ZXing::Result result = ZXing::ReadBarcode(
      {grey.data(), padded.width(), padded.height(), ZXing::ImageFormat::Lum}, hints);
  // The word matches no level, so a failed read also fails the caller's comparison.
  return result.isValid() ? result.ecLevel() : "unread";
}

// Works through the global settings, as RenderBitmap is given nothing but the resolution. A failed
// ASSERT leaves only this function, so a caller's loop goes on to its next case.
void ExpectRoundTrip(const Symbol& s, const char* eccLevel = nullptr) {
  SCOPED_TRACE(Describe(s));
  // Has to come first, or it would overwrite the fields set below.
  SetDefaultSettings();
  linearSettings.codeType = kPdf417;
  StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength, FromAnsi(s.typed));
  // The text goes through UTF-16 on its way into the settings; if bytes changed there, the rest
  // would test other data than the case names.
  ASSERT_EQ(
      std::string(reinterpret_cast<char*>(pdf417Settings.data.data()), pdf417Settings.dataLength),
      s.typed);
  pdf417Settings.eccLevel = s.eccLevel;
  pdf417Settings.rows = s.rows;
  pdf417Settings.moduleWidth = s.moduleWidth;
  pdf417Settings.rowRatio = s.rowRatio;
  test::QtBitmap bitmap = test::RenderBitmap(s.dpi);
  ASSERT_FALSE(bitmap.image.isNull()) << bitmap.error;
  std::optional<test::Decoded> decoded =
      test::DecodeZxing(bitmap.image, ZXing::BarcodeFormat::PDF417);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->bytes, ResolveEscapes(s.typed).bytes);
  // Compared only when the caller names a level, since the one drawn may be chosen automatically
  // or lowered to fit.
  if (eccLevel != nullptr) {
    EXPECT_EQ(ReadEccLevel(bitmap.image), eccLevel);
  }
}

std::string Repeat(const std::string& unit, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += unit;
  return out;
}

std::string AllBytesEscaped() {
  std::string out;
  for (int v = 0; v < 256; ++v) {
    // Room for the tilde, three digits and the closing NUL; values up to 255 never need a fourth
    // digit.
    char buf[5];
    std::snprintf(buf, sizeof buf, "~%03d", v);
    out += buf;
  }
  return out;
}

TEST(Pdf417RoundTrip, KindsOfData) {
  const Symbol cases[] = {
      {"A"},
      {"PDF417", -1, -1, 50},
      {"Hello, World! Quellmark; (text) {all} @sub-modes #1 & 'quotes' \"too\"\tTAB|x^2"},
      {"Mixed CASE and lower case, Then A Capital or Two: aBcDEf gHiJ"},
      {"\xE9"},
      {"\x01\x02\x03\x04\x05"},                                    // five bytes, one per codeword
      {"\x80\x81\xFF\xFE\xE9\xE8\xE7\xE6\xE5\xE4\xE3Text after"},  // 6 + 5 bytes
      {std::string(12, '\xE9')},                                   // a multiple of six
      {AllBytesEscaped(), 5, 20},
      {std::string(100, '7'), 3},
      {"0123456789012" + std::string("\xE9") + "9876543210987", 2},  // byte after digits
      {"Order 12345678901234567890 shipped~013~010to \xC4"
       "rhus ~~ ~12",
       4},
      {"~~~~~~~", 1},
      {"~", 0, 3},
  };
  for (const Symbol& s : cases) ExpectRoundTrip(s);
}

TEST(Pdf417RoundTrip, TheCodewordLimit) {
  // 1842 capitals fill 922 data codewords, and so do the mixed data and the
  // digits below.
  const std::string capitals(1842, 'Q');
  ASSERT_EQ(SlotCount(capitals), 923u);
  // Level 8 is asked for, but 923 slots leave only 2 of 925 codewords, which is level 0. Width 17
  // is about two pixels a module at 300 dpi.
  ExpectRoundTrip({capitals, 8, -1, 17, 300, 2}, "0");

  std::string mixed =
      Repeat("Mixed data 0123456789012345 with bytes \xE9\xE8 and ~~escapes~065. ", 21);
  while (SlotCount(mixed) < 923) mixed += "x";
  ASSERT_EQ(SlotCount(mixed), 923u);
  // The 925 codewords need 31 rows at the most columns allowed: 31 x 30 = 930.
  ExpectRoundTrip({mixed, -1, 31, 17, 300, 2});

  // Numeric compaction packs 44 digits into 15 codewords, so 2000 digits start well below the
  // limit. The loops add digits up to it and take some off again if a step went past.
  std::string digits(2000, '5');
  while (SlotCount(digits) < 923) digits += "5";
  while (SlotCount(digits) > 923) digits.pop_back();
  ExpectRoundTrip({digits, 0, -1, 17, 300, 2});
}

TEST(Pdf417RoundTrip, EveryEccLevel) {
  const std::string data = "Level test 0123456789012345 \xE9\xE8\xE7 text";
  for (int32_t level = 0; level <= 8; ++level) {
    // The data is short enough to leave room even for the 512 codewords of level 8, so no level is
    // lowered. The temporary string lives until the call has returned.
    ExpectRoundTrip({data, level, -1, 20, 300}, std::to_string(level).c_str());
  }
}

TEST(Pdf417RoundTrip, RowCounts) {
  const std::string data = Repeat("Rows and columns 9876543210123 ", 3);
  // 3 and 90 are the limits of the row count. The indicators carry (rows - 1) mod 3, and 3, 4 and
  // 5 give its values 2, 0 and 1.
  for (int32_t rows : {3, 4, 5, 6, 7, 11, 17, 30, 45, 61, 77, 89, 90}) {
    ExpectRoundTrip({data, 2, rows, 20, 300, 2});
  }
}

TEST(Pdf417RoundTrip, ModuleWidthsAndResolutions) {
  const std::string data = "Resolution 96 300 600 ~065~066 \xE9";
  // The narrowest module at each resolution is about two pixels: 53 at 96 dpi, 17 at 300 and 9 at
  // 600. The last case changes the row ratio instead.
  const Symbol cases[] = {
      {data, 2, 6, 53, 96},  {data, 2, 6, 80, 96},     {data, 3, 8, 130, 96}, {data, 2, 6, 17, 300},
      {data, 2, 6, 30, 300}, {data, 2, 6, 50, 300},    {data, 2, 6, 9, 600},  {data, 2, 6, 25, 600},
      {data, 2, 6, 60, 600}, {data, 2, 6, 30, 300, 5},
  };
  for (const Symbol& s : cases) ExpectRoundTrip(s);
}

// Random mixtures of text, bytes, digit runs and escapes, at random levels
// and row counts.
TEST(Pdf417RoundTrip, RandomMixedData) {
  // The generator's sequence is fixed by the C++ standard and pick takes a plain remainder, so the
  // same cases come up with every standard library.
  std::mt19937 rng(15438);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int i = 0; i < 40; ++i) {
    std::string typed;
    const int pieces = 1 + pick(12);
    for (int p = 0; p < pieces; ++p) {
      // Every fourth piece may reach 40 characters, the others 12, so that long runs occur among
      // short ones.
      const int length = 1 + pick(p % 4 == 3 ? 40 : 12);
      switch (pick(5)) {
        case 0:
          // Printable ASCII from space to tilde, so a tilde may also start an escape by chance.
          for (int j = 0; j < length; ++j) typed += static_cast<char>(0x20 + pick(95));
          break;
        case 1:
          for (int j = 0; j < length; ++j) typed += static_cast<char>('0' + pick(10));
          break;
        case 2:
          for (int j = 0; j < length; ++j) typed += static_cast<char>(pick(256));
          break;
        case 3:
          // ~100 to ~999, so many of these numbers are larger than a byte. The expected bytes come
          // from ResolveEscapes in either case.
          typed += "~" + std::to_string(100 + pick(900));
          break;
        default:
          typed += pick(2) ? "~~" : "\t\r\n";
          break;
      }
    }
    // The page stores no NUL of its own making (the edit cannot hold one).
    for (char& c : typed) {
      if (c == '\0') c = '0';
    }
    if (SlotCount(typed) > 600) continue;
    // Levels 0 to 5 and 3 to 32 rows. Braces evaluate their entries from left to right, so the
    // order of the two picks is fixed. No level is passed for checking; only the bytes are
    // compared.
    ExpectRoundTrip({typed, pick(6), 3 + pick(30), 20, 300, 2});
  }
}

}  // namespace
}  // namespace qm
