// SPDX-License-Identifier: Apache-2.0
// RenderDataMatrix with any DataMatrixSettings and data of any length and
// byte.
//
// Input: moduleSize i16, flags u8 (showText, export, smallest, legacy144,
// two bits of sizeChoice, dmre), textPosition i16,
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
  s.smallest = (flags >> 2) & 1;
  s.legacy144 = (flags >> 3) & 1;
  s.sizeChoice = (flags >> 4) & 3;
  s.dmre = (flags >> 6) & 1;
  const fuzz::RenderCase c = fuzz::ReadTextAndTarget(in, s);
  StoreSymbolText(s.data, s.dataLength, FromAnsi(in.Rest()));
  // A fixed size from the first data byte: a size of the tables or, past
  // them, none.
  const uint8_t pick = s.dataLength > 0 ? s.data[0] : 0;
  s.fixedRows = 8 + 2 * (pick % 72);
  s.fixedColumns = pick < 128 ? s.fixedRows : 18 + 2 * (pick % 64);

  linearSettings.codeType = kDataMatrix;
  fuzz::CheckRendering([](RenderTarget& t) { return RenderDataMatrix(t, dataMatrixSettings); }, c,
                       s.showText != 0, (flags & 2) != 0);
  return 0;
}
