// SPDX-License-Identifier: Apache-2.0
// The MaxiCode encoder and RenderMaxiCode with any MaxiCodeSettings and
// data of any length and byte.
//
// Input: moduleSize i16, mode i8, appendPosition i8, appendTotal i8,
// country i16, serviceClass i16, postal code length u8 (0..15) and its
// bytes, dpi i32 (1..100000), originX i16, originY i16 (0..4000), then the
// data bytes, stored as they are.
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "maxicode/codeword_encoder.h"
#include "maxicode/encoder.h"
#include "maxicode/maxicode_renderer.h"

namespace {

// What every encoding must be.
void CheckEncoding(const std::string& bytes, const qm::MaxiCodeSettings& settings) {
  using namespace qm;
  if (bytes.size() > 1000) return;  // the renderer refuses these before encoding
  // Never worse than a shift before every byte.
  const MaxiMessage message = EncodeMaxiMessage(bytes);
  if (message.codewords.size() > 2 * bytes.size()) fuzz::Fail("more than two codewords a byte");
  for (const uint8_t c : message.codewords) {
    if (c > 63) fuzz::Fail("codeword above 63");
  }
  const MaxiCodeEncodeResult r = EncodeMaxiCode(bytes, settings);
  if (!r.symbol) {
    if (r.failure == MaxiFailure::kNone || r.detail.empty()) fuzz::Fail("no symbol, no reason");
    return;
  }
  const MaxiCodeSymbol& s = *r.symbol;
  if (s.mode < 2 || s.mode > 6) fuzz::Fail("mode out of range");
  if (settings.mode != 0 && s.mode != settings.mode) fuzz::Fail("forced mode lost");
  if (s.messageCodewords > s.capacity) fuzz::Fail("over capacity");
  for (const uint8_t c : s.codewords) {
    if (c > 63) fuzz::Fail("symbol codeword above 63");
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
  MaxiCodeSettings s;
  s.moduleSize = in.Int16();
  s.mode = static_cast<int8_t>(in.Byte());
  s.appendPosition = static_cast<int8_t>(in.Byte());
  s.appendTotal = static_cast<int8_t>(in.Byte());
  s.country = in.Int16();
  s.serviceClass = in.Int16();
  s.postalCode = in.Bytes(in.Byte() % 16);
  fuzz::RenderCase c;
  c.dpi = in.Int32In(1, 100000);
  c.originX = in.Int16In(0, 4000);
  c.originY = in.Int16In(0, 4000);
  s.data = in.Rest();

  CheckEncoding(s.data, s);
  fuzz::CheckRendering([&s](RenderTarget& t) { return RenderMaxiCode(t, s); }, c, false, false);
  return 0;
}
