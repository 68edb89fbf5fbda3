// SPDX-License-Identifier: Apache-2.0
// The QR Code encoder and RenderQrCode with any QrCodeSettings and data of
// any length and byte; then the Micro QR and rMQR encoders and
// RenderMicroQr with the same fields (the kind from flag bit 5, the rMQR
// height from bits 6 and 7) and the data bytes as they are.
//
// Input: moduleSize i16, flags u8 (showText, export, eci, raiseLevel, gs1),
// eccLevel u8 (0..3 mostly, any value reaches the renderer), version i8,
// mask i8, textPosition i16, textAlignment i16, fontSize i16, font u8, dpi
// i32 (1..100000), originX i16, originY i16 (0..4000), then the data bytes,
// stored as they are.
#include <algorithm>
#include <string>

#include "core/settings.h"
#include "core/text_codec.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "qrcode/encoder.h"
#include "qrcode/micro_encoder.h"
#include "qrcode/micro_renderer.h"
#include "qrcode/qrcode_renderer.h"
#include "qrcode/rmqr_encoder.h"

namespace {

// What every symbol the encoder gives must be.
void CheckSymbol(const std::string& data, const qm::QrEncodeOptions& options) {
  using namespace qm;
  const QrEncodeResult result = EncodeQrCode(data, options);
  if (!result.symbol) {
    if (result.failure == QrFailure::kNone) fuzz::Fail("no symbol and no failure");
    // kNoData is the one failure that may come without a detail text.
    if (result.detail.empty() && result.failure != QrFailure::kNoData) fuzz::Fail("no reason");
    return;
  }
  const QrSymbol& s = *result.symbol;
  if (s.version < 1 || s.version > 40) fuzz::Fail("version out of range");
  // Version 0 and a negative mask leave the choice to the encoder, so only other values have to
  // come back unchanged. A version outside 1..40, such as -5, can therefore pass only as a
  // failure.
  if (options.version != 0 && s.version != options.version) fuzz::Fail("forced version lost");
  if (options.mask >= 0 && s.mask != options.mask) fuzz::Fail("forced mask lost");
  // The levels are compared as integers, so QrLevel's values must rise with the strength of the
  // correction. With raiseLevel set, a higher level than asked for is accepted.
  if (static_cast<int>(s.level) < static_cast<int>(options.level)) fuzz::Fail("level lowered");
  if (!options.raiseLevel && s.level != options.level) fuzz::Fail("level raised unasked");
  if (s.matrix.size != QrSymbolSize(s.version) ||
      s.matrix.dark.size() != static_cast<size_t>(s.matrix.size) * s.matrix.size) {
    fuzz::Fail("matrix size");
  }
  if (s.codewords.size() != static_cast<size_t>(QrVersionTable(s.version).totalCodewords)) {
    fuzz::Fail("codeword count");
  }
  // The segments cover the data in order, and take no more bits than one
  // byte segment would.
  int32_t at = 0;
  for (const QrSegment& segment : s.segments) {
    // Each segment must start where the last one ended and hold at least one byte. For 5 bytes,
    // 0-3 and 3-5 pass, while 0-3 and 4-5 leave a gap and fail. Empty data passes with no segments
    // at all, since `at` stays 0.
    if (segment.begin != at || segment.end <= segment.begin) fuzz::Fail("segments not contiguous");
    at = segment.end;
  }
  if (at != static_cast<int32_t>(data.size())) fuzz::Fail("segments do not cover the data");
  const int group = QrVersionGroup(s.version);
  const auto bits = QrSegmentationBits(data, s.segments, group, options.data);
  // The single byte segment is a yardstick. When it has no valid bit count under these options,
  // the comparison below is skipped.
  const auto asBytes = QrSegmentationBits(
      data, {{QrMode::kByte, 0, static_cast<int32_t>(data.size())}}, group, options.data);
  if (!bits) fuzz::Fail("segments the encoder chose are not valid");
  if (asBytes && *bits > *asBytes) fuzz::Fail("segmentation worse than bytes alone");
  // A smaller version would not have held the data.
  if (options.version == 0 && s.version > 1) {
    // Only the next version down is tried. The data is segmented afresh for it, because its
    // version group may differ and with it the bit counts.
    const int smaller = s.version - 1;
    const auto fewer = QrSegmentationBits(
        data, SegmentQrData(data, QrVersionGroup(smaller), options.data).segments,
        QrVersionGroup(smaller), options.data);
    // The header bits are counted apart from the segments and must fit too: with 19 data codewords
    // there are 152 bits, so 148 segment bits and 4 header bits still fit and would fail the
    // check. The capacity is taken at the level asked for, not at s.level, which may have been
    // raised and would then hold less.
    if (fewer && *fewer + QrHeaderBits(options.data) <=
                     8 * static_cast<int64_t>(QrDataCodewords(smaller, options.level))) {
      fuzz::Fail("a smaller version holds the data");
    }
  }
}

// What every Micro QR or rMQR symbol the encoders give must be: the
// options kept, the matrix of its size, segments that cover the data and
// fit, and no smaller symbol that would have held them.
void CheckMicroSymbol(const std::string& data, const qm::MicroQrSettings& s) {
  using namespace qm;
  // The caller lets only 0..3 through, so the cast gives a real level.
  const auto level = static_cast<QrLevel>(s.eccLevel);
  // Both branches fill these variables for the common checks at the end. `failure` stays empty
  // when there is a symbol; otherwise the segments stay empty and the capacity stays 0.
  std::optional<QrFailure> failure;
  std::string detail;
  std::vector<QrSegment> segments;
  int64_t capacity = 0;
  QrSegmentRules rules;
  if (s.codeType == kRmqrCode) {
    RmqrEncodeResult r = EncodeRmqr(data, {level, s.version, s.rmqrHeight});
    if (!r.symbol) {
      failure = r.failure;
      detail = r.detail;
    } else {
      const RmqrSymbol& m = *r.symbol;
      const RmqrVersionInfo& info = RmqrVersionTable(m.version);
      if (s.version != 0 && m.version != s.version) fuzz::Fail("forced rMQR size lost");
      if (s.rmqrHeight != 0 && info.height != s.rmqrHeight) fuzz::Fail("rMQR height lost");
      if (m.matrix.width != info.width || m.matrix.height != info.height) {
        fuzz::Fail("rMQR matrix size");
      }
      if (m.codewords.size() != info.totalCodewords) fuzz::Fail("rMQR codeword count");
      if (s.version == 0) {
        // The walk ends at the chosen version, so only sizes listed before it count as smaller.
        // With a forced height, the other heights are skipped, since the encoder was not free to
        // pick them.
        for (int v : RmqrVersionsByArea()) {
          if (v == m.version) break;
          if (s.rmqrHeight != 0 && RmqrVersionTable(v).height != s.rmqrHeight) continue;
          // The segment rules depend on the version, so the symbol's own segments can't be reused
          // to judge another size.
          const QrSegmentation fewer = SegmentQrData(data, RmqrSegmentRules(v), {});
          if (fewer.encodable &&
              QrSegmentationBits(data, fewer.segments, RmqrSegmentRules(v), {}) &&
              fewer.bits <= 8 * RmqrDataCodewords(v, level)) {
            fuzz::Fail("a smaller rMQR holds the data");
          }
        }
      }
      segments = m.segments;
      rules = RmqrSegmentRules(m.version);
      // Capacity is kept in bits: rMQR gives whole codewords, hence the 8, while Micro QR below
      // states its data bits directly.
      capacity = 8 * RmqrDataCodewords(m.version, level);
    }
  } else {
    MicroQrEncodeResult r = EncodeMicroQr(data, {level, s.version, s.mask});
    if (!r.symbol) {
      failure = r.failure;
      detail = r.detail;
    } else {
      const MicroQrSymbol& m = *r.symbol;
      const MicroQrSymbolInfo& info = MicroQrSymbolTable(m.symbolNumber);
      if (s.version != 0 && info.version != s.version) fuzz::Fail("forced Micro QR version lost");
      if (s.mask >= 0 && m.mask != s.mask) fuzz::Fail("forced Micro QR mask lost");
      if (info.level != level) fuzz::Fail("Micro QR level changed");
      if (m.matrix.width != info.size || m.matrix.height != info.size) {
        fuzz::Fail("Micro QR matrix size");
      }
      if (m.codewords.size() != size_t{info.dataCodewords} + info.ecCodewords) {
        fuzz::Fail("Micro QR codeword count");
      }
      if (s.version == 0) {
        for (int v = 1; v < info.version; ++v) {
          const int n = MicroQrSymbolNumber(v, level);
          // A negative number means this version has no symbol at the level, so it could not have
          // been chosen.
          if (n < 0) continue;
          const QrSegmentation fewer = SegmentQrData(data, MicroQrSegmentRules(v), {});
          if (fewer.encodable &&
              QrSegmentationBits(data, fewer.segments, MicroQrSegmentRules(v), {}) &&
              fewer.bits <= MicroQrSymbolTable(n).dataBits) {
            fuzz::Fail("a smaller Micro QR holds the data");
          }
        }
      }
      segments = m.segments;
      rules = MicroQrSegmentRules(info.version);
      capacity = info.dataBits;
    }
  }
  // This must return before the coverage check, which would report any refused data that isn't
  // empty as uncovered.
  if (failure) {
    if (*failure == QrFailure::kNone) fuzz::Fail("no symbol and no failure");
    if (detail.empty() && *failure != QrFailure::kNoData) fuzz::Fail("no reason");
    return;
  }
  int32_t at = 0;
  for (const QrSegment& segment : segments) {
    if (segment.begin != at || segment.end <= segment.begin) fuzz::Fail("segments not contiguous");
    at = segment.end;
  }
  if (at != static_cast<int32_t>(data.size())) fuzz::Fail("segments do not cover the data");
  // The bits are counted again from the segments rather than taken from the encoder's own total.
  const auto bits = QrSegmentationBits(data, segments, rules, {});
  if (!bits || *bits > capacity) fuzz::Fail("segments do not fit the symbol");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Rendering needs the Qt application and the default settings in place before the first input
  // runs.
  qm::fuzz::InitFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  fuzz::FuzzInput in(data, size);
  // These settings are global and outlive one input, so a field left unassigned here would carry
  // over and make a failure hard to reproduce from its input alone.
  QrCodeSettings& s = qrCodeSettings;
  s.moduleSize = in.Int16();
  const uint8_t flags = in.Byte();
  s.showText = flags & 1;
  s.eci = (flags >> 2) & 1;
  s.raiseLevel = (flags >> 3) & 1;
  s.gs1 = (flags >> 4) & 1;
  const uint8_t level = in.Byte();
  // Small bytes fold into the four levels, so 7 becomes 3. From 16 up they stay as they are, skip
  // the encoder checks and go straight to the renderers.
  s.eccLevel = level < 16 ? level % 4 : level;
  s.version = static_cast<int8_t>(in.Byte());
  s.mask = static_cast<int8_t>(in.Byte());
  const fuzz::RenderCase c = fuzz::ReadTextAndTarget(in, s);
  const std::string bytes = in.Rest();
  // Assigning the whole buffer clears what a longer earlier input left. Five zero bytes follow the
  // data and dataLength leaves them out; it counts zero bytes inside the data, as it doesn't stop
  // at the first NUL.
  s.data.assign(bytes.size() + 5, 0);
  std::copy(bytes.begin(), bytes.end(), s.data.begin());
  s.dataLength = static_cast<int32_t>(bytes.size());

  if (s.eccLevel >= 0 && s.eccLevel <= 3) {
    QrEncodeOptions options;
    options.level = static_cast<QrLevel>(s.eccLevel);
    options.version = s.version;
    options.mask = s.mask;
    options.raiseLevel = s.raiseLevel != 0;
    options.data.eciUtf8 = s.eci != 0;
    options.data.gs1 = s.gs1 != 0;
    // The encoder is checked on the data with its escapes expanded, whereas the Micro QR and rMQR
    // checks below take the raw bytes.
    CheckSymbol(ExpandQrEscapes(bytes).bytes, options);
  }

  // The bitmap export receives only a dpi and finds its symbol through the global settings, so QR
  // Code must be the active type before it runs.
  linearSettings.codeType = kQrCode;
  fuzz::CheckRendering([](RenderTarget& t) { return RenderQrCode(t, qrCodeSettings); }, c,
                       s.showText != 0, (flags & 2) != 0);

  static constexpr int32_t kHeights[] = {0, 7, 11, 17};
  MicroQrSettings micro;
  micro.codeType = (flags >> 5) & 1 ? kRmqrCode : kMicroQrCode;
  micro.data = bytes;
  micro.eccLevel = s.eccLevel;
  micro.version = s.version;
  // The top two flag bits give an index of 0..3, which fits the table; height 0 leaves the choice
  // free. Flags of 0xA0 have bit 5 set and give index 2, so an rMQR symbol of height 11.
  micro.rmqrHeight = kHeights[flags >> 6];
  micro.mask = s.mask;
  micro.moduleSize = s.moduleSize;
  micro.showText = s.showText;
  micro.textPosition = s.textPosition;
  micro.textAlignment = s.textAlignment;
  std::copy(std::begin(s.fontFace), std::end(s.fontFace), std::begin(micro.fontFace));
  micro.fontSize = s.fontSize;
  if (micro.eccLevel >= 0 && micro.eccLevel <= 3) CheckMicroSymbol(bytes, micro);
  // These settings are local and not the active symbol, so the export stays off: it would draw the
  // QR Code above and compare it with this symbol's extent.
  fuzz::CheckRendering([&micro](RenderTarget& t) { return RenderMicroQr(t, micro); }, c,
                       micro.showText != 0, false);
  return 0;
}
