// SPDX-License-Identifier: Apache-2.0
#include "datamatrix/minimal_encodation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "datamatrix/encodation.h"

namespace qm {

namespace {

// The states of one position. C40, Text and X12 carry the values of an
// unfinished triple (0 to 2), EDIFACT the values of an unfinished group
// (0 to 3), Base 256 the bytes of its field so far (1 to 249, and 250 for
// 250 or more, where the length takes two codewords).
constexpr int kAscii = 0;
constexpr int kC40 = 1;
constexpr int kText = 4;
constexpr int kX12 = 7;
constexpr int kEdifact = 10;
constexpr int kBase256 = 14;  // field of 1 byte; 14 + 249 is 250 and over
constexpr int kLongField = 250;
constexpr int kStates = kBase256 + kLongField;

constexpr int32_t kInfinity = std::numeric_limits<int32_t>::max() / 2;

constexpr uint8_t kLatchBase256 = 231;
constexpr uint8_t kLatchX12 = 238;
constexpr uint8_t kLatchEdifact = 240;
constexpr uint8_t kEdifactUnlatch = 31;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }
bool IsTriple(int state) { return state >= kC40 && state < kEdifact; }
bool IsEdifact(int state) { return state >= kEdifact && state < kBase256; }
// The first state of the triple scheme a state belongs to.
int TripleBase(int state) { return kC40 + 3 * ((state - kC40) / 3); }

int X12Value(uint8_t b) {
  if (b == 13) return 0;
  if (b == '*') return 1;
  if (b == '>') return 2;
  if (b == ' ') return 3;
  if (IsDigit(b)) return b - '0' + 4;
  if (b >= 'A' && b <= 'Z') return b - 'A' + 14;
  return -1;
}

bool InEdifact(uint8_t b) { return b >= 32 && b <= 94; }

// Codewords of the EDIFACT group so far: six bits a value, whole bytes.
int EdifactBytes(int values) { return (6 * values + 7) / 8; }

// The ASCII codewords of a short tail (digit pairs taken where they meet,
// which no other ASCII choice beats; FNC1 is one codeword too).
int AsciiCost(std::string_view tail) {
  int cost = 0;
  for (size_t i = 0; i < tail.size(); ++i) {
    const auto b = static_cast<uint8_t>(tail[i]);
    if (IsDigit(b) && i + 1 < tail.size() && IsDigit(static_cast<uint8_t>(tail[i + 1]))) ++i;
    cost += b >= 128 ? 2 : 1;
  }
  return cost;
}

struct Graph {
  size_t positions;
  std::vector<int32_t> cost;
  std::vector<uint16_t> fromState;
  std::vector<uint8_t> fromBack;  // positions back to the previous node

  explicit Graph(size_t n)
      : positions(n + 1),
        cost(positions * kStates, kInfinity),
        fromState(positions * kStates, 0),
        fromBack(positions * kStates, 0) {}

  int32_t At(size_t position, int state) const { return cost[position * kStates + state]; }
  void Relax(size_t position, int state, int32_t value, size_t from, int previous) {
    const size_t i = position * kStates + state;
    if (value >= cost[i]) return;
    cost[i] = value;
    fromState[i] = static_cast<uint16_t>(previous);
    fromBack[i] = static_cast<uint8_t>(position - from);
  }

  MinimalPath PathTo(size_t position, int state, MinimalEnd end, int32_t total) const {
    MinimalPath path;
    path.end = end;
    path.codewords = total;
    for (;;) {
      path.nodes.push_back({static_cast<int32_t>(position), state});
      const size_t i = position * kStates + state;
      if (position == 0 && state == kAscii) break;
      const size_t back = fromBack[i];
      state = fromState[i];
      position -= back;
    }
    std::reverse(path.nodes.begin(), path.nodes.end());
    return path;
  }
};

}  // namespace

