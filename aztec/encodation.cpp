// SPDX-License-Identifier: Apache-2.0
#include "aztec/encodation.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>

#include "aztec/tables.h"

namespace qm {

namespace {

using M = AztecMode;
constexpr int kModes = kAztecModeCount;
constexpr int32_t kUnreached = std::numeric_limits<int32_t>::max() / 4;

int Index(M m) { return static_cast<int>(m); }

// The direct latches, as code values in the mode latched from (0: none).
// Every other change of mode is a chain of these.
constexpr int kDirectLatch[kModes][kModes] = {
    // to: upper lower mixed punct digit
    {0, 28, 29, 0, 30},  // from upper
    {0, 0, 29, 0, 30},   // from lower
    {29, 28, 0, 30, 0},  // from mixed
    {31, 0, 0, 0, 0},    // from punct
    {14, 0, 0, 0, 0},    // from digit
};

// The cheapest chain of latches between every two modes (Floyd-Warshall
// over the direct ones), with the first mode of each chain.
struct LatchTable {
  std::array<std::array<int, kModes>, kModes> cost{};
  std::array<std::array<int, kModes>, kModes> next{};
};

constexpr LatchTable BuildLatches() {
  LatchTable t{};
  for (int a = 0; a < kModes; ++a) {
    for (int b = 0; b < kModes; ++b) {
      t.cost[a][b] = a == b ? 0 : kDirectLatch[a][b] != 0 ? (a == 4 ? 4 : 5) : kUnreached;
      t.next[a][b] = b;
    }
  }
  for (int k = 0; k < kModes; ++k) {
    for (int a = 0; a < kModes; ++a) {
      for (int b = 0; b < kModes; ++b) {
        if (t.cost[a][k] + t.cost[k][b] < t.cost[a][b]) {
          t.cost[a][b] = t.cost[a][k] + t.cost[k][b];
          t.next[a][b] = t.next[a][k];
        }
      }
    }
  }
  return t;
}

constexpr LatchTable kLatch = BuildLatches();
static_assert(kLatch.cost[1][0] == 9, "lower to upper goes through digit");
static_assert(kLatch.cost[4][3] == 14, "digit to punct goes through upper and mixed");

enum class Step : uint8_t {
  kNone,
  kChar,            // a character of the mode
  kPair,            // a punct pair in punct
  kShiftPunct,      // P/S and one punct character
  kShiftPunctPair,  // P/S and a punct pair
  kShiftUpper,      // U/S and an upper character (from lower or digit)
  kFlag,            // FLG(n) in punct
  kShiftFlag,       // P/S FLG(n)
  kBinary,          // B/S and the bytes from `from`
};

struct Arrival {
  Step step = Step::kNone;
  int32_t from = 0;
};

int FlagDigits(int32_t symbol) {
  if (symbol == kAztecFnc1) return 0;
  int value = symbol - kAztecEciBase;
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

bool IsByte(int32_t s) { return s >= 0 && s <= 255; }

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Put(int value, int bits) {
    for (int i = bits - 1; i >= 0; --i) out_.push_back(static_cast<uint8_t>((value >> i) & 1));
  }

 private:
  std::vector<uint8_t>& out_;
};

void PutLatches(BitWriter& w, int from, int to) {
  while (from != to) {
    const int hop = kLatch.next[from][to];
    w.Put(kDirectLatch[from][hop], from == 4 ? 4 : 5);
    from = hop;
  }
}

void PutFlag(BitWriter& w, int32_t symbol) {
  w.Put(kAztecFlag, 5);
  const int digits = FlagDigits(symbol);
  w.Put(digits, 3);
  if (digits == 0) return;
  int divisor = 1;
  for (int i = 1; i < digits; ++i) divisor *= 10;
  const int value = symbol - kAztecEciBase;
  for (; divisor > 0; divisor /= 10) w.Put((value / divisor) % 10 + 2, 4);
}

}  // namespace

std::vector<int32_t> AztecSymbolsOf(std::string_view bytes) {
  std::vector<int32_t> out;
  out.reserve(bytes.size());
  for (char c : bytes) out.push_back(static_cast<uint8_t>(c));
  return out;
}

// A shortest path over (symbols encoded, mode latched): every way a code
// sequence can take the next symbols (a character, a pair, a shift and its
// character, a flag, a Binary Shift of 1 to 2078 bytes) is an edge that
// keeps the mode, and the latches at each position are the cheapest chains
// between modes. Shifts return to the mode they left, so nothing else
// about the past matters, and the path found is the fewest bits.
std::vector<uint8_t> EncodeAztecBits(std::span<const int32_t> symbols) {
  const size_t n = symbols.size();
  // best[j][m]: the fewest bits for symbols [0, j) ending latched in m;
  // arrived[j][m]: the same before the latches at j; latchedFrom: the mode
  // the latches at j started from.
  std::vector<std::array<int32_t, kModes>> best(n + 1), arrived(n + 1);
  std::vector<std::array<Arrival, kModes>> how(n + 1);
  std::vector<std::array<uint8_t, kModes>> latchedFrom(n + 1);
  for (auto& row : best) row.fill(kUnreached);
  for (auto& row : arrived) row.fill(kUnreached);

  // Long binary runs (32 bytes and more) cost 21 + 8 per byte: the best
  // start of one ending at j is the smallest best[s][m] - 8 s over the
  // window of starts, kept in a deque per mode.
  std::array<std::deque<int32_t>, 3> window;
  size_t runStart = 0;  // symbols [runStart, j) are all bytes

  auto reach = [&](size_t j, int m, int32_t cost, Step step, size_t from) {
    if (cost < arrived[j][m]) {
      arrived[j][m] = cost;
      how[j][m] = {step, static_cast<int32_t>(from)};
    }
  };

  arrived[0][Index(M::kUpper)] = 0;
  for (size_t j = 0; j <= n; ++j) {
    if (j > 0) {
      const int32_t s = symbols[j - 1];
      if (!IsByte(s)) {
        runStart = j;
        for (auto& d : window) d.clear();
      }
      for (int m = 0; m < kModes; ++m) {
        const int32_t base = best[j - 1][m];
        if (base >= kUnreached) continue;
        const int bits = m == 4 ? 4 : 5;
        if (IsByte(s)) {
          const auto b = static_cast<uint8_t>(s);
          if (AztecCharValue(static_cast<M>(m), b) >= 0)
            reach(j, m, base + bits, Step::kChar, j - 1);
          if (m != 3 && AztecCharValue(M::kPunct, b) >= 0) {
            reach(j, m, base + bits + 5, Step::kShiftPunct, j - 1);
          }
          if ((m == 1 || m == 4) && AztecCharValue(M::kUpper, b) >= 0) {
            reach(j, m, base + bits + 5, Step::kShiftUpper, j - 1);
          }
        } else {
          const int flag = 8 + 4 * FlagDigits(s);
          if (m == 3) {
            reach(j, m, base + flag, Step::kFlag, j - 1);
          } else {
            reach(j, m, base + bits + flag, Step::kShiftFlag, j - 1);
          }
        }
      }
      if (j >= 2 && IsByte(s) && IsByte(symbols[j - 2]) &&
          AztecPunctPair(static_cast<uint8_t>(symbols[j - 2]), static_cast<uint8_t>(s)) >= 0) {
        for (int m = 0; m < kModes; ++m) {
          const int32_t base = best[j - 2][m];
          if (base >= kUnreached) continue;
          if (m == 3) {
            reach(j, m, base + 5, Step::kPair, j - 2);
          } else {
            reach(j, m, base + (m == 4 ? 4 : 5) + 5, Step::kShiftPunctPair, j - 2);
          }
        }
      }
      // Binary Shift from upper, lower or mixed, back to the same mode.
      for (int m = 0; m < 3; ++m) {
        for (size_t len = 1; len <= 31 && len <= j - runStart; ++len) {
          const int32_t base = best[j - len][m];
          if (base >= kUnreached) continue;
          reach(j, m, base + 10 + 8 * static_cast<int32_t>(len), Step::kBinary, j - len);
        }
        auto& d = window[m];
        if (j >= runStart + 32) {
          const size_t start = j - 32;
          const auto key = [&](size_t at) { return best[at][m] - 8 * static_cast<int32_t>(at); };
          if (best[start][m] < kUnreached) {
            while (!d.empty() && key(static_cast<size_t>(d.back())) >= key(start)) d.pop_back();
            d.push_back(static_cast<int32_t>(start));
          }
        }
        while (!d.empty() && static_cast<size_t>(d.front()) + kAztecMaxBinaryRun < j) d.pop_front();
        if (!d.empty()) {
          const auto from = static_cast<size_t>(d.front());
          reach(j, m, best[from][m] + 21 + 8 * static_cast<int32_t>(j - from), Step::kBinary, from);
        }
      }
    }
    for (int to = 0; to < kModes; ++to) {
      for (int m = 0; m < kModes; ++m) {
        if (arrived[j][m] >= kUnreached) continue;
        const int32_t cost = arrived[j][m] + kLatch.cost[m][to];
        if (cost < best[j][to]) {
          best[j][to] = cost;
          latchedFrom[j][to] = static_cast<uint8_t>(m);
        }
      }
    }
  }

  // Back from the cheapest end, then written forwards.
  struct Piece {
    int latchFrom, latchTo;  // the latches at `to` before the step after it
    Step step;
    int mode;
    size_t from, to;
  };
  std::vector<Piece> pieces;
  int mode = static_cast<int>(std::min_element(best[n].begin(), best[n].end()) - best[n].begin());
  const int32_t total = best[n][mode];
  size_t j = n;
  while (true) {
    const int before = latchedFrom[j][mode];
    const Arrival a = how[j][before];
    pieces.push_back({before, mode, a.step, before, static_cast<size_t>(a.from), j});
    if (j == 0) break;
    mode = before;
    j = static_cast<size_t>(a.from);
  }
  std::reverse(pieces.begin(), pieces.end());

  std::vector<uint8_t> bits;
  bits.reserve(static_cast<size_t>(total));
  BitWriter w(bits);
  for (const Piece& p : pieces) {
    const int m = p.mode;
    const int codeBits = m == 4 ? 4 : 5;
    const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(symbols[i]); };
    switch (p.step) {
      case Step::kNone:
        break;
      case Step::kChar:
        w.Put(AztecCharValue(static_cast<M>(m), byteAt(p.from)), codeBits);
        break;
      case Step::kPair:
        w.Put(AztecPunctPair(byteAt(p.from), byteAt(p.from + 1)), 5);
        break;
      case Step::kShiftPunct:
        w.Put(kAztecPunctShift, codeBits);
        w.Put(AztecCharValue(M::kPunct, byteAt(p.from)), 5);
        break;
      case Step::kShiftPunctPair:
        w.Put(kAztecPunctShift, codeBits);
        w.Put(AztecPunctPair(byteAt(p.from), byteAt(p.from + 1)), 5);
        break;
      case Step::kShiftUpper:
        w.Put(m == 4 ? kAztecUpperShiftDigit : kAztecUpperShiftLower, codeBits);
        w.Put(AztecCharValue(M::kUpper, byteAt(p.from)), 5);
        break;
      case Step::kFlag:
        PutFlag(w, symbols[p.from]);
        break;
      case Step::kShiftFlag:
        w.Put(kAztecPunctShift, codeBits);
        PutFlag(w, symbols[p.from]);
        break;
      case Step::kBinary: {
        const auto length = static_cast<int>(p.to - p.from);
        w.Put(kAztecBinaryShift, 5);
        if (length <= 31) {
          w.Put(length, 5);
        } else {
          w.Put(0, 5);
          w.Put(length - 31, 11);
        }
        for (size_t i = p.from; i < p.to; ++i) w.Put(byteAt(i), 8);
        break;
      }
    }
    PutLatches(w, p.latchFrom, p.latchTo);
  }
  return bits;
}

}  // namespace qm
