// Stand-ins for the clipboard copy and printing until those outputs are
// written: each tells the person plainly that nothing happened.
#pragma once

#include <QWidget>
#include <cstdint>

namespace qm::ui {

void PendingCopySymbolToClipboard(QWidget* owner, int32_t outputResolution);
void PendingPrintSymbol(QWidget* owner);

}  // namespace qm::ui
