// SPDX-License-Identifier: Apache-2.0
#include "qrcode/rmqr_encoder.h"

#include <algorithm>
#include <cstdlib>

#include "qrcode/matrix.h"
#include "qrcode/micro_encoder.h"
#include "qrcode/reed_solomon.h"

namespace qm {

namespace {

// rMQR has one mask, QR Code's mask 4.
constexpr int kRmqrMask = 4;

std::optional<QrSegmentation> PlanFor(std::string_view data, int version) {
  const QrSegmentRules rules = RmqrSegmentRules(version);
  QrSegmentation plan = SegmentQrData(data, rules, {});
  if (!plan.encodable || !QrSegmentationBits(data, plan.segments, rules, {})) return std::nullopt;
  return plan;
}

bool Fits(const std::optional<QrSegmentation>& plan, int version, QrLevel level) {
  return plan && plan->bits <= 8 * static_cast<int64_t>(RmqrDataCodewords(version, level));
}

std::string HoldsText(int version, QrLevel level) {
  return RmqrName(version) + "-" + QrLevelLetter(level) + " holds " +
         QrCapacityText(RmqrSegmentRules(version),
                        8 * static_cast<int64_t>(RmqrDataCodewords(version, level)));
}

// The dark, light and dark rings of the 5 x 5 sub-pattern, or the dark
// ring and light centre of a 3 x 3 alignment pattern, around (row, col).
void PlaceRings(MicroMatrix& m, int row, int col, int radius) {
  for (int r = -radius; r <= radius; ++r) {
    for (int c = -radius; c <= radius; ++c) {
      const int ring = std::max(std::abs(r), std::abs(c));
      m.Set(row + r, col + c, (radius - ring) % 2 == 0);
    }
  }
}

}  // namespace

uint32_t RmqrFormatBits(int version, QrLevel level, bool subPatternSide) {
  const uint32_t data = (level == QrLevel::kH ? 32u : 0u) | static_cast<uint32_t>(version - 1);
  return MicroBchCode(data, 0x1F25, 12) ^ (subPatternSide ? 0x20A7Bu : 0x1FAB2u);
}

MicroMatrix RmqrFunctionPatterns(int version) {
  const RmqrVersionInfo& v = RmqrVersionTable(version);
  const int w = v.width;
  const int h = v.height;
  MicroMatrix m(w, h);
  // Timing along the four edges, dark on even rows and columns (all four
  // edges run on even coordinates, as both sides are odd); the patterns
  // below overwrite it where they lie.
  for (int col = 0; col < w; ++col) {
    m.Set(0, col, col % 2 == 0);
    m.Set(h - 1, col, col % 2 == 0);
  }
  for (int row = 0; row < h; ++row) {
    m.Set(row, 0, row % 2 == 0);
    m.Set(row, w - 1, row % 2 == 0);
  }
  // Vertical timing down each alignment column, then the patterns at its
  // top and bottom.
  for (int a = 0; a < v.alignmentCount; ++a) {
    const int col = v.alignmentColumns[a];
    for (int row = 0; row < h; ++row) m.Set(row, col, row % 2 == 0);
    PlaceRings(m, 1, col, 1);
    PlaceRings(m, h - 2, col, 1);
  }
  // The finder with its separator, which runs along its bottom only where
  // the symbol is taller than the finder.
  for (int r = 0; r <= std::min(7, h - 1); ++r) {
    for (int c = 0; c <= 7; ++c) {
      const bool inside = r <= 6 && c <= 6;
      const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
      const bool core = r >= 2 && r <= 4 && c >= 2 && c <= 4;
      m.Set(r, c, inside && (ring || core));
    }
  }
  PlaceRings(m, h - 3, w - 3, 2);
  // Corner finders: three dark modules round the top right and bottom left
  // corners, the one inside them light. The bottom left one lies below the
  // separator, which takes its upper row in a symbol nine modules high.
  m.Set(0, w - 2, true);
  m.Set(0, w - 1, true);
  m.Set(1, w - 1, true);
  m.Set(1, w - 2, false);
  if (h > 7) {
    m.Set(h - 1, 0, true);
    m.Set(h - 1, 1, true);
    if (h > 9) {
      m.Set(h - 2, 0, true);
      m.Set(h - 2, 1, false);
    }
  }
  RmqrWriteFormat(m, version, QrLevel::kM);
  return m;
}

void RmqrWriteFormat(MicroMatrix& m, int version, QrLevel level) {
  const int w = m.width;
  const int h = m.height;
  const uint32_t finder = RmqrFormatBits(version, level, false);
  const uint32_t sub = RmqrFormatBits(version, level, true);
  auto bit = [](uint32_t bits, int i) { return ((bits >> i) & 1u) != 0; };
  // Beside the finder: bits 17 to 15 up column 11 from row 3, then bits 14
  // to 0 up columns 10, 9 and 8 from row 5 to row 1.
  for (int i = 0; i < 3; ++i) m.Set(3 - i, 11, bit(finder, 17 - i));
  for (int i = 0; i < 15; ++i) m.Set(5 - i % 5, 10 - i / 5, bit(finder, 14 - i));
  // Beside the sub-pattern: bits 17 to 15 leftward along row h - 6 from
  // column w - 3, then bits 14 to 0 up columns w - 6, w - 7 and w - 8 from
  // row h - 2 to row h - 6.
  for (int i = 0; i < 3; ++i) m.Set(h - 6, w - 3 - i, bit(sub, 17 - i));
  for (int i = 0; i < 15; ++i) m.Set(h - 2 - i % 5, w - 6 - i / 5, bit(sub, 14 - i));
}

const std::array<uint8_t, kRmqrVersions>& RmqrVersionsByArea() {
  // An insertion sort at compile time, which keeps the table's order on a
  // tie.
  static constexpr std::array<uint8_t, kRmqrVersions> kOrder = [] {
    std::array<uint8_t, kRmqrVersions> order{};
    for (int i = 0; i < kRmqrVersions; ++i) {
      const auto area = [](int version) {
        const RmqrVersionInfo& v = RmqrVersionTable(version);
        return v.width * v.height;
      };
      int at = i;
      while (at > 0 && area(order[at - 1]) > area(i + 1)) {
        order[at] = order[at - 1];
        --at;
      }
      order[at] = static_cast<uint8_t>(i + 1);
    }
    return order;
  }();
  return kOrder;
}

RmqrEncodeResult EncodeRmqr(std::string_view data, const RmqrOptions& options) {
  RmqrEncodeResult result;
  auto fail = [&result](QrFailure failure, std::string detail) {
    result.failure = failure;
    result.detail = std::move(detail);
    return std::move(result);
  };
  if (!RmqrHasLevel(options.level)) {
    return fail(QrFailure::kBadOption, "the rMQR error-correction level is M or H");
  }
  if (options.version < 0 || options.version > kRmqrVersions) {
    return fail(QrFailure::kBadOption, "the rMQR size is R7x43 to R17x139 (1 to 32), or automatic");
  }
  if (options.height != 0 &&
      (options.height < 7 || options.height > 17 || options.height % 2 == 0)) {
    return fail(QrFailure::kBadOption, "the rMQR height is 7, 9, 11, 13, 15 or 17, or any");
  }
  if (options.version != 0 && options.height != 0 &&
      RmqrVersionTable(options.version).height != options.height) {
    return fail(QrFailure::kBadOption,
                RmqrName(options.version) + " is " +
                    std::to_string(RmqrVersionTable(options.version).height) +
                    " modules high, not " + std::to_string(options.height));
  }
  if (data.empty()) return fail(QrFailure::kNoData, "");

  // The largest size the choice may take: R17x139, or the widest of the
  // height asked for.
  const int largest = options.height == 0 ? kRmqrVersions : [&options] {
    int widest = 0;
    for (int v = 1; v <= kRmqrVersions; ++v) {
      if (RmqrVersionTable(v).height == options.height) widest = v;
    }
    return widest;
  }();
  const std::string tooMuch = "rMQR takes at most what " + HoldsText(largest, options.level);
  if (data.size() > static_cast<size_t>(kRmqrMaxCharacters)) {
    return fail(QrFailure::kTooMuchData, tooMuch);
  }
  // Plans differ only where the count fields do; they are few and short.
  std::optional<QrSegmentation> plans[kRmqrVersions + 1];
  int smallest = 0;
  for (int v : RmqrVersionsByArea()) {
    if (options.height != 0 && RmqrVersionTable(v).height != options.height) continue;
    plans[v] = PlanFor(data, v);
    if (Fits(plans[v], v, options.level)) {
      smallest = v;
      break;
    }
  }
  int version = smallest;
  if (options.version != 0) {
    version = options.version;
    if (!plans[version]) plans[version] = PlanFor(data, version);
    if (!Fits(plans[version], version, options.level)) {
      return fail(QrFailure::kVersionTooSmall,
                  HoldsText(version, options.level) +
                      (smallest != 0 ? "; this data needs " + RmqrName(smallest)
                                     : "; no rMQR at this level holds it" +
                                           (version == largest
                                                ? ""
                                                : " (" + HoldsText(largest, options.level) + ")")));
    }
  }
  if (version == 0) return fail(QrFailure::kTooMuchData, tooMuch);

  RmqrSymbol symbol;
  symbol.version = version;
  symbol.level = options.level;
  symbol.segments = plans[version]->segments;
  std::optional<std::vector<uint8_t>> dataCodewords = QrDataCodewordsFor(
      data, symbol.segments, RmqrSegmentRules(version),
      8 * static_cast<int64_t>(RmqrDataCodewords(version, options.level)), 3, {});
  if (!dataCodewords) return fail(QrFailure::kTooMuchData, tooMuch);
  symbol.dataCodewords = std::move(*dataCodewords);
  symbol.codewords = QrInterleave(symbol.dataCodewords, RmqrBlocks(version, options.level));

  MicroMatrix m = RmqrFunctionPatterns(version);
  MicroPlaceBits(m, MicroCodewordBits(symbol.codewords, 0), m.width - 2);
  for (int row = 0; row < m.height; ++row) {
    for (int col = 0; col < m.width; ++col) {
      if (!m.Function(row, col) && QrMaskInverts(kRmqrMask, row, col)) m.dark[m.At(row, col)] ^= 1;
    }
  }
  RmqrWriteFormat(m, version, options.level);
  symbol.matrix = std::move(m);
  result.symbol = std::move(symbol);
  return result;
}

}  // namespace qm
