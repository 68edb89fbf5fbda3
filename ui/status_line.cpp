// SPDX-License-Identifier: Apache-2.0
#include "ui/status_line.h"

#include "core/output_geometry.h"
#include "core/settings.h"
#include "linear/check_digit.h"
#include "output/bitmap_limits.h"
#include "ui/symbol_choice.h"
#include "ui/symbol_measure.h"

namespace qm::ui {

namespace {

// A resolution to measure millimetres at when the typed one gives no image.
constexpr int32_t kMeasureDpi = 300;

// 300 pixels at 300 dpi give "25.4". The resolution must not be 0; SymbolStatus passes only
// positive ones.
QString Millimetres(int32_t pixels, int32_t dpi) {
  return QString::asprintf("%.1f", pixels * 25.4 / dpi);
}

}  // namespace

// The line grows from left to right, each part bringing its own separator, so a part that does not
// apply leaves no trace. A refusal replaces the whole line.
QString SymbolStatus(int32_t outputDpi, bool fitted, int32_t shownDpi, int32_t screenDpi) {
  // The extent comes back in pixels at this resolution, so the conversion to millimetres must use
  // the same one.
  const int32_t dpi = outputDpi > 0 ? outputDpi : kMeasureDpi;
  const SymbolExtent extent = MeasureActiveSymbol(dpi);
  if (!extent.drawn) {
    return QString::fromStdString(NothingToOutput(extent, "draw"));
  }
  QString text = QStringLiteral("Symbol %1 \u00d7 %2 mm")
                     .arg(Millimetres(extent.width, dpi), Millimetres(extent.height, dpi));
  if (outputDpi > 0) {
    // The image as the outputs write it: the margin, widened to the quiet
    // zones when they are on, around the symbol.
    RenderTarget measured;
    // MeasureBitmap gets a fresh target holding only what was measured; the margin comes from the
    // shared renderTarget.
    measured.width = extent.width;
    measured.height = extent.height;
    measured.quiet = extent.quiet;
    const BitmapExtent image = MeasureBitmap(measured, renderTarget.margin, outputDpi);
    text += QStringLiteral(", image %1 \u00d7 %2 pixels at %3 dpi")
                .arg(image.width)
                .arg(image.height)
                .arg(outputDpi);
  } else {
    text += QStringLiteral("; no image at %1 dpi").arg(outputDpi);
  }
  const int16_t type = linearSettings.codeType;
  if (const QString chosen = ChosenSymbolSize(); !chosen.isEmpty()) text += "; " + chosen;
  // Without a usable output resolution there are no dots to count, so the part is left out.
  if (outputSettings.snapToDots != 0 && outputDpi > 0) {
    // Types other than these three take the module width of the linear settings.
    const int32_t module = type == kPdf417       ? pdf417Settings.moduleWidth
                           : type == kDataMatrix ? dataMatrixSettings.moduleSize
                           : type == kQrCode     ? qrCodeSettings.moduleSize
                                                 : linearSettings.moduleWidth;
    const std::string dots = WholeDotsText(module, outputDpi);
    if (!dots.empty()) text += QStringLiteral("; X %1").arg(QString::fromStdString(dots));
  }
  // Only codes from 0 to kPostnet are looked up in the linear settings for a replaced digit.
  if (type >= 0 && type <= kPostnet) {
    if (const auto change = ReplacedCheckDigit(linearSettings)) {
      text += QStringLiteral(";\ncheck digit %1 replaced by %2")
                  .arg(QChar(change->typed))
                  .arg(QChar(change->drawn));
    }
  }
  if (fitted && screenDpi > 0) {
    // Whole-number division drops the fraction: 50 against 96 shows 52 %.
    text += QStringLiteral("; shown at %1 %").arg(shownDpi * 100 / screenDpi);
  }
  return text;
}

}  // namespace qm::ui
