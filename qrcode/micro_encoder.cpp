// SPDX-License-Identifier: Apache-2.0
#include "qrcode/micro_encoder.h"

#include "qrcode/matrix.h"
#include "qrcode/reed_solomon.h"

namespace qm {

namespace {

// Bits the data takes in a version; nothing when a byte is outside the
// version's modes or a segment passes its count field.
std::optional<QrSegmentation> PlanFor(std::string_view data, int version) {
  // The rules differ by version, so each version needs its own segmentation and a plan cannot be
  // carried over to another.
  const QrSegmentRules rules = MicroQrSegmentRules(version);
  QrSegmentation plan = SegmentQrData(data, rules, {});
  if (!plan.encodable || !QrSegmentationBits(data, plan.segments, rules, {})) return std::nullopt;
  return plan;
}

bool Fits(const std::optional<QrSegmentation>& plan, int symbolNumber) {
  // Capacity is compared in bits, not whole codewords, because M1 and M3 end in a half codeword:
  // M1 holds 20 bits, not 24.
  return plan && plan->bits <= MicroQrSymbolTable(symbolNumber).dataBits;
}

std::string HoldsText(int symbolNumber) {
  const MicroQrSymbolInfo& s = MicroQrSymbolTable(symbolNumber);
  return MicroQrName(symbolNumber) + " holds " +
         QrCapacityText(MicroQrSegmentRules(s.version), s.dataBits);
}

}  // namespace

// Joins the capacity of each available mode into a phrase for failure messages, such as "35
// digits, 21 alphanumeric characters or 15 bytes" for M4 at level L.
std::string QrCapacityText(const QrSegmentRules& rules, int64_t bits) {
  static const char* const kUnits[] = {" digits", " alphanumeric characters", " bytes"};
  std::vector<std::string> parts;
  // The index serves as the mode, the unit and the count field at once, so the units must keep the
  // order of the first three modes.
  for (int m = 0; m < 3; ++m) {
    const int32_t n = QrModeCapacity(static_cast<QrMode>(m), rules, bits);
    // A count field of zero bits means the version lacks the mode, which leaves M1 with digits
    // alone.
    if (rules.countBits[m] != 0) parts.push_back(std::to_string(n) + kUnits[m]);
  }
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " or " : ", ";
    text += parts[i];
  }
  return text;
}

uint32_t MicroQrFormatBits(int symbolNumber, int mask) {
  // The symbol number sits above two mask bits: symbol 5 with mask 2 gives 22. A mask above 3
  // would spill into the symbol number.
  const auto data = static_cast<uint32_t>((symbolNumber << 2) | mask);
  return MicroBchCode(data, 0x537, 10) ^ 0x4445;
}

MicroMatrix MicroQrFunctionPatterns(int version) {
  // The side grows by two modules per version, from 11 for M1 to 17 for M4.
  const int n = 9 + 2 * version;
  MicroMatrix m(n, n);
  // The finder and its separator along its right and bottom sides.
  for (int r = 0; r <= 7; ++r) {
    // Index 7 is the separator: it fails the inside test and so is set light. The top and left
    // sides lie on the symbol's edge and need none.
    for (int c = 0; c <= 7; ++c) {
      const bool inside = r <= 6 && c <= 6;
      const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
      const bool core = r >= 2 && r <= 4 && c >= 2 && c <= 4;
      m.Set(r, c, inside && (ring || core));
    }
  }
  // Timing runs along the top and left edges, starting past the separator, with even positions
  // dark.
  for (int i = 8; i < n; ++i) {
    m.Set(0, i, i % 2 == 0);
    m.Set(i, 0, i % 2 == 0);
  }
  // Holds the 15 format modules until MicroQrMasked writes them; the corner at (8, 8) is set by
  // both lines. Index 0 belongs to the timing patterns.
  for (int i = 1; i <= 8; ++i) {
    m.Set(8, i, false);
    m.Set(i, 8, false);
  }
  return m;
}

bool MicroQrMaskInverts(int mask, int row, int col) {
  // The four Micro QR masks reuse QR Code conditions, so mask 2 here is mask 6 there. The mask
  // indexes the table directly and must be 0 to 3.
  static constexpr int kQrMask[] = {1, 4, 6, 7};
  return QrMaskInverts(kQrMask[mask], row, col);
}

MicroMatrix MicroQrMasked(const MicroMatrix& unmasked, int symbolNumber, int mask) {
  // Working on a copy lets the caller try every mask on the same unmasked matrix.
  MicroMatrix m = unmasked;
  for (int row = 0; row < m.height; ++row) {
    for (int col = 0; col < m.width; ++col) {
      if (!m.Function(row, col) && MicroQrMaskInverts(mask, row, col)) m.dark[m.At(row, col)] ^= 1;
    }
  }
  // Bits 14 to 7 rightward along row 8 from column 1, bits 6 to 0 up
  // column 8 from row 7.
  const uint32_t bits = MicroQrFormatBits(symbolNumber, mask);
  for (int col = 1; col <= 8; ++col) m.Set(8, col, (bits >> (15 - col)) & 1u);
  for (int row = 1; row <= 7; ++row) m.Set(row, 8, (bits >> (row - 1)) & 1u);
  return m;
}

