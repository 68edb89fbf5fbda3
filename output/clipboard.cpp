#include "output/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "output/export.h"
#include "output/symbol_bitmap.h"

namespace qm {

std::string CopySymbolToClipboard(int32_t resolution) {
  SymbolBitmap bitmap = RenderSymbolBitmap(resolution);
  if (bitmap.image.isNull()) return bitmap.error;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return "The clipboard cannot be reached.";
  // Vector-aware programs paste the SVG, the others the bitmap. setMimeData
  // replaces every format on the clipboard, so no earlier text or picture
  // is left beside the symbol.
  std::string svg;
  std::string error = RenderSymbolFile({FileFormat::kSvg}, svg);
  if (!error.empty()) return error;
  auto* mime = new QMimeData;
  mime->setImageData(bitmap.image);
  mime->setData(QStringLiteral("image/svg+xml"),
                QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  clipboard->setMimeData(mime, QClipboard::Clipboard);
  return {};
}

}  // namespace qm
