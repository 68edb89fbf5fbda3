// SPDX-License-Identifier: Apache-2.0
// The fewest codewords: a shortest path over positions and modes, counted
// in half codewords (a text value is one, any other codeword two).
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "pdf417/big_number.h"
#include "pdf417/compaction.h"

namespace qm {

namespace {

// Text: sub-mode * 2 + the parity of the values so far; byte: the bytes of
// the unfinished group of six; numeric: the digits of the unfinished group
// of 44.
constexpr int kText = 0;
constexpr int kByte = 8;
constexpr int kNumeric = 14;
constexpr int kStates = kNumeric + 44;
constexpr int kAlpha = 0;
constexpr int kLower = 1;
constexpr int kPunctuation = 3;

constexpr int32_t kInfinity = std::numeric_limits<int32_t>::max() / 2;
constexpr size_t kMaxCompacted = 3 * (kMaxPdf417Slots - 1) + 1;

constexpr int kPadValue = 29;

enum Action : uint8_t {
  kStart,
  kTextValue,      // the byte's value in the sub-mode
  kPunctShift,     // 29 and the byte's punctuation value
  kAlphaShift,     // 27 (in Lower) and the byte's Alpha value
  kSubLatch,       // the values of kLatches from the previous sub-mode
  kShiftToByte,    // pad if odd, 913 and the byte
  kLatchToByte,    // pad if odd, 901 or 924
  kLatchToNumber,  // pad if odd, 902
  kLatchToText,    // 900
  kByteValue,
  kDigit,
};

// The values of a latch from one sub-mode to another; none within one.
struct LatchValues {
  int count;
  int values[2];
};
constexpr LatchValues kLatches[4][4] = {
    {{0, {}}, {1, {27}}, {1, {28}}, {2, {28, 25}}},
    {{2, {28, 28}}, {0, {}}, {1, {28}}, {2, {28, 25}}},
    {{1, {28}}, {1, {27}}, {0, {}}, {1, {25}}},
    {{1, {29}}, {2, {29, 27}}, {2, {29, 28}}, {0, {}}},
};

int TextState(int subMode, int parity) { return kText + 2 * subMode + parity; }
bool IsText(int state) { return state < kByte; }
bool IsByte(int state) { return state >= kByte && state < kNumeric; }
bool IsDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }

// Codewords of a numeric group of k digits behind its leading 1.
int NumericCodewords(int k) { return k == 0 ? 0 : k / 3 + 1; }

struct Graph {
  std::vector<int32_t> cost;
  std::vector<uint8_t> from;
  std::vector<uint8_t> back;
  std::vector<uint8_t> action;

  explicit Graph(size_t n)
      : cost((n + 1) * kStates, kInfinity),
        from((n + 1) * kStates, 0),
        back((n + 1) * kStates, 0),
        action((n + 1) * kStates, kStart) {}

  int32_t At(size_t p, int s) const { return cost[p * kStates + s]; }
  void Relax(size_t p, int s, int32_t value, size_t fromPosition, int fromState, Action how) {
    const size_t i = p * kStates + s;
    if (value >= cost[i]) return;
    cost[i] = value;
    from[i] = static_cast<uint8_t>(fromState);
    back[i] = static_cast<uint8_t>(p - fromPosition);
    action[i] = how;
  }
};

struct Step {
  size_t position;  // the byte the step consumed, or where it happened
  int fromState;
  int toState;
  Action action;
};

// Writes the codewords of the steps.
class Writer {
 public:
  Writer(std::string_view data, std::vector<int32_t>& out) : data_(data), out_(out) {}

  void Apply(const Step& step) {
    const unsigned char c =
        step.position < data_.size() ? static_cast<unsigned char>(data_[step.position]) : 0;
    const int sub = (step.fromState - kText) / 2;
    switch (step.action) {
      case kStart:
        break;
      case kTextValue:
        values_.push_back(TextSubModeValue(sub, c));
        break;
      case kPunctShift:
        values_.push_back(kPadValue);
        values_.push_back(TextSubModeValue(kPunctuation, c));
        break;
      case kAlphaShift:
        values_.push_back(27);
        values_.push_back(TextSubModeValue(kAlpha, c));
        break;
      case kSubLatch: {
        const LatchValues& latch = kLatches[sub][(step.toState - kText) / 2];
        for (int i = 0; i < latch.count; ++i) values_.push_back(latch.values[i]);
        break;
      }
      case kShiftToByte:
        FlushText();
        out_.push_back(kShiftByte);
        out_.push_back(c);
        break;
      case kLatchToByte:
      case kLatchToNumber:
      case kLatchToText:
        Leave(step.fromState);
        if (step.action == kLatchToText) out_.push_back(kLatchText);
        break;
      case kByteValue:
        bytes_.push_back(static_cast<char>(c));
        break;
      case kDigit:
        digits_.push_back(static_cast<char>(c));
        break;
    }
  }

  void Finish(int state) { Leave(state); }

 private:
  void FlushText() {
    if (values_.size() % 2 != 0) values_.push_back(kPadValue);
    for (size_t i = 0; i < values_.size(); i += 2) out_.push_back(30 * values_[i] + values_[i + 1]);
    values_.clear();
  }

  void Leave(int state) {
    if (IsText(state)) {
      FlushText();
    } else if (IsByte(state)) {
      out_.push_back(bytes_.size() % 6 == 0 ? kLatchByteSix : kLatchByte);
      for (size_t g = 0; g < bytes_.size(); g += 6) {
        CompactByteGroup(session_, std::string_view(bytes_).substr(g, 6), out_);
      }
      bytes_.clear();
    } else {
      out_.push_back(kLatchNumeric);
      for (size_t g = 0; g < digits_.size(); g += 44) {
        CompactNumericGroup(session_, std::string_view(digits_).substr(g, 44), out_);
      }
      digits_.clear();
    }
  }

