// SPDX-License-Identifier: Apache-2.0
#include "ui/datamatrix_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/settings.h"
#include "core/text_codec.h"
#include "ui/font_lists.h"
#include "ui/millimetre_edit.h"

namespace qm::ui {

// Ties the page's controls to dataMatrixSettings and asks the host for a new preview after a
// change. OnInitDialog fills the controls and then wires the notifications; from then on the
// handlers end in ApplySettings, unless there is nothing to take. ApplySettings reads the controls
// back, stores the text and draws. The check boxes write straight into the settings, while the
// module size passes through moduleSizeMm and is converted on the way in and out.
CDatamatrixDlg::CDatamatrixDlg(PageHost& host) : CPageDlg(131, host) {}

bool CDatamatrixDlg::OnInitDialog() {
  FillFontList(Control<QComboBox>(kDataMatrixFont), FontFaceName(dataMatrixSettings.fontFace));
  FillSizeList(Control<QComboBox>(kDataMatrixFontSize));
  // Must come before UpdateData(false), which writes this member into the edit.
  moduleSizeMm = HundredthsToMm(dataMatrixSettings.moduleSize);
  UpdateData(false);
  UpdateControlStates();
  WireNotifications();
  // Nothing is stored or drawn until the first change on this page.
  return true;
}

void CDatamatrixDlg::DoDataExchange(DataExchange& dx) {
  dx.Check(Control<QCheckBox>(kDataMatrixShowText), dataMatrixSettings.showText);
  dx.Check(Control<QCheckBox>(kDataMatrixGs1), dataMatrixSettings.gs1);
  // A number that cannot be read stops the exchange, so as the last entry it cannot keep the check
  // boxes from being stored.
  dx.Number(Control<QLineEdit>(kDataMatrixModuleSize), moduleSizeMm);
}

void CDatamatrixDlg::WireNotifications() {
  ExchangeHost& self = *this;
  OnNotify(self, Control<QLineEdit>(kDataMatrixModuleSize), &QLineEdit::textEdited,
           [this] { OnModuleSizeChange(); });
  // The multi-line edit reports every change; the exchange guard keeps the
  // page's own writes out.
  OnNotify(self, Control<QPlainTextEdit>(kDataMatrixData), &QPlainTextEdit::textChanged,
           [this] { ApplySettings(); });
  OnNotify(self, Control<QCheckBox>(kDataMatrixShowText), &QCheckBox::clicked,
           [this] { OnShowTextSwitch(); });
  OnNotify(self, Control<QCheckBox>(kDataMatrixGs1), &QCheckBox::clicked,
           [this] { OnGs1Switch(); });
  OnNotify(self, Control<QComboBox>(kDataMatrixFont), &QComboBox::activated,
           [this] { OnFontChange(); });
  OnNotify(self, Control<QComboBox>(kDataMatrixFontSize), &QComboBox::activated,
           [this] { OnFontSizeChange(); });
}

void CDatamatrixDlg::ApplySettings() {
  UpdateData(true);
  // Line breaks arrive as carriage return and line feed, so "a", a break and "b" make four
  // characters.
  StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength,
                  MultiLineText(Control<QPlainTextEdit>(kDataMatrixData)));
  Host().DrawPreview();
}

void CDatamatrixDlg::UpdateControlStates() {
  // Looks at the settings, not the box, so a click needs UpdateData(true) first. A stored 2, the
  // partly ticked state, leaves the lists disabled.
  const bool fonts = dataMatrixSettings.showText == 1;
  Control<QWidget>(kDataMatrixFont)->setEnabled(fonts);
  Control<QWidget>(kDataMatrixFontSize)->setEnabled(fonts);
}

void CDatamatrixDlg::OnModuleSizeChange() {
  // A cleared edit keeps the last size and draws nothing.
  if (Control<QLineEdit>(kDataMatrixModuleSize)->text().isEmpty()) return;
  UpdateData(true);
  // While "1.5" is typed, the unfinished "1." stores nothing, so moduleSizeMm still holds the 1
  // read before it.
  dataMatrixSettings.moduleSize = MmToHundredths32(moduleSizeMm);
  ApplySettings();
}

void CDatamatrixDlg::OnShowTextSwitch() {
  UpdateData(true);
  UpdateControlStates();
  ApplySettings();
}

// GS1 data is typed with its identifiers in brackets; the same text is
// drawn again with the new meaning.
void CDatamatrixDlg::OnGs1Switch() { ApplySettings(); }

void CDatamatrixDlg::OnFontChange() {
  if (TakeChosenFace(Control<QComboBox>(kDataMatrixFont), dataMatrixSettings.fontFace))
    ApplySettings();
}

void CDatamatrixDlg::OnFontSizeChange() {
  if (TakeChosenSize(Control<QComboBox>(kDataMatrixFontSize), dataMatrixSettings.fontSize))
    ApplySettings();
}

}  // namespace qm::ui
