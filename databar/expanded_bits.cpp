// SPDX-License-Identifier: Apache-2.0
#include "databar/expanded_bits.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace qm::databar {

namespace {

enum Mode { kNumeric = 0, kAlpha = 1, kIso = 2 };

constexpr char kFnc1 = gs1::kSeparator;

void Put(std::string& bits, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1) != 0 ? '1' : '0');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumericUnit(char c) { return IsDigit(c) || c == kFnc1; }

// The code of a character in the alphanumeric set (value, bit count), or
// a count of 0.
std::pair<uint32_t, int> AlphaCode(char c) {
  if (IsDigit(c)) return {5u + static_cast<uint32_t>(c - '0'), 5};
  if (c >= 'A' && c <= 'Z') return {32u + static_cast<uint32_t>(c - 'A'), 6};
  static const char kPunct[] = "*,-./";
  if (const char* p = std::strchr(kPunct, c); p != nullptr && c != 0) {
    return {58u + static_cast<uint32_t>(p - kPunct), 6};
  }
  return {0, 0};
}

std::pair<uint32_t, int> IsoCode(char c) {
  if (IsDigit(c)) return {5u + static_cast<uint32_t>(c - '0'), 5};
  if (c >= 'A' && c <= 'Z') return {64u + static_cast<uint32_t>(c - 'A'), 7};
  if (c >= 'a' && c <= 'z') return {90u + static_cast<uint32_t>(c - 'a'), 7};
  static const char kPunct[] = "!\"%&'()*+,-./:;<=>?_ ";
  if (const char* p = std::strchr(kPunct, c); p != nullptr && c != 0) {
    return {232u + static_cast<uint32_t>(p - kPunct), 8};
  }
  return {0, 0};
}

// One step of the cheapest encodation: from which state, and what it wrote.
struct Step {
  int32_t cost = std::numeric_limits<int32_t>::max();
  int32_t fromPos = -1;
  int8_t fromMode = -1;
  uint32_t value = 0;
  int8_t count = 0;
  uint32_t value2 = 0;  // a second code (a latch's second part), count2 bits
  int8_t count2 = 0;
};

}  // namespace

bool GeneralField(const std::string& data, bool shortLastDigit, std::string& bits, int& endMode,
                  bool& loneLastDigit) {
  const auto n = static_cast<int32_t>(data.size());
  std::vector<std::array<Step, 3>> best(static_cast<size_t>(n) + 1);
  best[0][kNumeric].cost = 0;
  auto relax = [&](int32_t pos, int mode, int32_t to, int toMode, uint32_t value, int count,
                   uint32_t value2 = 0, int count2 = 0) {
    const int32_t cost = best[pos][mode].cost + count + count2;
    Step& s = best[to][toMode];
    if (cost < s.cost) {
      s = Step{cost,
               pos,
               static_cast<int8_t>(mode),
               value,
               static_cast<int8_t>(count),
               value2,
               static_cast<int8_t>(count2)};
    }
  };
  loneLastDigit = false;
  for (int32_t pos = 0; pos <= n; ++pos) {
    // Latches stay at the position; two rounds reach every mode.
    for (int round = 0; round < 2; ++round) {
      if (best[pos][kNumeric].cost != std::numeric_limits<int32_t>::max() && pos < n) {
        relax(pos, kNumeric, pos, kAlpha, 0, 4);
      }
      for (int m : {kAlpha, kIso}) {
        if (best[pos][m].cost == std::numeric_limits<int32_t>::max() || pos == n) continue;
        relax(pos, m, pos, kNumeric, 0, 3);
        relax(pos, m, pos, m == kAlpha ? kIso : kAlpha, 4, 5);
      }
    }
    if (pos == n) break;
    const char c = data[pos];
    if (best[pos][kNumeric].cost != std::numeric_limits<int32_t>::max()) {
      if (pos + 1 < n && IsNumericUnit(c) && IsNumericUnit(data[pos + 1]) &&
          !(c == kFnc1 && data[pos + 1] == kFnc1)) {
        const uint32_t d1 = c == kFnc1 ? 10 : static_cast<uint32_t>(c - '0');
        const uint32_t d2 =
            data[pos + 1] == kFnc1 ? 10 : static_cast<uint32_t>(data[pos + 1] - '0');
        relax(pos, kNumeric, pos + 2, kNumeric, 8 + 11 * d1 + d2, 7);
      } else if (pos + 1 == n && IsDigit(c)) {
        // A lone last digit: 4 bits where the decoder reads them as the end,
        // else the digit paired with FNC1.
        if (shortLastDigit) {
          relax(pos, kNumeric, n, kNumeric, static_cast<uint32_t>(c - '0') + 1, 4);
        } else {
          relax(pos, kNumeric, n, kNumeric, 8 + 11 * static_cast<uint32_t>(c - '0') + 10, 7);
        }
      }
    }
    // FNC1 has a code in the alphanumeric and ISO/IEC 646 sets too (01111,
    // back in numeric after it), but ZBar's reader stays in the letters'
    // mode after that code and misreads the rest; FNC1 always goes in
    // numeric mode, after a 3-bit latch, which every reader follows.
    for (int m : {kAlpha, kIso}) {
      if (best[pos][m].cost == std::numeric_limits<int32_t>::max() || c == kFnc1) continue;
      const auto [value, count] = m == kAlpha ? AlphaCode(c) : IsoCode(c);
      if (count == 0) continue;
      relax(pos, m, pos + 1, m, value, count);
    }
  }
  int endAt = -1;
  for (int m : {kNumeric, kAlpha, kIso}) {
    if (best[n][m].cost == std::numeric_limits<int32_t>::max()) continue;
    if (endAt < 0 || best[n][m].cost < best[n][endAt].cost) endAt = m;
  }
  if (endAt < 0) return false;
  // Walk back and write the steps in order.
  std::vector<const Step*> steps;
  int32_t pos = n;
  int mode = endAt;
  while (!(pos == 0 && mode == kNumeric && best[pos][mode].fromPos < 0)) {
    const Step& s = best[pos][mode];
    steps.push_back(&s);
    pos = s.fromPos;
    mode = s.fromMode;
  }
  std::reverse(steps.begin(), steps.end());
  for (const Step* s : steps) {
    Put(bits, s->value, s->count);
    if (s->count2 > 0) Put(bits, s->value2, s->count2);
  }
  if (!steps.empty() && endAt == kNumeric && n > 0 && IsDigit(data[n - 1])) {
    const Step* last = steps.back();
    loneLastDigit = last->fromPos == n - 1 && last->fromMode == kNumeric;
  }
  endMode = endAt;
  return true;
}

