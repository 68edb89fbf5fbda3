// SPDX-License-Identifier: Apache-2.0
#include "ui/print_button.h"

#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "output/file_save.h"
#include "output/print_symbol.h"
#include "ui/message_box.h"
#include "ui/save_tiff.h"
#include "ui/symbol_measure.h"

namespace qm::ui {

namespace {

// Holds the one hook that PrinterInstalled reads and SetPrinterCheckHook replaces. As a local
// static it is built on first use, so it does not depend on the start-up order of other globals.
PrinterCheckHook& Hook() {
  static PrinterCheckHook hook;
  return hook;
}

constexpr const char* kNoPrinter =
    "No printer is installed, so there is nothing to print on.\n\n"
    "Print the symbol into a PDF file instead?";

}  // namespace

bool PrinterInstalled() {
  if (Hook()) return Hook()();
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

PrinterCheckHook SetPrinterCheckHook(PrinterCheckHook hook) {
  // The old hook is moved out before the new one goes in, so the caller can hand it back later to
  // restore the earlier state.
  PrinterCheckHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

std::string PrintToPdfFile(const QString& path) {
  // The page is written to a scratch file first, then put in place, so a
  // failure leaves an existing file whole.
  QTemporaryDir scratch;
  // Returned texts are the reasons for failure; an empty string means there is nothing to report.
  if (!scratch.isValid()) return "There is no room for a scratch file to print into.";
  const QString page = scratch.filePath(QStringLiteral("page.pdf"));
  {
    // The printer lives only in this block: it is destroyed, and lets go of the PDF, before the
    // file is read back below. An early return on an error leaves the target path untouched, and
    // the scratch folder is removed with its object.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(page);
    const std::string error = PrintSymbolOn(printer);
    if (!error.empty()) return error;
  }
  QFile file(page);
  if (!file.open(QIODevice::ReadOnly)) return "The PDF file could not be made.";
  const QByteArray bytes = file.readAll();
  // The view only borrows the memory of bytes, which stays alive until the call returns.
  return SaveFileContents(QFile::encodeName(path).toStdString(),
                          std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::string PrintButton(QWidget* owner) {
  if (PrinterInstalled()) return PrintSymbol(owner);
  // No question and no file name for a symbol that cannot be drawn.
  const SymbolExtent extent = MeasureActiveSymbol(300);
  // This check covers only the PDF route; with a printer installed, PrintSymbol has already taken
  // over above.
  if (!extent.drawn) return NothingToOutput(extent, "print");
  // Declining gives the same empty result as success, so the caller has no error to show. An empty
  // path below ends the same way.
  if (!AskYesNo(owner, QString::fromUtf8(kNoPrinter))) return {};
  QFileDialog dialog(owner);
  dialog.setNameFilter(QStringLiteral("PDF documents (*.pdf)"));
  // A name typed without an extension gets one: "label" becomes "label.pdf".
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  const QString path = RunSaveDialog(dialog);
  if (path.isEmpty()) return {};
  return PrintToPdfFile(path);
}

}  // namespace qm::ui
