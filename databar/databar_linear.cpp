// SPDX-License-Identifier: Apache-2.0
#include "databar/databar_linear.h"

#include <algorithm>

#include "databar/databar.h"
#include "databar/databar_tables.h"
#include "databar/databar_widths.h"
#include "gs1/gs1.h"

namespace qm::databar {

namespace {

bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int64_t NumberOf(std::string_view digits) {
  int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

void Append(std::vector<uint8_t>& to, const uint8_t* widths, int count, bool reversed) {
  for (int i = 0; i < count; ++i) to.push_back(widths[reversed ? count - 1 - i : i]);
}

}  // namespace

std::string GtinOf(std::string_view data, std::string_view label, std::string& refusal) {
  std::string bracketed;
  if (AllDigits(data) && (data.size() == 13 || data.size() == 14)) {
    bracketed = "(01)" + std::string(data);
    if (data.size() == 13) bracketed += static_cast<char>('0' + gs1::Mod10CheckDigit(data));
  } else if (gs1::LooksBracketed(data)) {
    bracketed = std::string(data);
  } else {
    refusal = std::string(label) + " takes (01) and a 14-digit GTIN, or 13 or 14 digits";
    return {};
  }
  gs1::ElementString element;
  refusal = gs1::ParseBracketed(bracketed, element);
  if (!refusal.empty()) return {};
  if (element.fields.size() != 1 || std::string_view(element.fields[0].entry->ai) != "01") {
    refusal = std::string(label) + " holds (01) alone; DataBar Expanded takes other identifiers";
    return {};
  }
  return element.fields[0].value;
}

std::optional<OmniEncoding> EncodeOmni(std::string_view digits13) {
  if (digits13.size() != 13 || !AllDigits(digits13)) return std::nullopt;
  OmniEncoding e;
  const int64_t v = NumberOf(digits13);
  const int64_t left = v / 4537077;
  const int64_t right = v % 4537077;
  e.values[0] = static_cast<int32_t>(left / 1597);
  e.values[1] = static_cast<int32_t>(left % 1597);
  e.values[2] = static_cast<int32_t>(right / 1597);
  e.values[3] = static_cast<int32_t>(right % 1597);
  for (int c = 0; c < 4; ++c) {
    const Variant variant = c % 2 == 0 ? Variant::kOmniOutside : Variant::kOmniInside;
    if (!CharacterWidths(variant, e.values[c], e.widths[c])) return std::nullopt;
  }
  int32_t sum = 0;
  for (int c = 0; c < 4; ++c) {
    for (int el = 0; el < 8; ++el) sum += e.widths[c][el] * OmniWeight(c + 1, el + 1);
  }
  e.checksum = sum % 79;
  // The pairs (0, 8) and (8, 0) are left out of the 81 finder pairs.
  int32_t b = e.checksum;
  if (b >= 8) ++b;
  if (b >= 72) ++b;
  e.leftFinder = b / 9;
  e.rightFinder = b % 9;

  // guard, 1, left finder, 2 | 4, right finder (mirrored), 3, guard; the
  // characters to the right of their finder are laid out from element 8.
  static const uint8_t kGuard[2] = {1, 1};
  Append(e.elements, kGuard, 2, false);
  Append(e.elements, e.widths[0], 8, false);
  Append(e.elements, kOmniFinders[e.leftFinder], 5, false);
  Append(e.elements, e.widths[1], 8, true);
  Append(e.elements, e.widths[3], 8, false);
  Append(e.elements, kOmniFinders[e.rightFinder], 5, true);
  Append(e.elements, e.widths[2], 8, true);
  Append(e.elements, kGuard, 2, false);
  return e;
}

std::optional<LimitedEncoding> EncodeLimited(std::string_view digits13) {
  if (digits13.size() != 13 || !AllDigits(digits13) || digits13[0] > '1') return std::nullopt;
  LimitedEncoding e;
  const int64_t v = NumberOf(digits13);
  e.left = static_cast<int32_t>(v / 2013571);
  e.right = static_cast<int32_t>(v % 2013571);
  if (!CharacterWidths(Variant::kLimited, e.left, e.leftWidths) ||
      !CharacterWidths(Variant::kLimited, e.right, e.rightWidths)) {
    return std::nullopt;
  }
  int32_t sum = 0;
  for (int el = 0; el < 14; ++el) {
    sum += e.leftWidths[el] * LimitedWeight(false, el + 1);
    sum += e.rightWidths[el] * LimitedWeight(true, el + 1);
  }
  e.checksum = sum % 89;
  static const uint8_t kGuard[2] = {1, 1};
  Append(e.elements, kGuard, 2, false);
  Append(e.elements, e.leftWidths, 14, false);
  Append(e.elements, kLimitedCheckCharacters[e.checksum], 14, false);
  Append(e.elements, e.rightWidths, 14, false);
  Append(e.elements, kGuard, 2, false);
  return e;
}

ModuleSymbol OmniRows(const OmniEncoding& e, int codeType) {
  ModuleSymbol s;
  const std::vector<uint8_t> all = ModulesOf(e.elements);
  if (codeType == kDataBarOmni || codeType == kDataBarTruncated) {
    // 33 X high, the least height for omnidirectional scanning; Truncated
    // keeps 13 X for small items read by a hand scanner.
    s.rows.push_back({all, codeType == kDataBarOmni ? 33 : 13});
    s.widthX = static_cast<int32_t>(all.size());
    return s;
  }
  // Two rows of 50 modules: guard, 1, left finder, 2 and a closing bar over
  // a bar and a space, 4, right finder, 3 and the right guard. Each row
  // meets the white at either end with a 1-module bar.
  std::vector<uint8_t> top(50, 0);
  std::vector<uint8_t> bottom(50, 0);
  for (size_t i = 0; i < 48 && i < all.size(); ++i) top[i] = all[i];
  for (size_t i = 48; i < 96 && i < all.size(); ++i) bottom[i - 46] = all[i];
  top[48] = 1;
  bottom[0] = 1;
  const std::vector<Span> topFinder{{18, 15}};
  const std::vector<Span> bottomFinder{{17, 15}};
  const int32_t w = 50;
  if (codeType == kDataBarStacked) {
    // 5 X over 7 X with a 1 X separator: 13 X, as tall as Truncated.
    s.rows.push_back({top, 5});
    std::vector<uint8_t> sep = ComplementSeparator(top, topFinder, w);
    // Where the bottom row is dark the separator stays light, so that no
    // bar of the bottom row grows into it.
    for (int32_t i = 0; i < w; ++i) sep[i] = sep[i] != 0 && bottom[i] == 0 ? 1 : 0;
    s.rows.push_back({sep, 1});
    s.rows.push_back({bottom, 7});
  } else {
    // Stacked Omnidirectional: two rows of 33 X with a 3 X separator: the
    // complement of the row above, alternating modules, the complement of
    // the row below.
    s.rows.push_back({top, 33});
    s.rows.push_back({ComplementSeparator(top, topFinder, w), 1});
    s.rows.push_back({AlternatingSeparator(w), 1});
    s.rows.push_back({ComplementSeparator(bottom, bottomFinder, w), 1});
    s.rows.push_back({bottom, 33});
  }
  s.widthX = w;
  return s;
}

ModuleSymbol LimitedRows(const LimitedEncoding& e) {
  ModuleSymbol s;
  // 10 X high: 74 modules of guards, characters and the check character.
  s.rows.push_back({ModulesOf(e.elements), 10});
  s.widthX = static_cast<int32_t>(s.rows[0].dark.size());
  return s;
}

}  // namespace qm::databar
