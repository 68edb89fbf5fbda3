// SPDX-License-Identifier: Apache-2.0
#include "output/print_symbol.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "core/output_geometry.h"
#include "core/render_target.h"
#include "core/scoped_render.h"
#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/bitmap_limits.h"
#include "output/qt_image.h"
#include "output/qt_surface.h"

namespace qm {

namespace {

// Point-sized text is scaled as on the bitmaps of the clipboard copy and
// the TIFF export (96 dpi, as Qt rounds their dots per metre), so printed
// text has the physical size it has in the preview and in the files.
constexpr double kTextDpi = static_cast<int>(kBitmapDotsPerMeter * 0.0254 + 0.5);

// One pass of the active symbol on `painter` at `dpi`; renderDpi and the
// target are put back however the print ends.
int RenderOn(QPainter& painter, int32_t dpi, int32_t originX = 0, int32_t originY = 0) {
  QtSurface surface(painter, kTextDpi);
  ScopedRender render(surface, dpi, originX, originY);
  return RenderActiveSymbol(render.Target());
}

PrintDialogHook& Hook() {
  static PrintDialogHook hook;
  return hook;
}

}  // namespace

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook) {
  PrintDialogHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

std::string PrintSymbolOn(QPrinter& printer) {
  const int32_t dpi = printer.resolution();
  if (dpi <= 0) return "The printer reports no usable resolution.";

  // A trial on a scratch bitmap first: starting the printer begins a job,
  // and an empty page must not come out when there is nothing to print.
  PixelMargins quiet;
  {
    QImage scratch = NewBitmap(1, 1);
    QPainter painter(&scratch);
    const int drawn = RenderOn(painter, dpi);
    quiet = OutputMargins(renderTarget, 0);
    if (drawn == 0) {
      return std::string("There is no ") + ActiveSymbologyName() +
             " symbol to print: " + ActiveRefusalMessage(renderTarget, dpi) + ".";
    }
  }

  printer.setDocName(QString::fromLatin1(kPrintDocumentName));
  QPainter painter;
  if (!painter.begin(&printer)) return "The printer cannot be started.";
  // The painter's origin is the printable area's top left corner and its
  // unit the printer's dot, which renderDpi now matches.
  // The quiet zone, when asked for, lies inside the printable area.
  RenderOn(painter, dpi, quiet.left, quiet.top);
  if (!painter.end()) return "The page could not be sent to the printer.";
  return {};
}

std::string PrintSymbol(QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  // Copies and collation stay with the printer; one page, nothing to pick.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  const bool confirmed = Hook() ? Hook()(dialog) : dialog.exec() == QDialog::Accepted;
  if (!confirmed) return {};
  return PrintSymbolOn(printer);
}

}  // namespace qm
