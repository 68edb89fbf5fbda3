// SPDX-License-Identifier: Apache-2.0
#include "qrcode/segmentation.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/eci.h"

namespace qm {

namespace {

// Splits data into numeric, alphanumeric and byte segments at the lowest bit cost, then writes
// such segments out as data codewords. The overloads that take a version or version group turn it
// into QrSegmentRules and call the general ones, so other symbol kinds share the same code with
// rules of their own. QrDataCodewordsFor measures the segments through QrSegmentationBits before
// it writes a bit, which is why the writing loop has no checks. In GS1 data a literal '%' is two
// alphanumeric units, and the cost search, the count field and the payload must agree on that.
constexpr unsigned char kGroupSeparator = 0x1D;
constexpr uint32_t kEciIndicator = 0x7;
constexpr uint32_t kFnc1FirstIndicator = 0x5;

// The ECI designator of the header, -1 for none.
int EciOf(const QrDataOptions& options) { return options.eciUtf8 ? kEciUtf8 : options.eci; }

// An ECI designator takes one, two or three bytes, its leading bits saying
// which.
int EciDesignatorBits(int eci) { return eci < 128 ? 8 : eci < 16384 ? 16 : 24; }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool Accepts(QrMode mode, unsigned char c, bool gs1) {
  switch (mode) {
    case QrMode::kNumeric:
      return IsDigit(c);
    case QrMode::kAlphanumeric:
      // The table of values has no entry for 0x1D, so GS1 data has to let the separator through
      // here.
      return QrAlphanumericValue(c) >= 0 || (gs1 && c == kGroupSeparator);
    case QrMode::kByte:
      return true;
  }
  return false;
}

// Alphanumeric characters a byte takes.
int AlphanumericUnits(unsigned char c, bool gs1) { return gs1 && c == '%' ? 2 : 1; }

// Units of the count field for data[begin, end) in `mode`.
int64_t CountUnits(std::string_view data, QrMode mode, int32_t begin, int32_t end, bool gs1) {
  // Digits and bytes are one unit each; "A%" in GS1 alphanumeric is three units for two bytes.
  if (mode != QrMode::kAlphanumeric) return end - begin;
  int64_t units = 0;
  for (int32_t i = begin; i < end; ++i) units += AlphanumericUnits(data[i], gs1);
  return units;
}

// Packs bits into bytes, highest bit first. A new byte starts as zero, so zero bits only move the
// count and an unfinished last byte is already padded.
class BitWriter {
 public:
  // Writes the low `bits` bits of the value and drops higher ones silently, so a value must be
  // known to fit its field.
  void Put(uint32_t value, int bits) {
    for (int b = bits - 1; b >= 0; --b) PutBit((value >> b) & 1u);
  }
  void PutBit(uint32_t bit) {
    if (count_ % 8 == 0) bytes_.push_back(0);
    if (bit) bytes_.back() |= static_cast<uint8_t>(0x80u >> (count_ % 8));
    ++count_;
  }
  int64_t count() const { return count_; }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t count_ = 0;
};

// The decoder's character for an alphanumeric unit stream of a GS1 symbol:
// a separator is '%', a literal '%' two of them.
void AppendAlphanumericValues(std::string_view data, int32_t begin, int32_t end, bool gs1,
                              std::vector<int>& values) {
  for (int32_t i = begin; i < end; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (gs1 && c == kGroupSeparator) {
      values.push_back(QrAlphanumericValue('%'));
    } else {
      // "A%B" in GS1 data gives 10, 38, 38, 11: four values, the same number CountUnits puts in
      // the count field. Bytes without a value were refused earlier by QrSegmentationBits, so -1
      // does not get in here.
      values.push_back(QrAlphanumericValue(c));
      if (gs1 && c == '%') values.push_back(QrAlphanumericValue('%'));
    }
  }
}

}  // namespace

int QrVersionGroup(int version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }

int QrCountBits(QrMode mode, int versionGroup) {
  // Rows follow the numeric values of QrMode and columns the version group, so the enum's order
  // matters: alphanumeric in group 1 reads 11.
  static constexpr int kBits[3][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}};
  return kBits[static_cast<int>(mode)][versionGroup];
}

QrSegmentRules QrCodeSegmentRules(int versionGroup) {
  QrSegmentRules rules;
  for (int m = 0; m < 3; ++m) {
    // Only the count lengths depend on the group; the indicators keep the struct's defaults.
    rules.countBits[m] = static_cast<uint8_t>(QrCountBits(static_cast<QrMode>(m), versionGroup));
  }
  return rules;
}

