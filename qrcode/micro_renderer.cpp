// SPDX-License-Identifier: Apache-2.0
#include "qrcode/micro_renderer.h"

#include <optional>
#include <string_view>

#include "core/module_runs.h"
#include "core/output_geometry.h"
#include "core/text_below.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "qrcode/micro_encoder.h"
#include "qrcode/rmqr_encoder.h"

namespace qm {

namespace {

// Checks the settings, encodes the data as one of two symbol kinds and draws the matrix as filled
// runs, with optional text underneath. Encode reduces the results of both encoders to one matrix
// and one description, so the measuring and drawing after it need not know the kind. The target's
// width and height are stored only after drawing, which is why a refused call leaves them as they
// were.
Refusal RefusalOf(QrFailure failure) {
  switch (failure) {
    case QrFailure::kNoData:
      return Refusal::kNoData;
    case QrFailure::kTooMuchData:
    case QrFailure::kVersionTooSmall:
      return Refusal::kTooMuchData;
    default:
      return Refusal::kInvalidData;
  }
}

struct Encoded {
  MicroMatrix matrix;
  MicroQrChoice choice;
};

// The symbol of either kind, or the refusal recorded in the target.
std::optional<Encoded> Encode(RenderTarget& target, const MicroQrSettings& settings) {
  // Relies on RenderMicroQr having checked the range of eccLevel before calling Encode.
  const auto level = static_cast<QrLevel>(settings.eccLevel);
  Encoded out;
  if (settings.codeType == kRmqrCode) {
    RmqrOptions options;
    options.level = level;
    options.version = settings.version;
    options.height = settings.rmqrHeight;
    RmqrEncodeResult r = EncodeRmqr(settings.data, options);
    if (!r.symbol) {
      Refuse(target, RefusalOf(r.failure), std::move(r.detail));
      return std::nullopt;
    }
    out.matrix = std::move(r.symbol->matrix);
    out.choice.version = r.symbol->version;
    out.choice.level = QrLevelLetter(r.symbol->level);
    out.choice.name = RmqrName(r.symbol->version) + "-" + out.choice.level;
    return out;
  }
  MicroQrOptions options;
  options.level = level;
  options.version = settings.version;
  options.mask = settings.mask;
  MicroQrEncodeResult r = EncodeMicroQr(settings.data, options);
  if (!r.symbol) {
    Refuse(target, RefusalOf(r.failure), std::move(r.detail));
    return std::nullopt;
  }
  const MicroQrSymbolInfo& info = MicroQrSymbolTable(r.symbol->symbolNumber);
  // Moving the matrix out leaves symbolNumber intact for the name below.
  out.matrix = std::move(r.symbol->matrix);
  out.choice.version = info.version;
  // The table lists M1 under level L, so its letter has to be replaced here.
  out.choice.level = info.version == 1 ? 'D' : QrLevelLetter(info.level);
  out.choice.name = MicroQrName(r.symbol->symbolNumber);
  return out;
}

}  // namespace

int RenderMicroQr(RenderTarget& target, const MicroQrSettings& settings, MicroQrChoice* choice) {
  // Clears what an earlier call left, so a refusal found afterwards belongs to this one.
  target.refusal = {};
  if (settings.codeType != kMicroQrCode && settings.codeType != kRmqrCode) {
    return Refuse(target, Refusal::kInvalidData, "the code is neither Micro QR nor rMQR");
  }
  if (settings.data.empty()) return Refuse(target, Refusal::kNoData);
  if (RefusedForNoSurface(target)) return 0;
  if (settings.moduleSize <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the module size must be above 0 mm");
  }
  // Tests only the range common to both kinds. A level within it that rMQR lacks is turned down by
  // EncodeRmqr as kBadOption, which RefusalOf maps to kInvalidData.
  if (settings.eccLevel < kQrLevelL || settings.eccLevel > kQrLevelH) {
    return Refuse(target, Refusal::kInvalidData,
                  settings.codeType == kRmqrCode ? "the rMQR error-correction level is M or H"
                                                 : "the Micro QR error-correction level is L, M "
                                                   "or Q");
  }
  std::optional<Encoded> encoded = Encode(target, settings);
  if (!encoded) return 0;
  // Refers into `encoded`, so the matrix must stay there until the drawing is done; the move at
  // the end takes only `choice`.
  const MicroMatrix& m = encoded->matrix;

  const float o = ModulePixels(target, settings.moduleSize);
  // Written as a negation so that NaN is refused too.
  if (!(o > 0)) {
    return Refuse(target, Refusal::kModuleSize, "the resolution must be at least 1 dpi");
  }
  const float widthF = static_cast<float>(m.width) * o;
  const float heightF = static_cast<float>(m.height) * o;
  // Comes before the casts to int32_t, as converting a float outside that range is undefined. The
  // extra module in the height is the gap above the text, counted even when no text is shown.
  if (!FitsExtent(target.originX, widthF) || !FitsExtent(target.originY, heightF + o)) {
    return Refuse(target, Refusal::kExtentTooLarge);
  }
  // The casts drop the fraction: 11 modules of 2.5 pixels make 27.5, stored as 27. A side shorter
  // than one pixel becomes 0 and is refused.
  const auto width = static_cast<int32_t>(widthF);
  int32_t height = static_cast<int32_t>(heightF);
  if (width == 0 || height == 0) return Refuse(target, Refusal::kExtentTooSmall);

  // The text starts one module below the symbol; it is measured before
  // anything is drawn.
  std::optional<TextBelow> line;
  // Only the value 1 turns the text on; other nonzero values leave it off.
  if (settings.showText == 1) {
    line =
        MeasureTextBelow(target, DisplayText(settings.data), settings.fontFace, settings.fontSize,
                         settings.textAlignment, width, static_cast<int32_t>(heightF + o));
    if (!line) return 0;
  }

  // One rectangle for every run of dark modules in a row.
  // Shifted right when the text below is the wider.
  const auto x0 =
      static_cast<float>(static_cast<int64_t>(target.originX) + (line ? line->shift : 0));
  const auto y0 = static_cast<float>(target.originY);
  FillModuleRuns(*target.graphics, x0, y0, o, m.height, m.width,
                 [&m](int row, int col) { return m.Dark(row, col); });

  // With text, the height returned here replaces the symbol's own, as the line's width does below.
  if (line) height = DrawTextBelow(target, *line);
  target.width = line ? line->width : width;
  target.height = height;
  ReportQuietZone(target, settings.codeType, o);
  // Reached only after a symbol was drawn, so a refused call leaves the caller's `choice`
  // unchanged.
  if (choice != nullptr) *choice = std::move(encoded->choice);
  return 1;
}

}  // namespace qm
