// SPDX-License-Identifier: Apache-2.0
#include "maxicode/codeword_encoder.h"

#include <array>
#include <climits>
#include <cstddef>

#include "maxicode/tables.h"

namespace qm {

namespace {

constexpr int kSets = 5;
constexpr int kA = 0;
constexpr int kB = 1;

// The function values of the code sets (the tables mark them -1).
constexpr uint8_t kNumericShift = 31;
constexpr uint8_t kTwoShiftA = 56;    // set B
constexpr uint8_t kThreeShiftA = 57;  // set B
constexpr uint8_t kLatchAFromB = 63;
constexpr uint8_t kLatchBFromA = 63;
constexpr uint8_t kLatchAFromCde = 58;
constexpr uint8_t kLatchBFromCde = 63;
// LOCK IN, in the set just shifted to: C 60, D 61, E 62.
constexpr uint8_t kLockIn[kSets] = {0, 0, 60, 61, 62};
// SHIFT to set [to] from set [from]; 0 where the set has none.
constexpr uint8_t kShift[kSets][kSets] = {{0, 59, 60, 61, 62},
                                          {59, 0, 60, 61, 62},
                                          {0, 0, 0, 61, 62},
                                          {0, 0, 60, 0, 62},
                                          {0, 0, 60, 61, 0}};

// The value of each byte in each set (its first, where a set has two), or
// -1.
struct ByteValues {
  std::array<std::array<int8_t, 256>, kSets> value{};
  ByteValues() {
    for (auto& set : value) set.fill(-1);
    for (int s = 0; s < kSets; ++s) {
      for (int v = 63; v >= 0; --v) {
        const int16_t byte = kMaxiCodeSets[s][v];
        if (byte >= 0) value[s][byte] = static_cast<int8_t>(v);
      }
    }
  }
};

const ByteValues& Values() {
  static const ByteValues values;
  return values;
}

// How a state (position, set) was reached.
enum class Step : uint8_t { kNone, kChar, kNumeric, kShift, kTwoShiftA, kThreeShiftA, kLatch };

struct Cell {
  int cost = INT_MAX;
  Step step = Step::kNone;
  int8_t from = 0;   // the set before
  int8_t shift = 0;  // kShift: the set shifted to
};

// Codewords to stay in `to` from set `from` (latch or shift and lock in),
// or 0 when it is the same set.
int LatchCost(int from, int to) {
  if (from == to) return 0;
  return to <= kB ? 1 : 2;
}

void EmitLatch(int from, int to, std::vector<uint8_t>& out) {
  if (to == kA) {
    out.push_back(from == kB ? kLatchAFromB : kLatchAFromCde);
  } else if (to == kB) {
    out.push_back(from == kA ? kLatchBFromA : kLatchBFromCde);
  } else {
    out.push_back(kShift[from][to]);
    out.push_back(kLockIn[to]);
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

MaxiMessage EncodeMaxiMessage(std::string_view bytes) {
  const auto& v = Values().value;
  const size_t n = bytes.size();
  auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::vector<std::array<Cell, kSets>> cells(n + 1);
  cells[0][kA].cost = 0;

  auto relax = [&](size_t at, int set, int cost, Step step, int from, int shift) {
    Cell& c = cells[at][set];
    if (cost < c.cost) c = Cell{cost, step, static_cast<int8_t>(from), static_cast<int8_t>(shift)};
  };

  for (size_t i = 0; i <= n; ++i) {
    // Latches and lock-ins take no byte: settle them among the five sets
    // first (costs are positive, so five rounds are enough).
    for (int round = 0; round < kSets; ++round) {
      for (int from = 0; from < kSets; ++from) {
        if (cells[i][from].cost == INT_MAX) continue;
        for (int to = 0; to < kSets; ++to) {
          if (to == from) continue;
          relax(i, to, cells[i][from].cost + LatchCost(from, to), Step::kLatch, from, 0);
        }
      }
    }
    if (i == n) break;
    const unsigned char b = byteAt(i);
    for (int s = 0; s < kSets; ++s) {
      const int cost = cells[i][s].cost;
      if (cost == INT_MAX) continue;
      if (v[s][b] >= 0) relax(i + 1, s, cost + 1, Step::kChar, s, 0);
      // Nine digits in NS and five codewords, from any set.
      if (i + 9 <= n) {
        bool digits = true;
        for (size_t k = i; k < i + 9 && digits; ++k) digits = IsDigit(bytes[k]);
        if (digits) relax(i + 9, s, cost + 6, Step::kNumeric, s, 0);
      }
      for (int t = 0; t < kSets; ++t) {
        if (kShift[s][t] != 0 && v[t][b] >= 0) relax(i + 1, s, cost + 2, Step::kShift, s, t);
      }
      if (s == kB) {
        auto inA = [&](size_t count) {
          if (i + count > n) return false;
          for (size_t k = i; k < i + count; ++k) {
            if (v[kA][byteAt(k)] < 0) return false;
          }
          return true;
        };
        if (inA(2)) relax(i + 2, s, cost + 3, Step::kTwoShiftA, s, 0);
        if (inA(3)) relax(i + 3, s, cost + 4, Step::kThreeShiftA, s, 0);
      }
    }
  }

  int best = kA;
  for (int s = 0; s < kSets; ++s) {
    if (cells[n][s].cost < cells[n][best].cost) best = s;
  }

  // Walk back to the start, then write the steps out in order.
  struct Taken {
    size_t at;  // position after the step
    int set;
  };
  std::vector<Taken> path;
  size_t at = n;
  int set = best;
  while (cells[at][set].step != Step::kNone) {
    path.push_back({at, set});
    const Cell& c = cells[at][set];
    switch (c.step) {
      case Step::kChar:
      case Step::kShift:
        at -= 1;
        break;
      case Step::kNumeric:
        at -= 9;
        break;
      case Step::kTwoShiftA:
        at -= 2;
        break;
      case Step::kThreeShiftA:
        at -= 3;
        break;
      default:
        break;
    }
    set = c.from;
  }

  MaxiMessage message;
  message.endSet = static_cast<MaxiSet>(best);
  message.codewords.reserve(static_cast<size_t>(cells[n][best].cost));
  std::vector<uint8_t>& out = message.codewords;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const Cell& c = cells[it->at][it->set];
    switch (c.step) {
      case Step::kChar:
        out.push_back(static_cast<uint8_t>(v[it->set][byteAt(it->at - 1)]));
        break;
      case Step::kShift:
        out.push_back(kShift[c.from][c.shift]);
        out.push_back(static_cast<uint8_t>(v[c.shift][byteAt(it->at - 1)]));
        break;
      case Step::kNumeric: {
        uint32_t number = 0;
        for (size_t k = it->at - 9; k < it->at; ++k) {
          number = number * 10 + static_cast<uint32_t>(bytes[k] - '0');
        }
        out.push_back(kNumericShift);
        for (int shift = 24; shift >= 0; shift -= 6) {
          out.push_back(static_cast<uint8_t>((number >> shift) & 0x3F));
        }
        break;
      }
      case Step::kTwoShiftA:
      case Step::kThreeShiftA: {
        const size_t count = c.step == Step::kTwoShiftA ? 2 : 3;
        out.push_back(c.step == Step::kTwoShiftA ? kTwoShiftA : kThreeShiftA);
        for (size_t k = it->at - count; k < it->at; ++k) {
          out.push_back(static_cast<uint8_t>(v[kA][byteAt(k)]));
        }
        break;
      }
      case Step::kLatch:
        EmitLatch(c.from, it->set, out);
        break;
      case Step::kNone:
        break;
    }
  }
  return message;
}

}  // namespace qm
