// SPDX-License-Identifier: Apache-2.0
#include "qrcode/rmqr_version_table.h"

namespace qm {

// Row lookups and sums over the rMQR table, for a version from 1 to 32. Each row stores M first
// and H second, so a level other than H reads the M blocks.
const QrBlockLayout& RmqrBlocks(int version, QrLevel level) {
  return RmqrVersionTable(version).levels[level == QrLevel::kH ? 1 : 0];
}

int RmqrDataCodewords(int version, QrLevel level) {
  const QrBlockLayout& b = RmqrBlocks(version, level);
  // R9x77 at H has 1 x 8 + 1 x 9 = 17.
  return b.group1Blocks * b.group1Data + b.group2Blocks * b.group2Data;
}

QrSegmentRules RmqrSegmentRules(int version) {
  QrSegmentRules rules;
  rules.indicatorBits = 3;
  rules.indicator = {1, 2, 3};
  rules.countBits = RmqrVersionTable(version).countBits;
  return rules;
}

std::string RmqrName(int version) {
  const RmqrVersionInfo& v = RmqrVersionTable(version);
  return "R" + std::to_string(v.height) + "x" + std::to_string(v.width);
}

}  // namespace qm