std::optional<MinimalPlan> PlanMinimalEncodation(std::string_view bytes, bool gs1) {
  if (bytes.size() >= static_cast<size_t>(kDataMatrixBufferBytes)) return std::nullopt;
  MinimalPlan plan;
  plan.bytes = std::string(bytes);
  plan.gs1 = gs1;
  const size_t n = bytes.size();
  Graph graph(n);
  graph.Relax(0, kAscii, 0, 0, kAscii);
  auto byteAt = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  auto isFnc1 = [&](uint8_t b) { return gs1 && b == 29; };

  for (size_t p = 0; p <= n; ++p) {
    // Back to ASCII first (a triple or group must be complete, a Base 256
    // field just ends), then the latches out of it.
    for (int s = kC40; s < kEdifact; s += 3) {
      if (graph.At(p, s) < kInfinity) graph.Relax(p, kAscii, graph.At(p, s) + 1, p, s);
    }
    for (int k = 0; k < 4; ++k) {
      const int32_t c = graph.At(p, kEdifact + k);
      // The unlatch is one more value in the group.
      if (c < kInfinity) {
        graph.Relax(p, kAscii, c + EdifactBytes(k + 1) - EdifactBytes(k), p, kEdifact + k);
      }
    }
    for (int f = 0; f < kLongField && static_cast<size_t>(f) < p; ++f) {
      const int32_t c = graph.At(p, kBase256 + f);
      if (c < kInfinity) graph.Relax(p, kAscii, c, p, kBase256 + f);
    }
    if (const int32_t c = graph.At(p, kAscii); c < kInfinity) {
      for (int s : {kC40, kText, kX12, kEdifact}) graph.Relax(p, s, c + 1, p, kAscii);
    }
    if (p == n) break;

    const uint8_t b = byteAt(p);
    if (const int32_t c = graph.At(p, kAscii); c < kInfinity) {
      const bool pair = p + 1 < n && IsDigit(b) && IsDigit(byteAt(p + 1));
      if (pair) graph.Relax(p + 2, kAscii, c + 1, p, kAscii);
      graph.Relax(p + 1, kAscii, c + (b >= 128 ? 2 : 1), p, kAscii);
      // Latch, length and the byte.
      if (!isFnc1(b)) graph.Relax(p + 1, kBase256, c + 3, p, kAscii);
    }
    if (isFnc1(b)) continue;
    for (int base : {kC40, kText}) {
      uint8_t values[4];
      const int count = SchemeValues(b, base == kText, values);
      for (int r = 0; r < 3; ++r) {
        const int32_t c = graph.At(p, base + r);
        if (c >= kInfinity) continue;
        graph.Relax(p + 1, base + (r + count) % 3, c + 2 * ((r + count) / 3), p, base + r);
      }
    }
    if (X12Value(b) >= 0) {
      for (int r = 0; r < 3; ++r) {
        const int32_t c = graph.At(p, kX12 + r);
        if (c < kInfinity)
          graph.Relax(p + 1, kX12 + (r + 1) % 3, c + (r == 2 ? 2 : 0), p, kX12 + r);
      }
    }
    if (InEdifact(b)) {
      for (int k = 0; k < 4; ++k) {
        const int32_t c = graph.At(p, kEdifact + k);
        if (c >= kInfinity) continue;
        const int32_t next =
            c + (k == 3 ? 3 - EdifactBytes(3) : EdifactBytes(k + 1) - EdifactBytes(k));
        graph.Relax(p + 1, kEdifact + (k + 1) % 4, next, p, kEdifact + k);
      }
    }
    for (int f = 0; f < kLongField && static_cast<size_t>(f) < p; ++f) {
      const int32_t c = graph.At(p, kBase256 + f);
      if (c >= kInfinity) continue;
      // The 250th byte makes the length two codewords.
      const int next = std::min(f + 1, kLongField - 1);
      graph.Relax(p + 1, kBase256 + next, c + 1 + (f == kLongField - 2 ? 1 : 0), p, kBase256 + f);
    }
  }

  auto consider = [&](MinimalPath& best, size_t position, int state, MinimalEnd end,
                      int32_t extra) {
    const int32_t c = graph.At(position, state);
    if (c >= kInfinity || (best.codewords >= 0 && c + extra >= best.codewords)) return;
    best = graph.PathTo(position, state, end, c + extra);
  };
  consider(plan.padded, n, kAscii, MinimalEnd::kPlain, 0);
  for (int base : {kC40, kText, kX12}) {
    consider(plan.padded, n, base, MinimalEnd::kPlain, 0);
    // Two values over: Shift 1 completes the triple (X12 has no shift).
    if (base != kX12) consider(plan.padded, n, base + 2, MinimalEnd::kPlain, 2);
  }
  // A group of one value and the unlatch would need three codewords of
  // room to be read as EDIFACT; the ASCII tail below always beats it.
  consider(plan.padded, n, kEdifact, MinimalEnd::kPlain, 0);
  consider(plan.padded, n, kEdifact + 2, MinimalEnd::kPlain, 1);
  consider(plan.padded, n, kEdifact + 3, MinimalEnd::kPlain, 0);
  for (int f = 0; f < kLongField - 1 && static_cast<size_t>(f) < n; ++f) {
    consider(plan.padded, n, kBase256 + f, MinimalEnd::kPlain, 0);
  }
  if (n >= static_cast<size_t>(kLongField)) {
    consider(plan.longField, n, kBase256 + kLongField - 1, MinimalEnd::kPlain, 0);
  }
  // One ASCII codeword after a triple: readers take the last codeword of a
  // symbol as ASCII, so no unlatch is needed where it fills the symbol,
  // and where it does not the unlatch has room (see EmitMinimal).
  for (size_t tail = 1; tail <= 2 && tail <= n; ++tail) {
    const std::string_view rest = bytes.substr(n - tail);
    if (AsciiCost(rest) != 1) continue;
    for (int base : {kC40, kText, kX12}) {
      consider(plan.padded, n - tail, base, MinimalEnd::kOneAscii, 1);
    }
  }
  // Likewise readers go back to ASCII at a group's start with at most two
  // codewords left.
  for (size_t tail = 1; tail <= 4 && tail <= n; ++tail) {
    const int cost = AsciiCost(bytes.substr(n - tail));
    if (cost <= 2) consider(plan.padded, n - tail, kEdifact, MinimalEnd::kEdifactAscii, cost);
  }
  return plan;
}

