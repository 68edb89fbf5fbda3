// SPDX-License-Identifier: Apache-2.0
// The Aztec Code encoder, RenderAztec and RenderAztecRunes with any
// AztecSettings and data of any length and byte.
//
// Input: moduleSize i16, flags u8 (showText, runes, gs1, compact, eci on),
// eccPercent u8 (5..95 mostly, any value reaches the renderer), layers i8,
// eci i32, textPosition i16, textAlignment i16, fontSize i16, font u8, dpi
// i32 (1..100000), originX i16, originY i16 (0..4000), then the data bytes.
#include <string>
#include <vector>

#include "aztec/aztec_renderer.h"
#include "aztec/encodation.h"
#include "aztec/symbol.h"
#include "aztec/tables.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"

namespace {

// What every symbol the encoder gives must be.
void CheckSymbol(const std::string& data, const qm::AztecOptions& options) {
  using namespace qm;
  const std::vector<int32_t> symbols = AztecSymbolsOf(data);
  const AztecEncodeResult result = EncodeAztec(symbols, options);
  if (!result.symbol) {
    if (result.failure == AztecFailure::kNone) fuzz::Fail("no symbol and no failure");
    if (result.detail.empty() && result.failure != AztecFailure::kNoData) fuzz::Fail("no reason");
    return;
  }
  const AztecSymbol& s = *result.symbol;
  if (options.layers != 0 && (s.layers != options.layers || s.compact != options.compact)) {
    fuzz::Fail("fixed size lost");
  }
  const AztecLayerRow& row = AztecLayerTable(s.compact, s.layers);
  if (s.matrix.size != row.modules ||
      s.matrix.dark.size() != static_cast<size_t>(row.modules) * row.modules) {
    fuzz::Fail("matrix size");
  }
  if (static_cast<int>(s.codewords.size()) != row.codewords ||
      s.dataCodewords + s.checkCodewords != row.codewords) {
    fuzz::Fail("codeword count");
  }
  if (s.dataCodewords > AztecDataCapacity(s.compact, s.layers, options.eccPercent)) {
    fuzz::Fail("fewer check words than the level asks");
  }
  if (s.modeMessage.size() != (s.compact ? 28u : 40u)) fuzz::Fail("mode message length");
  // The bits are no more than one Binary Shift of all the bytes would take.
  const size_t bits = EncodeAztecBits(symbols).size();
  const size_t n = data.size();
  const size_t binary = 8 * n + 21 * ((n + kAztecMaxBinaryRun - 1) / kAztecMaxBinaryRun);
  if (bits > binary + 10) fuzz::Fail("worse than Binary Shift alone");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qm::fuzz::InitFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  fuzz::FuzzInput in(data, size);
  AztecSettings s;
  s.moduleSize = in.Int16();
  const uint8_t flags = in.Byte();
  s.showText = flags & 1;
  const bool runes = (flags >> 1) & 1;
  s.gs1 = (flags >> 2) & 1;
  s.compact = (flags >> 3) & 1;
  const uint8_t percent = in.Byte();
  s.eccPercent = percent < 200 ? 5 + percent % 91 : percent;
  s.layers = static_cast<int8_t>(in.Byte());
  if (s.layers >= 0) s.layers %= 40;
  const int32_t eci = in.Int32();
  s.eci = (flags >> 4) & 1 ? (eci < 0 ? eci : eci % 1100000) : kAztecNoEci;
  const fuzz::RenderCase c = fuzz::ReadTextAndTarget(in, s);
  s.data = in.Rest();

  if (!runes && s.eccPercent >= kAztecMinEccPercent && s.eccPercent <= kAztecMaxEccPercent &&
      s.layers >= 0 && s.layers <= kAztecFullLayers) {
    AztecOptions options;
    options.eccPercent = s.eccPercent;
    options.layers = s.layers;
    options.compact = s.compact != 0 && s.layers <= kAztecCompactLayers;
    CheckSymbol(s.data, options);
  }

  fuzz::CheckRendering(
      [&](RenderTarget& t) { return runes ? RenderAztecRunes(t, s) : RenderAztec(t, s); }, c,
      s.showText != 0, false);
  return 0;
}