int QrAlphanumericValue(unsigned char byte) {
  if (IsDigit(byte)) return byte - '0';
  // Letters follow the ten digits, 'A' 10 to 'Z' 35, and the symbols below go on from 36.
  if (byte >= 'A' && byte <= 'Z') return byte - 'A' + 10;
  switch (byte) {
    case ' ':
      return 36;
    case '$':
      return 37;
    case '%':
      return 38;
    case '*':
      return 39;
    case '+':
      return 40;
    case '-':
      return 41;
    case '.':
      return 42;
    case '/':
      return 43;
    case ':':
      return 44;
    default:
      return -1;
  }
}

int QrSegmentPayloadBits(QrMode mode, int32_t units) {
  switch (mode) {
    case QrMode::kNumeric:
      // Three digits take 10 bits, a remainder of one 4 and of two 7: 8 digits are 2 x 10 + 7 = 27
      // bits.
      return 10 * (units / 3) + (units % 3 == 0 ? 0 : units % 3 == 1 ? 4 : 7);
    case QrMode::kAlphanumeric:
      // A pair takes 11 bits and a single last character 6: 5 units are 28 bits.
      return 11 * (units / 2) + 6 * (units % 2);
    case QrMode::kByte:
      return 8 * units;
  }
  return 0;
}

int32_t QrModeCapacity(QrMode mode, const QrSegmentRules& rules, int64_t capacityBits) {
  const int countBits = rules.countBits[static_cast<int>(mode)];
  if (countBits == 0) return 0;
  const int64_t left = capacityBits - rules.indicatorBits - countBits;
  // Not even the segment's header fits.
  if (left < 0) return 0;
  int64_t n = 0;
  switch (mode) {
    case QrMode::kNumeric:
      // The inverse of QrSegmentPayloadBits: 27 bits left hold 3 x 2 digits, and the remaining 7
      // bits two more, 8 in all.
      n = 3 * (left / 10) + (left % 10 >= 7 ? 2 : left % 10 >= 4 ? 1 : 0);
      break;
    case QrMode::kAlphanumeric:
      n = 2 * (left / 11) + (left % 11 >= 6 ? 1 : 0);
      break;
    case QrMode::kByte:
      n = left / 8;
      break;
  }
  // A count field of 4 bits can say 15 at most, however much room is left.
  return static_cast<int32_t>(std::min<int64_t>(n, (int64_t{1} << countBits) - 1));
}

int QrHeaderBits(const QrDataOptions& options) {
  const int eci = EciOf(options);
  // ECI 0 is a real designator, hence the test for >= 0. ECI 26 with GS1 takes 4 + 8 + 4 = 16
  // bits. These must be the same bits QrDataCodewordsFor writes ahead of the segments.
  return (eci >= 0 ? 4 + EciDesignatorBits(eci) : 0) + (options.gs1 ? 4 : 0);
}

// A shortest path over the data: a state is the mode of the open segment and
// how many characters of its last group (three digits, two alphanumeric
// characters) it holds, so every character has a whole number of bits:
// digits 4, 3, 3; alphanumeric characters 6, 5; bytes 8.
QrSegmentation SegmentQrData(std::string_view data, int versionGroup,
                             const QrDataOptions& options) {
  return SegmentQrData(data, QrCodeSegmentRules(versionGroup), options);
}

