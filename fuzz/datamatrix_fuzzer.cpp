// RenderDataMatrix with any DataMatrixSettings and data of any length and
// byte.
//
// Input: moduleSize i16, flags u8 (showText, export), textPosition i16,
// textAlignment i16, fontSize i16, font u8, dpi i32 (1..100000), originX
// i16, originY i16 (0..4000), then the data bytes.
#include "core/settings.h"
#include "core/text_codec.h"
#include "datamatrix/datamatrix_renderer.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qm::fuzz::InitFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  fuzz::FuzzInput in(data, size);
  DataMatrixSettings& s = dataMatrixSettings;
  s.moduleSize = in.Int16();
  const uint8_t flags = in.Byte();
  s.showText = flags & 1;
  const fuzz::RenderCase c = fuzz::ReadTextAndTarget(in, s);
  StoreSymbolText(s.data, s.dataLength, FromAnsi(in.Rest()));

  linearSettings.codeType = kDataMatrix;
  fuzz::CheckRendering([](RenderTarget& t) { return RenderDataMatrix(t, dataMatrixSettings); }, c,
                       s.showText != 0, (flags & 2) != 0);
  return 0;
}
