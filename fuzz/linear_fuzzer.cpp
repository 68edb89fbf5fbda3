// SPDX-License-Identifier: Apache-2.0
// RenderLinear with any code type and any LinearSettings.
//
// Input: codeType i16, moduleWidth i16, moduleHeight i16, ratio (typed
// float, i32), flags u8 (checksum, showText, showStartStop, showChecksum, export,
// bearerBarsOnly),
// codabarStartStop i16, textPosition i16, textAlignment i16, fontSize
// i16, font u8, dpi i32 (1..100000), originX i16, originY i16 (0..4000),
// add-on length u8 and bytes, then the data bytes.
#include <algorithm>
#include <cstring>

#include "core/settings.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "linear/linear_frame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qm::fuzz::InitFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  fuzz::FuzzInput in(data, size);
  LinearSettings& s = linearSettings;
  s.codeType = in.Int16();
  s.moduleWidth = in.Int16();
  s.moduleHeight = in.Int16();
  s.ratio = in.TypedFloat();
  const uint8_t flags = in.Byte();
  s.checksum = flags & 1;
  s.showText = (flags >> 1) & 1;
  s.showStartStop = (flags >> 2) & 1;
  s.showChecksum = (flags >> 3) & 1;
  s.bearerBarsOnly = (flags >> 5) & 1;
  s.codabarStartStop = in.Int16();
  const fuzz::RenderCase c = fuzz::ReadTextAndTarget(in, s);

  // Stored as the page stores its edits: zero-filled, cut to fit, the
  // length counted up to the first NUL.
  const std::string addOn = in.Bytes(in.Byte());
  std::memset(s.addOn, 0, sizeof s.addOn);
  std::memcpy(s.addOn, addOn.data(), std::min(addOn.size(), sizeof s.addOn - 1));
  const std::string text = in.Rest();
  std::memset(s.data, 0, sizeof s.data);
  std::memcpy(s.data, text.data(), std::min(text.size(), sizeof s.data - 1));
  s.dataLength = static_cast<int32_t>(std::strlen(s.data));

  // Code types 13 and 14 would make another page's symbol the active one.
  const bool exported = (flags & 16) != 0 && s.codeType != kPdf417 && s.codeType != kDataMatrix;
  fuzz::CheckRendering([](RenderTarget& t) { return RenderLinear(t, linearSettings); }, c,
                       s.showText != 0, exported);
  return 0;
}
