// SPDX-License-Identifier: Apache-2.0
// RenderDataBar with any DataBarSettings and data of any length and byte,
// and the Expanded encoder on whatever of it is GS1 data.
//
// Input: moduleWidth i16, flags u8 (showText), type u8 (below 64: one of
// the codes 24 to 30; else the raw value, which the renderer refuses),
// segmentsPerRow i8, textPosition i16, textAlignment i16, fontSize i16, font
// u8, dpi i32 (1..100000), originX i16, originY i16 (0..4000), then the
// data bytes, stored as they are.
#include <algorithm>
#include <string>

#include "databar/databar.h"
#include "databar/expanded.h"
#include "databar/expanded_bits.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "gs1/gs1.h"

namespace {

qm::DataBarSettings settings;

// What every Expanded encoding must be: whole 12-bit characters, 3 to 21
// of them, each a value the character groups hold, and rows no wider than
// the symbol.
void CheckExpanded(const std::string& data, int segments) {
  using namespace qm;
  gs1::ElementString element;
  if (!gs1::ParseBracketed(data, element).empty()) return;
  databar::ExpandedBits bits;
  if (!databar::EncodeExpandedBits(element, segments, bits).empty()) return;
  if (bits.bits.size() % 12 != 0 || bits.characters.size() != bits.bits.size() / 12) {
    fuzz::Fail("bits not whole characters");
  }
  if (bits.characters.size() < 3 || bits.characters.size() > 21) fuzz::Fail("character count");
  databar::ExpandedSymbol symbol;
  if (!databar::BuildExpanded(bits.characters, symbol)) fuzz::Fail("no symbol for the bits");
  const databar::ModuleSymbol rows = databar::ExpandedRows(symbol, segments);
  for (const databar::ModuleRow& r : rows.rows) {
    if (static_cast<int32_t>(r.dark.size()) > rows.widthX) fuzz::Fail("row wider than symbol");
  }
  if (segments > 0) {
    const auto n = static_cast<int>(symbol.values.size());
    if (n > segments && n % segments == 1) fuzz::Fail("one character alone in the last row");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qm::fuzz::InitFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  fuzz::FuzzInput in(data, size);
  DataBarSettings& s = settings;
  s.moduleWidth = in.Int16();
  const uint8_t flags = in.Byte();
  s.showText = flags & 1;
  const uint8_t type = in.Byte();
  s.codeType = static_cast<int16_t>(type < 64 ? kDataBarOmni + type % 7 : type);
  s.segmentsPerRow = static_cast<int8_t>(in.Byte());
  const fuzz::RenderCase c = fuzz::ReadTextAndTarget(in, s);
  const std::string bytes = in.Rest();
  s.data.assign(bytes.size() + 5, 0);
  std::copy(bytes.begin(), bytes.end(), s.data.begin());
  s.dataLength = static_cast<int32_t>(bytes.size());

  if (s.codeType == kDataBarExpanded || s.codeType == kDataBarExpandedStacked) {
    const bool stacked = s.codeType == kDataBarExpandedStacked;
    if (!stacked ||
        (s.segmentsPerRow >= 2 && s.segmentsPerRow <= 20 && s.segmentsPerRow % 2 == 0)) {
      CheckExpanded(bytes, stacked ? s.segmentsPerRow : 0);
    }
  }
  fuzz::CheckRendering([](RenderTarget& t) { return RenderDataBar(t, settings); }, c,
                       s.showText != 0, false);
  return 0;
}