// Higher is better here, the reverse of the QR Code penalty. Dark modules on the right and bottom
// edges are counted, leaving out the timing module at index 0, and the smaller count weighs 16
// times. Counts of 5 and 8 give 88, while 6 and 6 give 102 and win.
int MicroQrMaskScore(const MicroMatrix& m) {
  const int n = m.width;
  int right = 0;
  int bottom = 0;
  for (int i = 1; i < n; ++i) {
    right += m.Dark(i, n - 1) ? 1 : 0;
    bottom += m.Dark(n - 1, i) ? 1 : 0;
  }
  return right <= bottom ? 16 * right + bottom : 16 * bottom + right;
}

MicroQrEncodeResult EncodeMicroQr(std::string_view data, const MicroQrOptions& options) {
  MicroQrEncodeResult result;
  auto fail = [&result](QrFailure failure, std::string detail) {
    result.failure = failure;
    result.detail = std::move(detail);
    return std::move(result);
  };
  if (options.level != QrLevel::kL && options.level != QrLevel::kM &&
      options.level != QrLevel::kQ) {
    return fail(QrFailure::kBadOption, "the Micro QR error-correction level is L, M or Q");
  }
  if (options.version < 0 || options.version > kMicroQrVersions) {
    return fail(QrFailure::kBadOption, "the Micro QR version is M1 to M4, or automatic");
  }
  if (options.mask < -1 || options.mask > 3) {
    return fail(QrFailure::kBadOption, "the Micro QR mask is 0 to 3, or automatic");
  }
  int forced = -1;
  if (options.version != 0) {
    // A negative number means the version does not offer the level, as with M1 at level M.
    forced = MicroQrSymbolNumber(options.version, options.level);
    if (forced < 0) {
      static const char* const kLevels[] = {"", "L (error detection only)", "L and M", "L and M",
                                            "L, M and Q"};
      return fail(QrFailure::kBadOption,
                  "M" + std::to_string(options.version) + " has level " + kLevels[options.version]);
    }
  }
  if (data.empty()) return fail(QrFailure::kNoData, "");

  // M4 offers all three accepted levels, so this number is valid and gives the upper limit quoted
  // in messages.
  const int largest = MicroQrSymbolNumber(4, options.level);
  std::optional<QrSegmentation> plans[kMicroQrVersions + 1];
  int smallest = -1;
  // Longer data skips planning altogether; the plans stay empty and one of the two failures below
  // reports it.
  if (data.size() <= static_cast<size_t>(kMicroQrMaxCharacters)) {
    for (int v = 1; v <= kMicroQrVersions; ++v) {
      // Planning goes on after the smallest fit is found, because a larger forced version needs
      // its own plan.
      plans[v] = PlanFor(data, v);
      const int n = MicroQrSymbolNumber(v, options.level);
      if (smallest < 0 && n >= 0 && Fits(plans[v], n)) smallest = n;
    }
  }
  // A forced version is judged first so the message can name what it holds and what would do
  // instead. The largest symbol's capacity is added only when nothing fits and the forced symbol
  // is not itself the largest.
  if (forced >= 0 && !Fits(plans[options.version], forced)) {
    return fail(
        QrFailure::kVersionTooSmall,
        HoldsText(forced) + (smallest >= 0
                                 ? "; this data needs " + MicroQrName(smallest)
                                 : "; no Micro QR at this level holds it" +
                                       (forced == largest ? "" : " (" + HoldsText(largest) + ")")));
  }
  if (smallest < 0) {
    return fail(QrFailure::kTooMuchData, "Micro QR takes at most what " + HoldsText(largest));
  }

  MicroQrSymbol symbol;
  symbol.symbolNumber = forced >= 0 ? forced : smallest;
  const MicroQrSymbolInfo& info = MicroQrSymbolTable(symbol.symbolNumber);
  // The plan is present, since the chosen symbol passed Fits with it.
  symbol.segments = plans[info.version]->segments;
  const QrSegmentRules rules = MicroQrSegmentRules(info.version);
  std::optional<std::vector<uint8_t>> dataCodewords =
      QrDataCodewordsFor(data, symbol.segments, rules, info.dataBits, info.terminatorBits, {});
  if (!dataCodewords) {
    return fail(QrFailure::kTooMuchData, "Micro QR takes at most what " + HoldsText(largest));
  }
  symbol.dataCodewords = std::move(*dataCodewords);
  symbol.codewords = symbol.dataCodewords;
  // Error correction is computed over the data codewords as one block and appended, so no
  // interleaving is needed.
  for (uint8_t ec : QrErrorCorrection(symbol.dataCodewords, info.ecCodewords)) {
    symbol.codewords.push_back(ec);
  }

  // M1 and M3 end their data in a half codeword, the last data codeword.
  const int half = info.dataBits % 8 != 0 ? info.dataCodewords : 0;
  MicroMatrix unmasked = MicroQrFunctionPatterns(info.version);
  MicroPlaceBits(unmasked, MicroCodewordBits(symbol.codewords, half), unmasked.width - 1);
  if (options.mask >= 0) {
    symbol.mask = options.mask;
    symbol.matrix = MicroQrMasked(unmasked, symbol.symbolNumber, options.mask);
  } else {
    // Scores are never negative, so mask 0 is always taken first; the strict comparison then keeps
    // the lowest number on a tie.
    int bestScore = -1;
    for (int mask = 0; mask < 4; ++mask) {
      MicroMatrix masked = MicroQrMasked(unmasked, symbol.symbolNumber, mask);
      const int score = MicroQrMaskScore(masked);
      if (score > bestScore) {
        bestScore = score;
        symbol.mask = mask;
        symbol.matrix = std::move(masked);
      }
    }
  }
  result.symbol = std::move(symbol);
  return result;
}

}  // namespace qm