// One pass over the bytes keeps the cheapest cost of ending in each state and a link to the state
// before; a walk back along the links then yields the segments. Time and memory grow linearly with
// the data. Count field limits play no part in the cost; QrSegmentationBits checks them.
QrSegmentation SegmentQrData(std::string_view data, const QrSegmentRules& rules,
                             const QrDataOptions& options) {
  QrSegmentation result;
  const auto n = static_cast<int32_t>(data.size());
  if (n == 0) return result;
  constexpr int kStates = 6;  // N0 N1 N2, A0 A1, B
  // Not a real state: it only marks where the links of the first byte come from, and must never
  // index `cost` or kStateMode.
  constexpr int kStart = kStates;
  constexpr QrMode kStateMode[kStates] = {QrMode::kNumeric,      QrMode::kNumeric,
                                          QrMode::kNumeric,      QrMode::kAlphanumeric,
                                          QrMode::kAlphanumeric, QrMode::kByte};
  // A quarter of the range, so that bestBefore + header, both possibly kInf, cannot overflow. Such
  // a sum is never below kInf, so relax ignores it.
  constexpr int64_t kInf = std::numeric_limits<int64_t>::max() / 4;
  const bool gs1 = options.gs1;
  // What opening a segment of each mode costs before its first character;
  // a mode the rules lack is never opened.
  int64_t header[3];
  for (int m = 0; m < 3; ++m) {
    header[m] = rules.countBits[m] == 0 ? kInf : rules.indicatorBits + rules.countBits[m];
  }

  std::array<int64_t, kStates> cost;
  cost.fill(kInf);
  // Per position and state: the state before it, and whether a segment
  // starts here (bit 7).
  std::vector<std::array<uint8_t, kStates>> parent(static_cast<size_t>(n));

  // The cheapest cost over all states before the current byte, and its state. A new segment can
  // follow any state, since closing a partly filled group costs nothing more.
  int64_t bestBefore = 0;
  int bestState = kStart;
  for (int32_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    std::array<int64_t, kStates> next;
    next.fill(kInf);
    auto relax = [&](int to, int64_t value, int from, bool fresh) {
      // On a tie the first candidate stays. Continuing a segment is tried before opening one, so a
      // tie keeps the segment open.
      if (value < next[to]) {
        next[to] = value;
        parent[i][to] = static_cast<uint8_t>(from | (fresh ? 0x80 : 0));
      }
    };
    if (IsDigit(c)) {
      for (int p = 0; p < 3; ++p) {
        // N0 means the last group is full, so the next digit opens a group for 4 bits and the two
        // after it add 3 each.
        if (cost[p] < kInf) relax((p + 1) % 3, cost[p] + (p == 0 ? 4 : 3), p, false);
      }
      relax(1, bestBefore + header[0] + 4, bestState, true);
    }
    if (Accepts(QrMode::kAlphanumeric, c, gs1)) {
      const int units = AlphanumericUnits(c, gs1);
      for (int p = 0; p < 2; ++p) {
        if (cost[3 + p] >= kInf) continue;
        // A GS1 '%' costs 11 bits from either state: a whole pair from A0, or 5 to finish a pair
        // and 6 to open the next from A1. The state stays the same.
        const int64_t bits = units == 1 ? (p == 0 ? 6 : 5) : 11;
        relax(3 + (p + units) % 2, cost[3 + p] + bits, 3 + p, false);
      }
      const int64_t first = units == 1 ? 6 : 11;
      relax(3 + units % 2, bestBefore + header[1] + first, bestState, true);
    }
    if (cost[5] < kInf) relax(5, cost[5] + 8, 5, false);
    // Byte mode takes any value, so a byte can be left without a state only where the rules lack
    // byte mode.
    relax(5, bestBefore + header[2] + 8, bestState, true);

    cost = next;
    bestBefore = kInf;
    for (int s = 0; s < kStates; ++s) {
      if (cost[s] < bestBefore) {
        bestBefore = cost[s];
        bestState = s;
      }
    }
  }
  // Once a byte fits no allowed mode, every later cost stays at kInf too, so one test at the end
  // is enough.
  if (bestBefore >= kInf) {
    result.encodable = false;
    return result;
  }
  // For "ABC12345678" in version group 0, one alphanumeric segment costs 13 + 61 = 74 bits, while
  // "ABC" at 30 and the digits at 41 make 71, so the data is split.
  result.bits = bestBefore;

  // Walk back from the cheapest end state; segments come out last first.
  int state = bestState;
  int32_t end = n;
  for (int32_t i = n - 1; i >= 0; --i) {
    const uint8_t link = parent[i][state];
    // Bit 7 marks the byte that opened the segment. Links without it stay within one mode, so the
    // state here gives the mode of the whole range from i to end.
    if (link & 0x80) {
      result.segments.push_back(QrSegment{kStateMode[state], i, end});
      end = i;
    }
    // The state after the byte before this one; at i = 0 it is kStart, and the loop ends before
    // using it.
    state = link & 0x7F;
  }
  std::reverse(result.segments.begin(), result.segments.end());
  return result;
}

std::optional<int64_t> QrSegmentationBits(std::string_view data,
                                          const std::vector<QrSegment>& segments, int versionGroup,
                                          const QrDataOptions& options) {
  return QrSegmentationBits(data, segments, QrCodeSegmentRules(versionGroup), options);
}

std::optional<int64_t> QrSegmentationBits(std::string_view data,
                                          const std::vector<QrSegment>& segments,
                                          const QrSegmentRules& rules,
                                          const QrDataOptions& options) {
  int64_t bits = 0;
  for (const QrSegment& segment : segments) {
    if (segment.begin < 0 || segment.end > static_cast<int64_t>(data.size()) ||
        segment.begin >= segment.end) {
      return std::nullopt;
    }
    for (int32_t i = segment.begin; i < segment.end; ++i) {
      if (!Accepts(segment.mode, data[i], options.gs1)) return std::nullopt;
    }
    const int64_t units = CountUnits(data, segment.mode, segment.begin, segment.end, options.gs1);
    const int countBits = rules.countBits[static_cast<int>(segment.mode)];
    // The count must fit its field, or the writer would cut off its high bits: with 4 bits, 15
    // units pass and 16 do not.
    if (countBits == 0 || units >= (int64_t{1} << countBits)) return std::nullopt;
    bits += rules.indicatorBits + countBits +
            QrSegmentPayloadBits(segment.mode, static_cast<int32_t>(units));
  }
  return bits;
}

