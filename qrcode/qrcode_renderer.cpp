// SPDX-License-Identifier: Apache-2.0
#include "qrcode/qrcode_renderer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/eci.h"
#include "core/module_runs.h"
#include "core/output_geometry.h"
#include "core/text_below.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "gs1/digital_link.h"
#include "gs1/gs1.h"
#include "qrcode/encoder.h"

namespace qm {

namespace {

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

}  // namespace

int RenderQrCode(RenderTarget& target, const QrCodeSettings& settings) {
  target.refusal = {};
  const std::string_view typed = StoredData(settings.data, settings.dataLength);
  if (typed.empty()) return Refuse(target, Refusal::kNoData);
  if (RefusedForNoSurface(target)) return 0;
  if (settings.moduleSize <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the module size must be above 0 mm");
  }
  if (settings.eccLevel < kQrLevelL || settings.eccLevel > kQrLevelH) {
    return Refuse(target, Refusal::kInvalidData, "the error-correction level is L, M, Q or H");
  }

  // GS1 data is typed with its identifiers in brackets and has no escapes;
  // the symbol holds its element string, separators as 0x1D.
  // A Digital Link is plain data, neither GS1 mode nor UTF-8 (it is ASCII).
  const bool link = settings.gs1DigitalLink != 0;
  QrExpandedData expanded;
  if (link) {
    gs1::DigitalLinkData made;
    if (std::string refusal = gs1::DigitalLinkFromTyped(typed, settings.dlDomain, made);
        !refusal.empty()) {
      return Refuse(target, Refusal::kInvalidData, std::move(refusal));
    }
    expanded.bytes = std::move(made.uri);
    expanded.text = std::move(made.text);
  } else if (settings.gs1 != 0) {
    gs1::ElementString element;
    if (std::string refusal = gs1::ParseBracketed(typed, element); !refusal.empty()) {
      return Refuse(target, Refusal::kInvalidData, std::move(refusal));
    }
    expanded.bytes = std::move(element.data);
    expanded.text = std::move(element.text);
  } else {
    expanded = ExpandQrEscapes(typed);
  }
  QrEncodeOptions options;
  options.level = static_cast<QrLevel>(settings.eccLevel);
  options.version = settings.version;
  options.mask = settings.mask;
  options.raiseLevel = settings.raiseLevel != 0;
  options.data.eciUtf8 = settings.eci != 0 && !link;
  options.data.gs1 = settings.gs1 != 0 && !link;
  if (!options.data.eciUtf8) {
    options.data.eci = DataEci(expanded.bytes, false, options.data.gs1 || link);
  }
  QrEncodeResult encoded = EncodeQrCode(expanded.bytes, options);
  if (!encoded.symbol) return Refuse(target, RefusalOf(encoded.failure), encoded.detail);
  const QrMatrix& m = encoded.symbol->matrix;

  const float o = ModulePixels(target, settings.moduleSize);
  if (!(o > 0)) {
    return Refuse(target, Refusal::kModuleSize, "the resolution must be at least 1 dpi");
  }
  const float sideF = static_cast<float>(m.size) * o;
  if (!FitsExtent(target.originX, sideF) || !FitsExtent(target.originY, sideF + o)) {
    return Refuse(target, Refusal::kExtentTooLarge);
  }
  const auto width = static_cast<int32_t>(sideF);
  int32_t height = static_cast<int32_t>(sideF);
  if (width == 0) return Refuse(target, Refusal::kExtentTooSmall);

  // The text starts one module below the symbol; it is measured before
  // anything is drawn.
  std::optional<TextBelow> line;
  if (settings.showText == 1) {
    // In UTF-8 data the text is shown as the characters it holds.
    line = MeasureTextBelow(target,
                            options.data.eciUtf8 && !options.data.gs1
                                ? DisplayTextFromUtf8(expanded.text)
                                : DisplayText(expanded.text),
                            settings.fontFace, settings.fontSize, settings.textAlignment, width,
                            static_cast<int32_t>(sideF + o), options.data.gs1);
    if (!line) return 0;
  }

  // One rectangle for every run of dark modules in a row.
  // Shifted right when the text below is the wider.
  const auto x0 =
      static_cast<float>(static_cast<int64_t>(target.originX) + (line ? line->shift : 0));
  const auto y0 = static_cast<float>(target.originY);
  FillModuleRuns(*target.graphics, x0, y0, o, m.size, m.size,
                 [&m](int row, int col) { return m.Dark(row, col); });

  if (line) height = DrawTextBelow(target, *line);
  target.width = line ? line->width : width;
  target.height = height;
  ReportQuietZone(target, kQrCode, o);
  return 1;
}

}  // namespace qm
