// SPDX-License-Identifier: Apache-2.0
// "Print...": the print dialog, or, where no printer is installed, the
// offer to print into a PDF file instead.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace qm::ui {

// Whether the print system knows any printer.
bool PrinterInstalled();

// Answers PrinterInstalled instead of the print system (tests); an empty
// hook restores it. Returns the previous hook.
using PrinterCheckHook = std::function<bool()>;
PrinterCheckHook SetPrinterCheckHook(PrinterCheckHook hook);

// The whole button. Without a printer the person hears so before any
// dialog and may choose a PDF file to print into; with one, the print
// dialog. Returns why nothing was printed, empty when it was printed or the
// person cancelled.
std::string PrintButton(QWidget* owner);

// Prints the active symbol into a PDF file at `path` (one page, as on
// paper), put in place like every saved file.
std::string PrintToPdfFile(const QString& path);

}  // namespace qm::ui