namespace {

// The codewords before the data: the ECI's, and FNC1 of GS1 data. They
// count toward the size like the data's own.
int32_t PrefixCodewords(const MinimalPlan& plan) {
  const int32_t eci =
      plan.eci >= 0 ? 1 + static_cast<int32_t>(DataMatrixEciCodewords(plan.eci).size()) : 0;
  return eci + (plan.gs1 ? 1 : 0);
}

}  // namespace

int32_t MinimalCodewords(const MinimalPlan& plan) {
  const int32_t prefix = PrefixCodewords(plan);
  int32_t best = kInfinity;
  if (plan.padded.codewords >= 0) best = plan.padded.codewords;
  if (plan.longField.codewords >= 0) best = std::min(best, plan.longField.codewords - 1);
  return best + prefix;
}

bool FitsCapacity(const MinimalPlan& plan, int32_t capacity) {
  const int32_t prefix = PrefixCodewords(plan);
  if (plan.padded.codewords >= 0 && plan.padded.codewords + prefix <= capacity) return true;
  return plan.longField.codewords >= 0 && plan.longField.codewords + prefix <= capacity + 1;
}

std::string SchemesOf(const MinimalPath& path) {
  std::string out;
  for (const MinimalNode& node : path.nodes) {
    const int s = node.state;
    const char letter = s == kAscii              ? 'A'
                        : IsEdifact(s)           ? 'E'
                        : s >= kBase256          ? 'B'
                        : TripleBase(s) == kC40  ? 'C'
                        : TripleBase(s) == kText ? 'T'
                                                 : 'X';
    if (out.empty() || out.back() != letter) out.push_back(letter);
  }
  if (path.end != MinimalEnd::kPlain) out.push_back('A');
  return out;
}

