// SPDX-License-Identifier: Apache-2.0
#include "gs1/ai_table.h"

#include <algorithm>

namespace qm::gs1 {

const AiEntry* FindAi(std::string_view ai) {
  const AiEntry* end = kAiTable + kAiTableSize;
  const AiEntry* found = std::lower_bound(
      kAiTable, end, ai, [](const AiEntry& e, std::string_view key) { return e.ai < key; });
  // The lower bound of a missing identifier is the end or the next larger entry, so only an exact
  // match counts.
  if (found == end || found->ai != ai) return nullptr;
  return found;
}

}  // namespace qm::gs1
