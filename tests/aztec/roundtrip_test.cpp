// SPDX-License-Identifier: Apache-2.0
// Every compact and full-range size filled to capacity, read back by the
// installed zxing-cpp and by the npm reader: at the default error
// correction with the size chosen for the data, and at fixed sizes with
// other percentages, where one character more is refused.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "aztec/encodation.h"
#include "aztec/symbol.h"
#include "aztec/tables.h"
#include "tests/aztec/aztec_images.h"
#include "tests/support/decoders.h"
#include "tests/support/wasm_reader.h"

namespace qm {
namespace {

struct Size {
  bool compact;
  int layers;
};

std::vector<Size> EverySize() {
  std::vector<Size> sizes;
  for (int l = 1; l <= kAztecCompactLayers; ++l) sizes.push_back({true, l});
  for (int l = 1; l <= kAztecFullLayers; ++l) sizes.push_back({false, l});
  return sizes;
}

std::string Label(Size s, int percent) {
  return AztecSizeText(s.compact, s.layers) + " at " + std::to_string(percent) + " %";
}

// Text in runs of one kind each, so that latches, shifts, pairs and
// Binary Shift all come up: capitals, small letters, digits, punctuation
// with its pairs, controls and bytes above 127. No braces: the npm
// reader's output is cut at the first one.
std::string Pool(unsigned seed) {
  static const char* const kKinds[] = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", "abcdefghijklmnopqrstuvwxyz ", "0123456789 ,.",
      "!?#$%()[]<>.,:;\r\n ",        "\x01\x07\x1B@\\^_`|~\x7F",    "\x80\xA9\xC4\xE9\xFF"};
  std::mt19937 random(seed);
  std::string s;
  while (s.size() < kAztecMaxSymbols) {
    const std::string kind = kKinds[random() % std::size(kKinds)];
    const int run = 1 + static_cast<int>(random() % 9);
    for (int i = 0; i < run; ++i) s += kind[random() % kind.size()];
  }
  s.resize(kAztecMaxSymbols);
  return s;
}

AztecOptions Fixed(Size s, int percent) {
  AztecOptions o;
  o.eccPercent = percent;
  o.layers = s.layers;
  o.compact = s.compact;
  return o;
}

bool Fits(const std::string& data, const AztecOptions& o) {
  return EncodeAztec(AztecSymbolsOf(data), o).symbol.has_value();
}

// The longest start of the pool the size holds, then digits, letters or
// full stops while one fits: the data fills the size, and one digit more
// does not fit. A character may take more bits than the last codeword has
// left, so the data may stop one codeword short of the capacity.
std::string FillTo(Size s, int percent, const std::string& pool) {
  const AztecOptions o = Fixed(s, percent);
  size_t lo = 0;
  size_t hi = pool.size();  // lo fits (nothing does), hi does not
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    (Fits(pool.substr(0, mid), o) ? lo : hi) = mid;
  }
  std::string data = pool.substr(0, lo);
  for (bool grown = true; grown;) {
    grown = false;
    for (const char* more : {"1", "a", "A", "."}) {
      if (Fits(data + more, o)) {
        data += more;
        grown = true;
        break;
      }
    }
  }
  return data;
}

// What one reader call reads of up to four symbols side by side.
void ExpectWasmReads(const std::vector<AztecSymbol>& symbols, const std::vector<std::string>& data,
                     const std::vector<std::string>& labels) {
  std::vector<const AztecMatrix*> matrices;
  for (const AztecSymbol& s : symbols) matrices.push_back(&s.matrix);
  const test::GreyImage image = test::AztecRow(matrices, 3);
  const std::vector<test::WasmDecoded> read =
      test::DecodeWasm(image.pixels, image.width, image.height, "Aztec");
  for (size_t i = 0; i < symbols.size(); ++i) {
    bool found = false;
    for (const test::WasmDecoded& d : read) {
      if (d.bytes != data[i]) continue;
      found = true;
      EXPECT_EQ(d.version, std::to_string(symbols[i].layers)) << labels[i];
    }
    EXPECT_TRUE(found) << labels[i] << ": unread by the npm reader";
  }
}

void ExpectReadBack(const std::vector<AztecSymbol>& symbols, const std::vector<std::string>& data,
                    const std::vector<std::string>& labels) {
  ASSERT_TRUE(test::WasmReaderAvailable());
  for (size_t i = 0; i < symbols.size(); ++i) {
    const auto zxing =
        test::DecodeZxing(test::AztecImage(symbols[i].matrix, 3), ZXing::BarcodeFormat::Aztec);
    ASSERT_TRUE(zxing) << labels[i] << ": unread by zxing-cpp";
    EXPECT_EQ(zxing->bytes, data[i]) << labels[i];
  }
  for (size_t i = 0; i < symbols.size(); i += 4) {
    const size_t end = std::min(symbols.size(), i + 4);
    ExpectWasmReads(
        {symbols.begin() + static_cast<long>(i), symbols.begin() + static_cast<long>(end)},
        {data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(end)},
        {labels.begin() + static_cast<long>(i), labels.begin() + static_cast<long>(end)});
  }
}