std::optional<std::vector<uint8_t>> QrDataCodewordsFor(std::string_view data,
                                                       const std::vector<QrSegment>& segments,
                                                       int version, QrLevel level,
                                                       const QrDataOptions& options) {
  // QR Code proper: whole codewords of 8 bits and a terminator of four zeros.
  return QrDataCodewordsFor(data, segments, QrCodeSegmentRules(QrVersionGroup(version)),
                            8 * static_cast<int64_t>(QrDataCodewords(version, level)), 4, options);
}

std::optional<std::vector<uint8_t>> QrDataCodewordsFor(std::string_view data,
                                                       const std::vector<QrSegment>& segments,
                                                       const QrSegmentRules& rules,
                                                       int64_t capacity, int terminatorBits,
                                                       const QrDataOptions& options) {
  std::optional<int64_t> bits = QrSegmentationBits(data, segments, rules, options);
  // The segment bits leave out the ECI and FNC1 headers, so they are added here. Past this test
  // everything up to the terminator fits.
  if (!bits || *bits + QrHeaderBits(options) > capacity) return std::nullopt;

  BitWriter out;
  if (const int eci = EciOf(options); eci >= 0) {
    out.Put(kEciIndicator, 4);
    const int bits = EciDesignatorBits(eci);
    // The leading bits 0, 10 or 110 tell a reader the designator's length: ECI 26 is written as
    // 0x1A, ECI 899 as 0x8383.
    const uint32_t lead = bits == 8 ? 0 : bits == 16 ? 0x8000 : 0xC00000;
    out.Put(lead | static_cast<uint32_t>(eci), bits);
  }
  if (options.gs1) out.Put(kFnc1FirstIndicator, 4);
  std::vector<int> values;
  for (const QrSegment& segment : segments) {
    const int64_t units = CountUnits(data, segment.mode, segment.begin, segment.end, options.gs1);
    const int mode = static_cast<int>(segment.mode);
    out.Put(rules.indicator[mode], rules.indicatorBits);
    out.Put(static_cast<uint32_t>(units), rules.countBits[mode]);
    switch (segment.mode) {
      case QrMode::kNumeric:
        for (int32_t i = segment.begin; i < segment.end; i += 3) {
          const int32_t take = std::min<int32_t>(3, segment.end - i);
          uint32_t value = 0;
          for (int32_t k = 0; k < take; ++k) value = value * 10 + (data[i + k] - '0');
          // The field's width tells how many digits it holds, so leading zeros survive: "007" is 7
          // in 10 bits, a final "07" is 7 in 7 bits.
          out.Put(value, take == 3 ? 10 : take == 2 ? 7 : 4);
        }
        break;
      case QrMode::kAlphanumeric:
        values.clear();
        AppendAlphanumericValues(data, segment.begin, segment.end, options.gs1, values);
        for (size_t k = 0; k + 1 < values.size(); k += 2) {
          // The largest pair, 45 x 44 + 44 = 2024, fits in 11 bits; "AB" is 45 x 10 + 11 = 461.
          out.Put(static_cast<uint32_t>(45 * values[k] + values[k + 1]), 11);
        }
        if (values.size() % 2 == 1) out.Put(static_cast<uint32_t>(values.back()), 6);
        break;
      case QrMode::kByte:
        for (int32_t i = segment.begin; i < segment.end; ++i) {
          out.Put(static_cast<unsigned char>(data[i]), 8);
        }
        break;
    }
  }
  // Terminator (as much of it as fits), bits up to a whole codeword, then
  // the alternating pad codewords while a whole one fits; the four bits of
  // a last half codeword stay zero.
  out.Put(0, static_cast<int>(std::min<int64_t>(terminatorBits, capacity - out.count())));
  while (out.count() % 8 != 0 && out.count() < capacity) out.PutBit(0);
  // Padding always begins with 0xEC. With 20 bits of capacity and 8 used, one pad reaches 16, and
  // the last four bits are left to the zeros below.
  for (bool first = true; out.count() + 8 <= capacity; first = !first) {
    out.Put(first ? 0xEC : 0x11, 8);
  }
  while (out.count() < capacity) out.PutBit(0);
  // bytes() returns a reference, so without the move the buffer would be copied; the writer is not
  // used again.
  return std::move(out.bytes());
}

}  // namespace qm