namespace {

std::string_view Ai(const gs1::Field& f) { return f.entry->ai; }

int64_t ValueOf(std::string_view digits) {
  int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

// Digits 2 to 13 of a GTIN-14 in four groups of three, 10 bits each; the
// first digit and the check digit are not written.
void PutGtin12(std::string& bits, std::string_view gtin) {
  for (int i = 0; i < 4; ++i)
    Put(bits, static_cast<uint32_t>(ValueOf(gtin.substr(1 + 3 * i, 3))), 10);
}

bool Is(std::string_view ai, std::string_view prefix, char lastMax) {
  return ai.size() == 4 && ai.substr(0, 3) == prefix && ai[3] >= '0' && ai[3] <= lastMax;
}

// The date identifiers of the compressed weight methods, in the order of
// their method codes.
int DateIndex(std::string_view ai) {
  static const char* const kDates[] = {"11", "13", "15", "17"};
  for (int i = 0; i < 4; ++i) {
    if (ai == kDates[i]) return i;
  }
  return -1;
}

int DataCharactersFor(size_t bits, int segmentsPerRow) {
  int chars = std::max(3, static_cast<int>((bits + 11) / 12));
  // A stacked symbol's last row holds at least two symbol characters.
  const int n = chars + 1;
  if (segmentsPerRow > 0 && n > segmentsPerRow && n % segmentsPerRow == 1) ++chars;
  return chars;
}

}  // namespace

std::string EncodeExpandedBits(const gs1::ElementString& element, int segmentsPerRow,
                               ExpandedBits& out) {
  const std::vector<gs1::Field>& f = element.fields;
  if (f.empty()) return "there is no data to encode";
  const bool gtin = Ai(f[0]) == "01" && f[0].value.size() == 14;
  const bool gtin9 = gtin && f[0].value[0] == '9';
  std::string head = "0";  // no 2D component is linked
  std::string general;     // what the general-purpose field carries
  bool hasGeneral = true;
  size_t vls = std::string::npos;  // where the variable-length field goes
  const std::string_view ai2 = f.size() >= 2 ? Ai(f[1]) : std::string_view();
  const int64_t value2 =
      f.size() >= 2 && !f[1].value.empty() &&
              std::all_of(f[1].value.begin(), f[1].value.end(), IsDigit)
          ? ValueOf(f[1].value.substr(0, std::min<size_t>(f[1].value.size(), 15)))
          : -1;
  const bool weight = Is(ai2, "310", '9') || Is(ai2, "320", '9');
  if (gtin9 && f.size() == 2 && ai2 == "3103" && value2 >= 0 && value2 <= 32767) {
    out.method = "0100";
    head += out.method;
    PutGtin12(head, f[0].value);
    Put(head, static_cast<uint32_t>(value2), 15);
    hasGeneral = false;
  } else if (gtin9 && f.size() == 2 &&
             ((ai2 == "3202" && value2 >= 0 && value2 <= 9999) ||
              (ai2 == "3203" && value2 >= 0 && value2 <= 22767))) {
    out.method = "0101";
    head += out.method;
    PutGtin12(head, f[0].value);
    Put(head, static_cast<uint32_t>(ai2 == "3202" ? value2 : value2 + 10000), 15);
    hasGeneral = false;
  } else if (gtin9 && weight && value2 >= 0 && value2 <= 99999 &&
             (f.size() == 2 ||
              (f.size() == 3 && DateIndex(Ai(f[2])) >= 0 && f[2].value.size() == 6))) {
    const int date = f.size() == 3 ? DateIndex(Ai(f[2])) : 0;
    const uint32_t code = 0x38u | static_cast<uint32_t>(date * 2 + (ai2[1] == '2' ? 1 : 0));
    out.method.clear();
    Put(out.method, code, 7);
    head += out.method;
    PutGtin12(head, f[0].value);
    Put(head, static_cast<uint32_t>((ai2[3] - '0') * 100000 + value2), 20);
    uint32_t d = 38400;  // no date
    if (f.size() == 3) {
      const std::string& v = f[2].value;
      d = static_cast<uint32_t>(ValueOf(v.substr(0, 2)) * 384 + (ValueOf(v.substr(2, 2)) - 1) * 32 +
                                ValueOf(v.substr(4, 2)));
    }
    Put(head, d, 16);
    hasGeneral = false;
  } else if (gtin9 && (Is(ai2, "392", '3') || Is(ai2, "393", '3'))) {
    const bool currency = ai2[2] == '3';
    out.method = currency ? "01101" : "01100";
    head += out.method;
    vls = head.size();
    head += "00";
    PutGtin12(head, f[0].value);
    Put(head, static_cast<uint32_t>(ai2[3] - '0'), 2);
    size_t skip = 16 + 4;
    if (currency) {
      Put(head, static_cast<uint32_t>(ValueOf(f[1].value.substr(0, 3))), 10);
      skip += 3;
    }
    general = element.data.substr(skip);
  } else if (gtin) {
    out.method = "1";
    head += out.method;
    vls = head.size();
    head += "00";
    Put(head, static_cast<uint32_t>(f[0].value[0] - '0'), 4);
    PutGtin12(head, f[0].value);
    general = element.data.substr(16);
  } else {
    out.method = "00";
    head += out.method;
    vls = head.size();
    head += "00";
    general = element.data;
  }

  std::string field;
  int endMode = 0;
  if (hasGeneral) {
    bool lone = false;
    if (!GeneralField(general, true, field, endMode, lone)) {
      return "DataBar Expanded cannot hold a character of the data (it takes GS1's 82 "
             "characters and the space)";
    }
    if (lone) {
      // The 4-bit last digit reads as such only with fewer than 7 bits left
      // from its start; otherwise the digit goes with FNC1.
      const size_t length = head.size() + field.size();
      const size_t room = static_cast<size_t>(DataCharactersFor(length, segmentsPerRow)) * 12;
      if (room - length >= 3) {
        field.clear();
        GeneralField(general, false, field, endMode, lone);
      }
    }
  }
  std::string bits = head + field;
  const int chars = DataCharactersFor(bits.size(), segmentsPerRow);
  if (chars > kMaxDataCharacters) {
    return "DataBar Expanded holds at most 21 data characters (74 digits or 41 letters); the "
           "data needs " +
           std::to_string(chars);
  }
  const size_t total = static_cast<size_t>(chars) * 12;
  if (vls != std::string::npos) {
    const int n = chars + 1;
    bits[vls] = n % 2 == 1 ? '1' : '0';
    bits[vls + 1] = n > 14 ? '1' : '0';
  }
  // Padding: a numeric field latches to alphanumeric first when there is
  // room; then 00100 over and over, which the decoder reads as latches.
  // Fewer than 4 bits after a numeric field are ignored as they are.
  const bool numericEnd = !hasGeneral || endMode == 0;
  if (numericEnd && total - bits.size() < 4) bits.append(total - bits.size(), '0');
  if (numericEnd && bits.size() < total) bits += "0000";
  while (bits.size() < total) bits += hasGeneral ? "00100" : "0";
  bits.resize(total);
  out.bits = bits;
  out.characters.clear();
  for (size_t i = 0; i < total; i += 12) {
    out.characters.push_back(static_cast<int32_t>(std::stoul(bits.substr(i, 12), nullptr, 2)));
  }
  return {};
}

}  // namespace qm::databar