// Data filling each size at 23 % gets that size, except the full-range
// sizes of 1 to 3 layers, whose data the compact symbol of the same side
// holds as well.
TEST(AztecRoundTrip, EverySizeFilledAtTheDefaultLevel) {
  const std::string pool = Pool(1);
  std::vector<AztecSymbol> symbols;
  std::vector<std::string> data, labels;
  for (const Size s : EverySize()) {
    const std::string label = Label(s, 23);
    const std::string filled = FillTo(s, kAztecDefaultEccPercent, pool);
    AztecEncodeResult r = EncodeAztec(AztecSymbolsOf(filled), {});
    ASSERT_TRUE(r.symbol) << label << ": " << r.detail;
    const AztecSymbol& got = *r.symbol;
    if (!s.compact && s.layers <= 3) {
      EXPECT_TRUE(got.compact) << label;
      EXPECT_EQ(got.matrix.size, AztecLayerTable(false, s.layers).modules) << label;
    } else {
      EXPECT_EQ(got.compact, s.compact) << label;
      EXPECT_EQ(got.layers, s.layers) << label;
      EXPECT_GE(got.dataCodewords, AztecDataCapacity(s.compact, s.layers, 23) - 1) << label;
    }
    EXPECT_EQ(got.checkCodewords,
              AztecLayerTable(got.compact, got.layers).codewords - got.dataCodewords)
        << label;
    symbols.push_back(std::move(*r.symbol));
    data.push_back(filled);
    labels.push_back(label);
  }
  ExpectReadBack(symbols, data, labels);
}

// Fixed sizes, compact and full, at 10, 23 and 60 %: filled to capacity and
// read back; a digit more is refused with what the size holds.
TEST(AztecRoundTrip, EveryFixedSizeFilledAndOneMoreRefused) {
  std::vector<AztecSymbol> symbols;
  std::vector<std::string> data, labels;
  unsigned seed = 2;
  for (const int percent : {10, 23, 60}) {
    for (const Size s : EverySize()) {
      const std::string label = Label(s, percent);
      const std::string filled = FillTo(s, percent, Pool(seed++));
      AztecEncodeResult r = EncodeAztec(AztecSymbolsOf(filled), Fixed(s, percent));
      ASSERT_TRUE(r.symbol) << label << ": " << r.detail;
      EXPECT_EQ(r.symbol->compact, s.compact) << label;
      EXPECT_EQ(r.symbol->layers, s.layers) << label;
      EXPECT_GE(r.symbol->dataCodewords, AztecDataCapacity(s.compact, s.layers, percent) - 1)
          << label;
      const AztecEncodeResult over = EncodeAztec(AztecSymbolsOf(filled + "1"), Fixed(s, percent));
      EXPECT_FALSE(over.symbol) << label;
      EXPECT_EQ(over.failure, AztecFailure::kSizeTooSmall) << label;
      EXPECT_NE(over.detail.find("(" + AztecSizeText(s.compact, s.layers) + ") holds " +
                                 std::to_string(AztecDataCapacity(s.compact, s.layers, percent)) +
                                 " data codewords"),
                std::string::npos)
          << over.detail;
      symbols.push_back(std::move(*r.symbol));
      data.push_back(filled);
      labels.push_back(label);
    }
  }
  ExpectReadBack(symbols, data, labels);
}

// Past the largest symbol the refusal says what it holds at the level.
TEST(AztecRoundTrip, OverTheLargestSymbolRefused) {
  const Size largest{false, kAztecFullLayers};
  for (const int percent : {5, 23, 95}) {
    const std::string filled = FillTo(largest, percent, Pool(7));
    ASSERT_TRUE(Fits(filled, {percent, 0, true}));
    const AztecEncodeResult over = EncodeAztec(AztecSymbolsOf(filled + "1"), {percent, 0, true});
    EXPECT_EQ(over.failure, AztecFailure::kTooMuchData);
    EXPECT_EQ(over.detail.find("the largest Aztec Code symbol (full range, 32 layers, 151 x 151 "
                               "modules) holds " +
                               std::to_string(AztecDataCapacity(false, 32, percent)) +
                               " data codewords of 12 bits at " + std::to_string(percent) +
                               " % error correction; the data takes "),
              0u)
        << over.detail;
  }
}

}  // namespace
}  // namespace qm
