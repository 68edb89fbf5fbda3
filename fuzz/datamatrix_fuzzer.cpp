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
  s.textPosition = in.Int16();
  s.textAlignment = in.Int16();
  s.fontSize = in.Int16();
  fuzz::PickFont(s.fontFace, in.Byte());
  fuzz::RenderCase c;
  c.dpi = in.Int32In(1, 100000);
  c.originX = in.Int16In(0, 4000);
  c.originY = in.Int16In(0, 4000);
  StoreSymbolText(s.data, s.dataLength, FromAnsi(in.Rest()));

  linearSettings.codeType = kDataMatrix;
  fuzz::CheckRendering([](RenderTarget& t) { return RenderDataMatrix(t, dataMatrixSettings); }, c,
                       s.showText != 0, (flags & 2) != 0);
  return 0;
}
