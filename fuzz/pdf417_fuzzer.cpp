// SPDX-License-Identifier: Apache-2.0
// RenderPdf417 with any Pdf417Settings and data of any length and byte.
//
// Input: moduleWidth i16, rowRatio i16, rows i16, eccLevel i16 (each
// -1000..1000 but the width), flags u8 (showText, export, smallest, five
// bits of columns: 0 to 30, 31 for an aspect of 1), textPosition i16,
// textAlignment i16, fontSize i16, font u8, dpi i32 (1..100000), originX
// i16, originY i16 (0..4000), then the data bytes.
#include "core/settings.h"
#include "core/text_codec.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "pdf417/pdf417_renderer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qm::fuzz::InitFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  fuzz::FuzzInput in(data, size);
  Pdf417Settings& s = pdf417Settings;
  s.moduleWidth = in.Int16();
  s.rowRatio = in.Int16In(-1000, 1000);
  s.rows = in.Int16In(-1000, 1000);
  s.eccLevel = in.Int16In(-1000, 1000);
  const uint8_t flags = in.Byte();
  s.showText = flags & 1;
  s.smallest = (flags >> 2) & 1;
  const int32_t columns = flags >> 3;
  s.columns = columns <= 30 ? columns : 0;
  s.aspect = columns == 31 ? 1.0f : 0.0f;
  const fuzz::RenderCase c = fuzz::ReadTextAndTarget(in, s);
  // Through the page's own conversion: every byte comes back as itself.
  StoreSymbolText(s.data, s.dataLength, FromAnsi(in.Rest()));

  linearSettings.codeType = kPdf417;
  fuzz::CheckRendering([](RenderTarget& t) { return RenderPdf417(t, pdf417Settings); }, c,
                       s.showText != 0, (flags & 2) != 0);
  return 0;
}
