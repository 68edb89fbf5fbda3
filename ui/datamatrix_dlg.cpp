#include "ui/datamatrix_dlg.h"

namespace qm::ui {

CDatamatrixDlg::CDatamatrixDlg(PageHost& host) : CPageDlg(131, host) {}

// The page's controls come from its template; filling and wiring them is
// not written yet, so the page shows them empty and changes nothing.
bool CDatamatrixDlg::OnInitDialog() { return true; }

void CDatamatrixDlg::DoDataExchange(DataExchange&) {}

}  // namespace qm::ui
