#include "ui/pdf417_dlg.h"

namespace qm::ui {

CPDF417Dlg::CPDF417Dlg(PageHost& host) : CPageDlg(130, host) {}

// The page's controls come from its template; filling and wiring them is
// not written yet, so the page shows them empty and changes nothing.
bool CPDF417Dlg::OnInitDialog() { return true; }

void CPDF417Dlg::DoDataExchange(DataExchange&) {}

}  // namespace qm::ui
