// SPDX-License-Identifier: Apache-2.0
#include "databar/expanded.h"

#include <algorithm>

#include "databar/databar_tables.h"
#include "databar/databar_widths.h"
#include "databar/expanded_bits.h"

namespace qm::databar {

bool BuildExpanded(const std::vector<int32_t>& dataCharacters, ExpandedSymbol& out) {
  const auto dataCount = static_cast<int>(dataCharacters.size());
  if (dataCount < 3 || dataCount > kMaxDataCharacters) return false;
  const int n = dataCount + 1;
  const int pairs = (n + 1) / 2;
  out = ExpandedSymbol{};
  out.finders.assign(kExpandedSequences[pairs - 2], kExpandedSequences[pairs - 2] + pairs);
  out.values.push_back(0);
  out.widths.push_back({});
  for (int32_t v : dataCharacters) {
    std::array<uint8_t, 8> w{};
    if (!CharacterWidths(Variant::kExpanded, v, w.data())) return false;
    out.values.push_back(v);
    out.widths.push_back(w);
  }
  int32_t sum = 0;
  for (int j = 1; j < n; ++j) {
    const int code = out.finders[static_cast<size_t>(j / 2)];
    for (int e = 0; e < 8; ++e) {
      sum += out.widths[j][e] * ExpandedWeight(code / 2, code % 2 == 1, j % 2 == 1, e + 1);
    }
  }
  out.checksum = sum % 211;
  // The check value also tells the reader how many characters there are.
  out.values[0] = 211 * (n - 4) + out.checksum;
  return CharacterWidths(Variant::kExpanded, out.values[0], out.widths[0].data());
}

namespace {

struct BuiltRow {
  std::vector<uint8_t> dark;
  std::vector<Span> finders;
};

// Characters [first, last) in one row: the left guard, the pairs with
// their finders, and two 1-module elements after the last. A row whose
// first pair is an even one starts with a bar, so that every element keeps
// the colour it has in the one-row symbol.
BuiltRow Row(const ExpandedSymbol& s, int first, int last) {
  std::vector<uint8_t> widths{1, 1};
  BuiltRow row;
  int32_t at = 2;
  for (int j = first; j < last; ++j) {
    const auto& w = s.widths[static_cast<size_t>(j)];
    if (j % 2 == 0) {
      widths.insert(widths.end(), w.begin(), w.end());
      at += 17;
      const int code = s.finders[static_cast<size_t>(j / 2)];
      const uint8_t* f = kExpandedFinders[code / 2];
      for (int i = 0; i < 5; ++i) widths.push_back(f[code % 2 == 1 ? 4 - i : i]);
      row.finders.push_back({at, 15});
      at += 15;
    } else {
      widths.insert(widths.end(), w.rbegin(), w.rend());
      at += 17;
    }
  }
  widths.push_back(1);
  widths.push_back(1);
  const bool startsDark = (first / 2) % 2 == 1;
  AppendElements(row.dark, widths.data(), static_cast<int>(widths.size()), startsDark);
  return row;
}

}  // namespace

ModuleSymbol ExpandedRows(const ExpandedSymbol& symbol, int segmentsPerRow) {
  ModuleSymbol s;
  const auto n = static_cast<int>(symbol.values.size());
  const int perRow = segmentsPerRow > 0 ? segmentsPerRow : n;
  std::vector<BuiltRow> rows;
  for (int first = 0; first < n; first += perRow)
    rows.push_back(Row(symbol, first, std::min(n, first + perRow)));
  for (const BuiltRow& r : rows) s.widthX = std::max(s.widthX, static_cast<int32_t>(r.dark.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      // Three rows of separator between two rows of 34 X.
      const auto width =
          static_cast<int32_t>(std::max(rows[i - 1].dark.size(), rows[i].dark.size()));
      s.rows.push_back({ComplementSeparator(rows[i - 1].dark, rows[i - 1].finders, width), 1});
      s.rows.push_back({AlternatingSeparator(width), 1});
      s.rows.push_back({ComplementSeparator(rows[i].dark, rows[i].finders, width), 1});
    }
    s.rows.push_back({rows[i].dark, 34});
  }
  return s;
}

}  // namespace qm::databar