namespace {

// Writes the codewords of a path, scheme by scheme.
class Emitter {
 public:
  Emitter(const MinimalPlan& plan, int32_t capacity) : plan_(plan), capacity_(capacity) {
    if (plan.eci >= 0) {
      out_.push_back(kEciCodeword);
      for (const uint8_t c : DataMatrixEciCodewords(plan.eci)) out_.push_back(c);
    }
    if (plan.gs1) out_.push_back(kFnc1);
  }

  int32_t Room() const { return capacity_ - static_cast<int32_t>(out_.size()); }

  void Latch(int state) {
    if (state == kEdifact) {
      out_.push_back(kLatchEdifact);
    } else {
      const int base = TripleBase(state);
      out_.push_back(base == kC40 ? kLatchC40 : base == kText ? kLatchText : kLatchX12);
    }
  }

  void Unlatch(int state) {
    if (IsTriple(state)) {
      out_.push_back(kUnlatch);
    } else if (IsEdifact(state)) {
      PushEdifact(kEdifactUnlatch);
      FlushEdifact();
    } else if (state >= kBase256) {
      CloseField(false);
    }
  }

  void Ascii(size_t p, size_t length) {
    const auto b = Byte(p);
    if (length == 2) {
      out_.push_back(static_cast<uint8_t>(kDigitPairBase + 10 * (b - '0') + (Byte(p + 1) - '0')));
    } else if (plan_.gs1 && b == 29) {
      out_.push_back(kFnc1);
    } else if (b >= 128) {
      out_.push_back(kUpperShift);
      out_.push_back(static_cast<uint8_t>(b - 127));
    } else {
      out_.push_back(static_cast<uint8_t>(b + 1));
    }
  }

  // The ASCII codewords of the bytes from p to the end.
  void AsciiTail(size_t p) {
    while (p < plan_.bytes.size()) {
      const bool pair = p + 1 < plan_.bytes.size() && IsDigit(Byte(p)) && IsDigit(Byte(p + 1));
      Ascii(p, pair ? 2 : 1);
      p += pair ? 2 : 1;
    }
  }

  void Scheme(int state, size_t p) {
    const uint8_t b = Byte(p);
    if (IsTriple(state)) {
      const int base = TripleBase(state);
      if (base == kX12) {
        PushTriple(static_cast<uint8_t>(X12Value(b)));
      } else {
        uint8_t values[4];
        const int count = SchemeValues(b, base == kText, values);
        for (int i = 0; i < count; ++i) PushTriple(values[i]);
      }
    } else if (IsEdifact(state)) {
      PushEdifact(b & 63);
    } else {
      if (!inField_) {
        out_.push_back(kLatchBase256);
        inField_ = true;
        field_.clear();
      }
      field_.push_back(b);
    }
  }

  // Ends the data in `state`.
  bool Finish(int state, MinimalEnd end, size_t tailStart, bool toSymbolEnd) {
    if (end == MinimalEnd::kOneAscii) {
      if (Room() >= 2) out_.push_back(kUnlatch);
      AsciiTail(tailStart);
    } else if (end == MinimalEnd::kEdifactAscii) {
      if (Room() >= 3) {
        PushEdifact(kEdifactUnlatch);
        FlushEdifact();
      }
      AsciiTail(tailStart);
    } else if (IsTriple(state)) {
      if (triple_.size() == 2) PushTriple(0);  // Shift 1 as the pad
      if (!triple_.empty()) return false;
      if (Room() >= 2) out_.push_back(kUnlatch);
    } else if (IsEdifact(state)) {
      // At a group's start with two codewords or fewer left a reader is
      // back in ASCII by itself.
      if (!edifact_.empty() || Room() >= 3) {
        PushEdifact(kEdifactUnlatch);
        FlushEdifact();
      }
    } else if (state >= kBase256) {
      CloseField(toSymbolEnd);
    }
    if (static_cast<int32_t>(out_.size()) > capacity_) return false;
    // Base 256 codewords are randomised by their position, counted from 1.
    for (size_t i : randomised_) {
      const int pseudo = (149 * static_cast<int>(i + 1)) % 255 + 1;
      const int v = out_[i] + pseudo;
      out_[i] = static_cast<uint8_t>(v <= 255 ? v : v - 256);
    }
    return ok_;
  }

  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  uint8_t Byte(size_t p) const { return static_cast<uint8_t>(plan_.bytes[p]); }

