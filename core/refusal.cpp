// SPDX-License-Identifier: Apache-2.0
#include "core/refusal.h"

#include "core/symbology.h"

namespace qm {

std::string RefusalMessage(const RefusalReason& reason, int codeType, int32_t dpi) {
  if (!reason.detail.empty()) return reason.detail;
  const Symbology* row = FindSymbology(codeType);
  const std::string label = row != nullptr ? std::string(row->label) : "the symbology";
  const std::string resolution = std::to_string(dpi) + " dpi";
  switch (reason.kind) {
    case Refusal::kNone:
      return {};
    case Refusal::kNoData:
      return "there is no data to encode";
    case Refusal::kInvalidData:
      if (row == nullptr) return "there is no symbology number " + std::to_string(codeType);
      return std::string(row->accepts);
    case Refusal::kTooMuchData:
      return "the data is more than the largest " + label + " symbol holds";
    case Refusal::kInputLimit:
      return label + " takes no more data here";
    case Refusal::kModuleSize:
      if (dpi <= 0) return "the resolution must be at least 1 dpi";
      return "the module size must be above 0 mm";
    case Refusal::kRatio:
      return "the wide-to-narrow ratio must be above 1";
    case Refusal::kExtentTooSmall:
      return "at " + resolution + " the symbol would be 0 pixels; choose a higher resolution or " +
             "larger modules";
    case Refusal::kExtentTooLarge:
      return "the resolution of " + resolution + " makes the symbol larger than 32-bit extents";
  }
  return {};
}

}  // namespace qm
