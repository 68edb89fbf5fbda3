#include "output/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "output/symbol_bitmap.h"

namespace qm {

std::string CopySymbolToClipboard(int32_t resolution) {
  SymbolBitmap bitmap = RenderSymbolBitmap(resolution);
  if (bitmap.image.isNull()) return bitmap.error;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return "The clipboard cannot be reached.";
  // setImage replaces every format on the clipboard, so no earlier text or
  // picture is left beside the symbol.
  clipboard->setImage(bitmap.image, QClipboard::Clipboard);
  return {};
}

}  // namespace qm