  std::string_view data_;
  std::vector<int32_t>& out_;
  std::vector<int> values_;
  std::string bytes_;
  std::string digits_;
  BigSession session_;
};

}  // namespace

std::vector<int32_t> CompactSmallest(std::string_view data) {
  data = data.substr(0, std::min(data.size(), kMaxCompacted));
  const size_t n = data.size();
  Graph graph(n);
  graph.Relax(0, TextState(kAlpha, 0), 0, 0, 0, kStart);

  // No switch pays after the last byte, so the last position has none.
  for (size_t p = 0; p < n; ++p) {
    // Out of byte and numeric compaction first, then the sub-mode latches,
    // then from text into byte and numeric compaction.
    for (int s = kByte; s < kStates; ++s) {
      const int32_t c = graph.At(p, s);
      if (c >= kInfinity) continue;
      graph.Relax(p, TextState(kAlpha, 0), c + 2, p, s, kLatchToText);
      if (IsByte(s)) {
        graph.Relax(p, kNumeric, c + 2, p, s, kLatchToNumber);
      } else {
        graph.Relax(p, kByte, c + 2, p, s, kLatchToByte);
      }
    }
    std::array<int32_t, 8> before{};
    for (int s = 0; s < 8; ++s) before[s] = graph.At(p, s);
    for (int s = 0; s < 8; ++s) {
      if (before[s] >= kInfinity) continue;
      const int sub = s / 2;
      const int parity = s % 2;
      for (int t = 0; t < 4; ++t) {
        const LatchValues& latch = kLatches[sub][t];
        if (latch.count == 0) continue;
        graph.Relax(p, TextState(t, (parity + latch.count) % 2), before[s] + latch.count, p, s,
                    kSubLatch);
      }
    }
    for (int s = 0; s < 8; ++s) {
      const int32_t c = graph.At(p, s);
      if (c >= kInfinity) continue;
      const int pad = s % 2;
      graph.Relax(p, kByte, c + pad + 2, p, s, kLatchToByte);
      graph.Relax(p, kNumeric, c + pad + 2, p, s, kLatchToNumber);
    }

    const auto ch = static_cast<unsigned char>(data[p]);
    for (int s = 0; s < 8; ++s) {
      const int32_t c = graph.At(p, s);
      if (c >= kInfinity) continue;
      const int sub = s / 2;
      const int parity = s % 2;
      if (TextSubModeValue(sub, ch) >= 0) {
        graph.Relax(p + 1, TextState(sub, 1 - parity), c + 1, p, s, kTextValue);
      }
      if (sub != kPunctuation && TextSubModeValue(kPunctuation, ch) >= 0) {
        graph.Relax(p + 1, s, c + 2, p, s, kPunctShift);
      }
      if (sub == kLower && ch != ' ' && TextSubModeValue(kAlpha, ch) >= 0) {
        graph.Relax(p + 1, s, c + 2, p, s, kAlphaShift);
      }
      // The pad before the shift latches Punctuation back to Alpha.
      const int after = sub == kPunctuation && parity == 1 ? kAlpha : sub;
      graph.Relax(p + 1, TextState(after, 0), c + parity + 4, p, s, kShiftToByte);
    }
    for (int j = 0; j < 6; ++j) {
      const int32_t c = graph.At(p, kByte + j);
      if (c < kInfinity) {
        graph.Relax(p + 1, kByte + (j + 1) % 6, c + (j == 5 ? 0 : 2), p, kByte + j, kByteValue);
      }
    }
    if (IsDigitByte(ch)) {
      for (int k = 0; k < 44; ++k) {
        const int32_t c = graph.At(p, kNumeric + k);
        if (c >= kInfinity) continue;
        const int32_t step = 2 * (NumericCodewords(k + 1) - NumericCodewords(k));
        graph.Relax(p + 1, kNumeric + (k + 1) % 44, c + step, p, kNumeric + k, kDigit);
      }
    }
  }

  int best = -1;
  int32_t bestCost = kInfinity;
  for (int s = 0; s < kStates; ++s) {
    const int32_t c = graph.At(n, s);
    if (c >= kInfinity) continue;
    const int32_t total = c + (IsText(s) ? s % 2 : 0);
    if (total < bestCost) {
      bestCost = total;
      best = s;
    }
  }
  std::vector<Step> steps;
  size_t p = n;
  int s = best;
  while (s >= 0) {
    const size_t i = p * kStates + static_cast<size_t>(s);
    const auto how = static_cast<Action>(graph.action[i]);
    if (how == kStart) break;
    const size_t back = graph.back[i];
    // A step that consumed a byte names it; a latch names its position.
    steps.push_back({back == 0 ? p : p - 1, graph.from[i], s, how});
    p -= back;
    s = graph.from[i];
  }
  std::reverse(steps.begin(), steps.end());

  std::vector<int32_t> out;
  {
    Writer writer(data, out);
    for (const Step& step : steps) writer.Apply(step);
    if (best >= 0) writer.Finish(best);
  }
  return out;
}

Pdf417Compaction CompactPdf417Smallest(const Pdf417Settings& settings) {
  Pdf417Compaction result;
  result.codewords.push_back(0);  // the length descriptor's slot
  const std::string_view input = StoredData(settings.data, settings.dataLength);
  if (input.empty()) return result;
  EscapedData escaped = ResolveEscapes(input);
  result.displayText = std::move(escaped.display);
  AppendPdf417Eci(settings, escaped.bytes, result.codewords);
  const std::vector<int32_t> codewords = CompactSmallest(escaped.bytes);
  result.codewords.insert(result.codewords.end(), codewords.begin(), codewords.end());
  return result;
}

}  // namespace qm