  void PushTriple(uint8_t value) {
    triple_.push_back(value);
    if (triple_.size() < 3) return;
    const int packed = 1600 * triple_[0] + 40 * triple_[1] + triple_[2] + 1;
    out_.push_back(static_cast<uint8_t>(packed >> 8));
    out_.push_back(static_cast<uint8_t>(packed & 0xFF));
    triple_.clear();
  }

  void PushEdifact(uint8_t value) {
    edifact_.push_back(value);
    if (edifact_.size() == 4) FlushEdifact();
  }

  // The group's values, six bits each, in whole bytes (the last one filled
  // with zero bits).
  void FlushEdifact() {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) bits = (bits << 6) | (i < edifact_.size() ? edifact_[i] : 0);
    const int bytes = EdifactBytes(static_cast<int>(edifact_.size()));
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<uint8_t>(bits >> (16 - 8 * i)));
    edifact_.clear();
  }

  void CloseField(bool toSymbolEnd) {
    if (!inField_) return;
    inField_ = false;
    const size_t n = field_.size();
    std::vector<uint8_t> length;
    if (toSymbolEnd) {
      length = {0};
    } else if (n <= 249) {
      length = {static_cast<uint8_t>(n)};
    } else if (n <= 1555) {
      length = {static_cast<uint8_t>(n / 250 + 249), static_cast<uint8_t>(n % 250)};
    } else {
      ok_ = false;
      return;
    }
    for (uint8_t v : length) {
      randomised_.push_back(out_.size());
      out_.push_back(v);
    }
    for (uint8_t v : field_) {
      randomised_.push_back(out_.size());
      out_.push_back(v);
    }
  }

  const MinimalPlan& plan_;
  int32_t capacity_;
  std::vector<uint8_t> out_;
  std::vector<uint8_t> triple_;
  std::vector<uint8_t> edifact_;
  std::vector<uint8_t> field_;
  std::vector<size_t> randomised_;
  bool inField_ = false;
  bool ok_ = true;
};

}  // namespace

std::optional<std::vector<uint8_t>> EmitMinimal(const MinimalPlan& plan, int32_t capacity) {
  const int32_t prefix = PrefixCodewords(plan);
  const MinimalPath* path = nullptr;
  bool toSymbolEnd = false;
  if (plan.padded.codewords >= 0 && plan.padded.codewords + prefix <= capacity) {
    path = &plan.padded;
  } else if (plan.longField.codewords >= 0 && plan.longField.codewords + prefix <= capacity) {
    path = &plan.longField;
  } else if (plan.longField.codewords >= 0 && plan.longField.codewords + prefix == capacity + 1) {
    path = &plan.longField;
    toSymbolEnd = true;
  }
  if (path == nullptr || path->nodes.empty()) return std::nullopt;

  Emitter emitter(plan, capacity);
  for (size_t i = 1; i < path->nodes.size(); ++i) {
    const MinimalNode from = path->nodes[i - 1];
    const MinimalNode to = path->nodes[i];
    if (to.position == from.position) {
      if (to.state == kAscii) {
        emitter.Unlatch(from.state);
      } else {
        emitter.Latch(to.state);
      }
    } else if (to.state == kAscii && from.state == kAscii) {
      emitter.Ascii(static_cast<size_t>(from.position),
                    static_cast<size_t>(to.position - from.position));
    } else {
      emitter.Scheme(to.state, static_cast<size_t>(from.position));
    }
  }
  const MinimalNode last = path->nodes.back();
  if (!emitter.Finish(last.state, path->end, static_cast<size_t>(last.position), toSymbolEnd)) {
    return std::nullopt;
  }
  return emitter.Take();
}

}  // namespace qm
