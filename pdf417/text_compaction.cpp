// SPDX-License-Identifier: Apache-2.0
// Text compaction: the four sub-modes, two sub-values per codeword.
#include <array>
#include <string_view>

#include "pdf417/compaction.h"

namespace qm {

namespace {

// Sub-values with a fixed meaning.
constexpr int kLatchLower = 27;        // from Alpha or Mixed; in Lower: shift to Alpha
constexpr int kLatchMixed = 28;        // from Alpha or Lower; in Mixed: latch to Alpha
constexpr int kShiftPunctuation = 29;  // also the pad of an odd list
// The pair 30, 0 makes the codeword 900, which puts a reader back in Alpha.
constexpr int kTextLatchHigh = 30;

enum class SubMode { kAlpha, kLower, kMixed };

// The characters of Mixed and Punctuation in value order. Space belongs to
// neither class here: it always goes with Alpha or a Lower run.
constexpr std::string_view kMixedChars = "0123456789&\r\t,:#-.$/+%*=^";
constexpr std::string_view kPunctuationChars = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

// Value of every byte in one class, -1 outside it.
using ClassTable = std::array<int8_t, 256>;

constexpr ClassTable MakeTable(std::string_view chars) {
  ClassTable table{};
  for (auto& v : table) v = -1;
  for (size_t i = 0; i < chars.size(); ++i)
    table[static_cast<unsigned char>(chars[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr ClassTable MakeLetterTable(char first) {
  ClassTable table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 26; ++i)
    table[static_cast<unsigned char>(first + i)] = static_cast<int8_t>(i);
  table[' '] = 26;
  return table;
}

constexpr ClassTable kAlpha = MakeLetterTable('A');
constexpr ClassTable kLower = MakeLetterTable('a');
constexpr ClassTable kMixed = MakeTable(kMixedChars);
constexpr ClassTable kPunctuation = MakeTable(kPunctuationChars);

int ValueOf(const ClassTable& table, char c) { return table[static_cast<unsigned char>(c)]; }

size_t RunOf(const ClassTable& table, std::string_view s, size_t p) {
  size_t end = p;
  while (end < s.size() && ValueOf(table, s[end]) >= 0) ++end;
  return end - p;
}

}  // namespace

int TextSubModeValue(int subMode, unsigned char c) {
  if (c == ' ' && subMode >= 0 && subMode < 3) return 26;
  switch (subMode) {
    case 0:
      return kAlpha[c];
    case 1:
      return kLower[c];
    case 2:
      return kMixed[c];
    case 3:
      return kPunctuation[c];
    default:
      return -1;
  }
}

void CompactText(std::string_view segment, std::vector<int32_t>& codewords) {
  std::vector<int> values;
  values.reserve(2 * segment.size() + 2);
  auto appendRun = [&](const ClassTable& table, size_t p, size_t length) {
    for (size_t i = p; i < p + length; ++i) values.push_back(ValueOf(table, segment[i]));
  };

  SubMode mode = SubMode::kAlpha;
  size_t p = 0;
  while (p < segment.size()) {
    if (size_t u = RunOf(kAlpha, segment, p); u > 0) {
      if (mode == SubMode::kLower && u == 1) {
        values.push_back(kLatchLower);  // shift to Alpha for one character
        appendRun(kAlpha, p, 1);
      } else {
        if (mode == SubMode::kLower) {
          // Lower has no latch to Alpha; the codeword 900 resets to it, and
          // it must start on a codeword boundary.
          if (values.size() % 2 != 0) values.push_back(kShiftPunctuation);
          values.push_back(kTextLatchHigh);
          values.push_back(0);
        } else if (mode == SubMode::kMixed) {
          values.push_back(kLatchMixed);  // Mixed's latch to Alpha
        }
        appendRun(kAlpha, p, u);
        mode = SubMode::kAlpha;
      }
      p += u;
    } else if (size_t l = RunOf(kLower, segment, p); l > 0) {
      if (mode != SubMode::kLower) values.push_back(kLatchLower);
      appendRun(kLower, p, l);
      mode = SubMode::kLower;
      p += l;
    } else if (size_t m = RunOf(kMixed, segment, p); m > 0) {
      if (mode != SubMode::kMixed) values.push_back(kLatchMixed);
      appendRun(kMixed, p, m);
      mode = SubMode::kMixed;
      p += m;
    } else if (size_t q = RunOf(kPunctuation, segment, p); q > 0) {
      for (size_t i = p; i < p + q; ++i) {
        values.push_back(kShiftPunctuation);
        values.push_back(ValueOf(kPunctuation, segment[i]));
      }
      p += q;
    } else {
      // Not a text byte: segmentation never hands one over; skip it rather
      // than stall.
      ++p;
    }
  }
  if (values.size() % 2 != 0) values.push_back(kShiftPunctuation);
  for (size_t i = 0; i < values.size(); i += 2) codewords.push_back(30 * values[i] + values[i + 1]);
}

}  // namespace qm
