// SPDX-License-Identifier: Apache-2.0
// Why a renderer drew nothing. Renderers still return 0 or 1; when they
// return 0 they also leave the reason in the target, so that every output
// can tell the person what to change instead of guessing.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

enum class Refusal : uint8_t {
  kNone = 0,
  kNoData,          // there is nothing to encode
  kInvalidData,     // a character or length the symbology does not take
  kTooMuchData,     // more than the largest symbol holds
  kInputLimit,      // beyond a limit on typed input
  kModuleSize,      // a module size or bar height of zero or less after conversion
  kRatio,           // a ratio at which wide and narrow elements are not distinct
  kExtentTooSmall,  // the symbol would be 0 pixels
  kExtentTooLarge,  // an extent beyond what 32 bits hold
};

// The reason and, where it helps, what the symbology takes instead
// ("EAN-8 takes 7 or 8 digits").
struct RefusalReason {
  Refusal kind = Refusal::kNone;
  std::string detail;  // a whole clause for a person; empty for the usual wording
};

// The reason worded for a person in one line, without a final full stop:
// the detail when the renderer gave one, otherwise the usual wording of the
// kind for that symbology (codeType) and resolution ("EAN-8 takes 7 or 8
// digits", "there is no data to encode"). Empty for kNone.
std::string RefusalMessage(const RefusalReason& reason, int codeType, int32_t dpi);

}  // namespace qm
