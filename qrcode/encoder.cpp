// SPDX-License-Identifier: Apache-2.0
#include "qrcode/encoder.h"

#include <limits>

#include "core/escapes.h"
#include "core/text_codec.h"
#include "qrcode/reed_solomon.h"

namespace qm {

namespace {

// Data is checked first, then split into segments once per version group, and the version search,
// the level raise and the final encoding all draw on those stored plans. A version fits when its
// plan's bit count, headers included, is within the data codewords of the chosen level. Once
// version and level are settled, the codewords are interleaved, placed around the function
// patterns and masked, with the mask either forced or picked by lowest penalty. Each failure
// returns early with a reason and no symbol.
std::string LevelName(QrLevel level) { return std::string(1, QrLevelLetter(level)); }

// Bits the data takes in a version of `group`, headers included; nothing
// when a segment passes its count field there.
struct Plan {
  QrSegmentation segmentation;
  std::optional<int64_t> bits;
};

Plan PlanFor(std::string_view data, int group, const QrDataOptions& options) {
  Plan plan;
  plan.segmentation = SegmentQrData(data, group, options);
  // The count fields are checked on the segments chosen.
  std::optional<int64_t> bits =
      QrSegmentationBits(data, plan.segmentation.segments, group, options);
  // When a count field overflows, bits stays empty, so Fits refuses every version of the group.
  if (bits) plan.bits = *bits + QrHeaderBits(options);
  return plan;
}

bool Fits(const Plan& plan, int version, QrLevel level) {
  return plan.bits && *plan.bits <= 8 * static_cast<int64_t>(QrDataCodewords(version, level));
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = NextUtf8(bytes, i).length;
    // A zero length marks a malformed sequence; without this exit the index would stop advancing.
    // Empty input passes as UTF-8.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

QrExpandedData ExpandQrEscapes(std::string_view in) { return *ExpandByteEscapes(in); }

int QrChooseMask(const QrMatrix& unmasked, QrLevel level) {
  int best = 0;
  int bestScore = std::numeric_limits<int>::max();
  for (int mask = 0; mask < 8; ++mask) {
    // The score is taken on the finished symbol, since the format bits differ from mask to mask
    // and count towards the penalty.
    const int score = QrPenaltyOf(QrMasked(unmasked, level, mask)).Total();
    if (score < bestScore) {
      bestScore = score;
      best = mask;
    }
  }
  return best;
}

QrEncodeResult EncodeQrCode(std::string_view data, const QrEncodeOptions& options) {
  QrEncodeResult result;
  // The result is moved out here, so a call to fail must be returned at once.
  auto fail = [&result](QrFailure failure, std::string detail) {
    result.failure = failure;
    result.detail = std::move(detail);
    return std::move(result);
  };
  const int levelIndex = static_cast<int>(options.level);
  // The level later indexes tables, so a value cast from outside the enum has to stop here, before
  // LevelName is built into a message.
  if (levelIndex < 0 || levelIndex > 3) {
    return fail(QrFailure::kBadOption, "the error-correction level is L, M, Q or H");
  }
  if (options.version < 0 || options.version > kQrMaxVersion) {
    return fail(QrFailure::kBadOption, "the QR Code version is 1 to 40, or automatic");
  }
  if (options.mask < -1 || options.mask > 7) {
    return fail(QrFailure::kBadOption, "the QR Code mask is 0 to 7, or automatic");
  }
  if (data.empty()) return fail(QrFailure::kNoData, "");
  if (options.data.eciUtf8 && !IsUtf8(data)) {
    return fail(QrFailure::kNotUtf8, "ECI UTF-8 takes data in UTF-8");
  }
  const std::string largest =
      "QR Code takes at most what version 40 holds at level " + LevelName(options.level);
  // This bound spares segmenting hopeless input; shorter data can still fail the version search
  // below.
  if (data.size() > static_cast<size_t>(kQrMaxCharacters)) {
    return fail(QrFailure::kTooMuchData, largest);
  }

  Plan plans[3];
  bool planned[3] = {false, false, false};
  auto planOf = [&](int version) -> const Plan& {
    const int group = QrVersionGroup(version);
    if (!planned[group]) {
      plans[group] = PlanFor(data, group, options.data);
      planned[group] = true;
    }
    return plans[group];
  };

  int smallest = 0;
  // The search also runs for a forced version, because the failure message names the smallest
  // version that would do.
  for (int v = kQrMinVersion; v <= kQrMaxVersion && smallest == 0; ++v) {
    if (Fits(planOf(v), v, options.level)) smallest = v;
  }
  int version = options.version == 0 ? smallest : options.version;
  // This has to precede the next check: with nothing fitting, an automatic version is still 0 and
  // there is no smallest version to name.
  if (smallest == 0) return fail(QrFailure::kTooMuchData, largest);
  if (!Fits(planOf(version), version, options.level)) {
    return fail(QrFailure::kVersionTooSmall,
                "version " + std::to_string(version) + " at level " + LevelName(options.level) +
                    " holds " + std::to_string(QrDataCodewords(version, options.level)) +
                    " data codewords; this data needs version " + std::to_string(smallest));
  }
  QrLevel level = options.level;
  if (options.raiseLevel) {
    // The version stays fixed, so a stronger level never enlarges the symbol. In version 1, 100
    // bits at L rise to Q, which holds 104, and stop before H, which holds 72.
    while (level != QrLevel::kH) {
      const auto stronger = static_cast<QrLevel>(static_cast<int>(level) + 1);
      if (!Fits(planOf(version), version, stronger)) break;
      level = stronger;
    }
  }

  const Plan& plan = planOf(version);
  std::optional<std::vector<uint8_t>> dataCodewords =
      QrDataCodewordsFor(data, plan.segmentation.segments, version, level, options.data);
  if (!dataCodewords) return fail(QrFailure::kTooMuchData, largest);

  QrSymbol symbol;
  symbol.version = version;
  symbol.level = level;
  symbol.segments = plan.segmentation.segments;
  symbol.codewords = QrInterleave(*dataCodewords, version, level);
  // Function patterns go in first, because placement and masking both skip the modules they flag.
  QrMatrix unmasked = QrFunctionPatterns(version);
  QrPlaceCodewords(unmasked, symbol.codewords);
  symbol.mask = options.mask >= 0 ? options.mask : QrChooseMask(unmasked, level);
  symbol.matrix = QrMasked(unmasked, level, symbol.mask);
  result.symbol = std::move(symbol);
  return result;
}

}  // namespace qm
