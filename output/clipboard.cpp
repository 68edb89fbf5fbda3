// SPDX-License-Identifier: Apache-2.0
#include "output/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cmath>

#include "output/export.h"
#include "output/qt_image.h"
#include "output/symbol_bitmap.h"

namespace qm {

std::string CopySymbolToClipboard(int32_t resolution) {
  SymbolBitmap bitmap = RenderSymbolBitmap(resolution);
  if (!bitmap.ok()) return bitmap.error;
  QImage image = RasterImage(bitmap.raster);
  if (image.isNull()) return "There is not enough memory for the image.";
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return "The clipboard cannot be reached.";
  // The bitmap was drawn at its own 96 dpi, which sized the text; what it
  // shows is `resolution` dpi, and the picture says so, so that a program
  // that pastes the PNG or TIFF offer places it at its true size.
  const int dotsPerMeter =
      static_cast<int>(std::lround(std::min(resolution / 0.0254, 2147483647.0)));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // Vector-aware programs paste the SVG, the others the bitmap. setMimeData
  // replaces every format on the clipboard, so no earlier text or picture
  // is left beside the symbol.
  std::string svg;
  std::string error = RenderSymbolFile({FileFormat::kSvg}, svg);
  if (!error.empty()) return error;
  auto* mime = new QMimeData;
  mime->setImageData(image);
  mime->setData(QStringLiteral("image/svg+xml"),
                QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  clipboard->setMimeData(mime, QClipboard::Clipboard);
  return {};
}

}  // namespace qm
