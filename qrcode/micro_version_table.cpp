// SPDX-License-Identifier: Apache-2.0
#include "qrcode/micro_version_table.h"

namespace qm {

namespace {

// Serves Micro QR's fixed parameters from two constant tables, one indexed by symbol number and
// one by version less 1. MicroQrSymbolNumber turns a version and level into the index that
// MicroQrSymbolTable and MicroQrName take. That index must be 0 to 7, so a caller has to catch the
// -1 for a missing pair first.
constexpr MicroQrSymbolInfo kSymbols[kMicroQrSymbolCount] = {
    {1, QrLevel::kL, 11, 3, 2, 20, 3},    {2, QrLevel::kL, 13, 5, 5, 40, 5},
    {2, QrLevel::kM, 13, 4, 6, 32, 5},    {3, QrLevel::kL, 15, 11, 6, 84, 7},
    {3, QrLevel::kM, 15, 9, 8, 68, 7},    {4, QrLevel::kL, 17, 16, 8, 128, 9},
    {4, QrLevel::kM, 17, 14, 10, 112, 9}, {4, QrLevel::kQ, 17, 10, 14, 80, 9},
};

// Count field lengths per version (numeric, alphanumeric, byte); 0 where the
// version lacks the mode.
constexpr uint8_t kCountBits[kMicroQrVersions][3] = {{3, 0, 0}, {4, 3, 0}, {5, 4, 4}, {6, 5, 5}};

}  // namespace

const MicroQrSymbolInfo& MicroQrSymbolTable(int symbolNumber) { return kSymbols[symbolNumber]; }

int MicroQrSymbolNumber(int version, QrLevel level) {
  for (int n = 0; n < kMicroQrSymbolCount; ++n) {
    if (kSymbols[n].version == version && kSymbols[n].level == level) return n;
  }
  return -1;
}

QrSegmentRules MicroQrSegmentRules(int version) {
  QrSegmentRules rules;
  rules.indicatorBits = version - 1;
  rules.indicator = {0, 1, 2};
  // M2 reads row 1 and gets 4, 3 and 0, the 0 marking byte mode as absent.
  for (int m = 0; m < 3; ++m) rules.countBits[m] = kCountBits[version - 1][m];
  return rules;
}

std::string MicroQrName(int symbolNumber) {
  const MicroQrSymbolInfo& s = kSymbols[symbolNumber];
  std::string name = "M" + std::to_string(s.version);
  // M1 has a single level, so its name needs no suffix; symbol 5 becomes "M4-L".
  if (s.version > 1) name += std::string("-") + QrLevelLetter(s.level);
  return name;
}

}  // namespace qm
