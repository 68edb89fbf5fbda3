// SPDX-License-Identifier: Apache-2.0
// Printing the active symbol on one page.
#pragma once

#include <functional>
#include <string>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace qm {

// The document name every print job carries.
inline constexpr const char* kPrintDocumentName = "Quellmark";

// Prints the active symbol on one page of `printer`, at the top left corner
// of the printable area and at its nominal size: it is rendered at the
// printer's resolution, with text of the size the preview and the bitmaps
// give it. renderDpi is restored afterwards. When the renderer draws
// nothing, or the printer cannot be started, no job is begun and the
// reason comes back in plain words; an empty string means printed.
std::string PrintSymbolOn(QPrinter& printer);

// The "Print..." button: the print dialog (no page range, no selection, no
// print to file), then PrintSymbolOn. Cancelling returns an empty string.
std::string PrintSymbol(QWidget* parent);

// Runs in place of the modal print dialog when set (tests): it gets the
// dialog as PrintSymbol set it up and answers whether the person confirmed.
// An empty hook restores the dialog. Returns the previous hook.
using PrintDialogHook = std::function<bool(QPrintDialog&)>;
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);

}  // namespace qm
