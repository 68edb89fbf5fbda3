// SPDX-License-Identifier: Apache-2.0
// DataBar symbols read back by independent readers: zxing-cpp 1.4 and ZBar
// read the Omnidirectional forms and Expanded, the newer zxing-cpp (the
// wasm reader) Limited and the stacked forms; at module widths from 2
// pixels up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "gs1/gs1.h"
#include "tests/databar/databar_images.h"
#include "tests/support/decoders.h"
#include "tests/support/wasm_reader.h"

namespace qm {
namespace {

struct Size {
  int32_t moduleWidth;  // 1/100 mm
  int32_t dpi;
};
// About 3, 3.5 and 7.8 pixels a module. (Below 3, zxing-cpp 1.4 misses
// Omnidirectional at 2.008 pixels and both readers most Expanded symbols
// at 2.36, where the rounding of the edges moves elements by 0.4 module.)
constexpr Size kSizes[] = {{25, 300}, {30, 300}, {33, 600}};

// The element string as the readers give it: zxing-cpp and the wasm
// reader with the identifiers in brackets, ZBar as the element string
// (FNC1 as GS). zxing-cpp 1.4 gives Omnidirectional data as the 14 digits.
struct Expected {
  std::string bracketed;
  std::string element;
};

Expected ExpectedOf(const std::string& data) {
  gs1::ElementString e;
  std::string bracketed = data;
  // 13 digits without the identifier get their check digit.
  if (data[0] != '(') {
    bracketed = "(01)" + data;
    if (data.size() == 13) bracketed += static_cast<char>('0' + gs1::Mod10CheckDigit(data));
  }
  EXPECT_EQ(gs1::ParseBracketed(bracketed, e), "") << data;
  return {e.text, e.data};
}

void ExpectZxingAndZbar(int16_t type, const std::string& data, bool omni, bool zxing = true) {
  const Expected want = ExpectedOf(data);
  for (const Size& size : kSizes) {
    SCOPED_TRACE(data + " type " + std::to_string(type) + " at " +
                 std::to_string(size.moduleWidth) + "/" + std::to_string(size.dpi));
    const GrayRaster r = test::DrawDataBar(test::DataBarOf(type, data, size.moduleWidth), size.dpi);
    ASSERT_GT(r.width, 0);
    const QImage image = test::ImageOf(r);
    const auto zx = test::DecodeZxing(
        image, omni ? ZXing::BarcodeFormat::DataBar : ZXing::BarcodeFormat::DataBarExpanded);
    if (zxing) {
      ASSERT_TRUE(zx);
      EXPECT_EQ(zx->text, omni ? want.element.substr(2) : want.bracketed);
    }
    const auto zb = test::DecodeZbar(image);
    ASSERT_TRUE(zb);
    EXPECT_EQ(zb->text, want.element);
  }
}

// The newer reader's first reading, the search narrowed to `format` (it
// names what it found in short: "DataBarExp", "DataBarLtd" ...).
std::optional<test::WasmDecoded> ReadWasm(const GrayRaster& r, const std::string& format) {
  std::vector<test::WasmDecoded> all = test::DecodeWasm(r.pixels, r.width, r.height, format);
  if (all.empty()) return std::nullopt;
  return all[0];
}

TEST(DataBarRoundTrip, OmnidirectionalFormsByZxingAndZbar) {
  const std::string kData[] = {"(01)09501101530003", "(01)00000000000000", "(01)99999999999997",
                               "0950110153000", "10000000000007"};
  for (int16_t type : {kDataBarOmni, kDataBarTruncated, kDataBarStacked, kDataBarStackedOmni}) {
    for (const std::string& data : kData) ExpectZxingAndZbar(type, data, true);
  }
}

// One symbol of each method and mode (the bit strings are asserted in the
// encoding tests), FNC1 after letters, and every character of GS1's set.
const std::string kExpandedData[] = {
    "(01)98898765432106(3103)001750",
    "(01)98898765432106(3203)001234",
    "(01)98898765432106(3202)012345(15)991231",
    "(01)98898765432106(3101)000500",
    "(01)98898765432106(3102)000500(17)250200",
    "(01)98898765432106(3922)12345(3103)001750",
    "(01)98898765432106(3932)978123(3103)001750",
    "(01)09501101530003(10)12",
    "(01)09501101530003(10)AB-C",
    "(01)09501101530003(10)ab",
    "(01)09501101530003(10)1",
    "(01)09501101530003(10)123",
    "(91)ABC",
    "(01)09501101530003(21)a!\"%&'*+,-./:;<=>?_z",
    "(01)09501101530003(10)ABC123456789DEF(21)12345678901234567890",
    "(01)09501101530003(10)xyz(21)ABC(240)1",
};

TEST(DataBarRoundTrip, ExpandedByZxingAndZbar) {
  for (const std::string& data : kExpandedData) ExpectZxingAndZbar(kDataBarExpanded, data, false);
  // zxing-cpp 1.4 reads no Expanded symbol of (01) alone (4 data
  // characters, an empty general field); ZBar and the newer reader do.
  ExpectZxingAndZbar(kDataBarExpanded, "(01)09501101530003", false, false);
}

// The full 21 data characters; ZBar reads no symbol of 22 characters, so
// zxing-cpp and the newer reader read these.
TEST(DataBarRoundTrip, ExpandedAtCapacity) {
  for (const std::string& data :
       {"(91)" + std::string(39, 'Q'), "(01)09501101530003(91)" + std::string(56, '7')}) {
    const Expected want = ExpectedOf(data);
    for (const Size& size : kSizes) {
      SCOPED_TRACE(data + " at " + std::to_string(size.moduleWidth));
      const GrayRaster r =
          test::DrawDataBar(test::DataBarOf(kDataBarExpanded, data, size.moduleWidth), size.dpi);
      ASSERT_GT(r.width, 0);
      const auto zx = test::DecodeZxing(test::ImageOf(r), ZXing::BarcodeFormat::DataBarExpanded);
      ASSERT_TRUE(zx);
      EXPECT_EQ(zx->text, want.bracketed);
    }
    const GrayRaster r = test::DrawDataBar(test::DataBarOf(kDataBarExpanded, data, 33), 600);
    const auto read = ReadWasm(r, "DataBarExpanded");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, want.bracketed);
  }
}

// Modules of whole dots: 2 pixels a module read where 2.008 did not.
TEST(DataBarRoundTrip, TwoDotModulesWithSnapToDots) {
  for (const auto& [type, data, format] :
       {std::tuple{kDataBarOmni, "(01)09501101530003", ZXing::BarcodeFormat::DataBar},
        std::tuple{kDataBarExpanded, "(01)09501101530003(10)ABC123456789DEF",
                   ZXing::BarcodeFormat::DataBarExpanded}}) {
    const Expected want = ExpectedOf(data);
    const GrayRaster r = test::DrawDataBar(test::DataBarOf(type, data, 17), 300, true);
    ASSERT_EQ(r.height, type == kDataBarOmni ? 66 : 68);
    const auto zx = test::DecodeZxing(test::ImageOf(r), format);
    ASSERT_TRUE(zx) << data;
    EXPECT_EQ(zx->text, type == kDataBarOmni ? want.element.substr(2) : want.bracketed);
    const auto zb = test::DecodeZbar(test::ImageOf(r));
    ASSERT_TRUE(zb) << data;
    EXPECT_EQ(zb->text, want.element);
  }
}

struct WasmCase {
  int16_t type;
  std::string data;
  int32_t segments;
  const char* format;
};

TEST(DataBarRoundTrip, LimitedAndStackedByTheNewerReader) {
  ASSERT_TRUE(test::WasmReaderAvailable());
  std::vector<WasmCase> cases;
  for (const char* gtin :
       {"(01)15012345678907", "(01)00000000000000", "(01)19999999999991", "(01)01234567890128"}) {
    cases.push_back({kDataBarLimited, gtin, 4, "DataBarLimited"});
  }
  cases.push_back({kDataBarStacked, "(01)09501101530003", 4, "DataBar"});
  cases.push_back({kDataBarStackedOmni, "(01)99999999999997", 4, "DataBar"});
  // Rows of 2 to 20 segments, with an odd and an even number of symbol
  // characters, and a last row shorter than the others.
  for (int32_t segments : {2, 4, 6, 8, 12, 20}) {
    cases.push_back({kDataBarExpandedStacked, "(01)98898765432106(3202)012345(15)991231", segments,
                     "DataBarExpanded"});
    cases.push_back({kDataBarExpandedStacked,
                     "(01)09501101530003(10)ABC123456789DEF(21)12345678901234567890", segments,
                     "DataBarExpanded"});
  }
  cases.push_back({kDataBarExpandedStacked, "(01)09501101530003", 4, "DataBarExpanded"});
  cases.push_back({kDataBarExpanded, "(01)09501101530003", 4, "DataBarExpanded"});
  cases.push_back({kDataBarExpandedStacked, "(91)" + std::string(39, 'Q'), 6, "DataBarExpanded"});
  for (const WasmCase& c : cases) {
    const Expected want = ExpectedOf(c.data);
    for (const Size& size : {Size{17, 300}, kSizes[2]}) {
      SCOPED_TRACE(c.data + " type " + std::to_string(c.type) + " segments " +
                   std::to_string(c.segments) + " at " + std::to_string(size.moduleWidth));
      DataBarSettings s = test::DataBarOf(c.type, c.data, size.moduleWidth);
      s.segmentsPerRow = c.segments;
      const GrayRaster r = test::DrawDataBar(s, size.dpi);
      ASSERT_GT(r.width, 0);
      const auto read = ReadWasm(r, c.format);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->text, want.bracketed);
    }
  }
}

}  // namespace
}  // namespace qm
