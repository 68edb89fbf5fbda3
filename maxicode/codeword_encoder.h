// SPDX-License-Identifier: Apache-2.0
// MaxiCode's message codewords: bytes in code sets A to E with the fewest
// codewords, by shifts, latches, lock-ins and numeric compaction.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qm {

// Code sets A to E.
enum class MaxiSet : uint8_t { kA, kB, kC, kD, kE };

struct MaxiMessage {
  std::vector<uint8_t> codewords;
  MaxiSet endSet = MaxiSet::kA;  // the set the last codeword leaves (A, B or a locked C, D, E)
};

// Every byte is in some code set, so any bytes encode. The fewest
// codewords that a reader starting in set A turns back into `bytes`
// (found over all ways of switching sets: the choice at each byte depends
// only on the set it starts from). Time and memory grow with the length
// only: the caller bounds it.
MaxiMessage EncodeMaxiMessage(std::string_view bytes);

}  // namespace qm
