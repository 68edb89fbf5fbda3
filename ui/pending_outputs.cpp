/*
 * Answers a request to copy or print the symbol with an information message for the owner window;
 * nothing is rendered, and the requested resolution is ignored.
 */
#include "ui/pending_outputs.h"

#include "ui/message_box.h"

namespace qm::ui {

void PendingCopySymbolToClipboard(QWidget* owner, int32_t) {
  ShowMessage(owner,
              QStringLiteral("Copying to the clipboard is not available yet; the clipboard "
                             "was not changed."),
              QMessageBox::Information);
}

void PendingPrintSymbol(QWidget* owner) {
  ShowMessage(owner, QStringLiteral("Printing is not available yet; nothing was printed."),
              QMessageBox::Information);
}

}  // namespace qm::ui
