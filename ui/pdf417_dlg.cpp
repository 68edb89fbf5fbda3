// SPDX-License-Identifier: Apache-2.0
#include "ui/pdf417_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/settings.h"
#include "core/text_codec.h"
#include "ui/font_lists.h"
#include "ui/millimetre_edit.h"

namespace qm::ui {

CPDF417Dlg::CPDF417Dlg(PageHost& host) : CPageDlg(130, host) {}

// The lists are filled first, then the record's values are written into the controls, then the
// font lists are enabled or disabled to match. The notifications are connected last, so none of
// these writes can reach a handler and store or draw anything.
bool CPDF417Dlg::OnInitDialog() {
  FillFontList(Control<QComboBox>(kPdf417Font), FontFaceName(pdf417Settings.fontFace));
  FillSizeList(Control<QComboBox>(kPdf417FontSize));
  // The record keeps the width in hundredths of a millimetre while the edit shows millimetres: 25
  // in the record becomes 0.25 here.
  moduleWidthMm = HundredthsToMm(pdf417Settings.moduleWidth);
  UpdateData(false);
  UpdateControlStates();
  WireNotifications();
  // Nothing is stored or drawn until the first change on this page.
  return true;
}

// Serves both directions: UpdateData(false) shows the values and UpdateData(true) reads them back.
// The width passes through moduleWidthMm and reaches the record only in OnModuleWidthChange. The
// data text and the two font lists are not exchanged here; ApplySettings and the font handlers
// store them.
void CPDF417Dlg::DoDataExchange(DataExchange& dx) {
  dx.Check(Control<QCheckBox>(kPdf417ShowText), pdf417Settings.showText);
  dx.Number(Control<QLineEdit>(kPdf417ModuleWidth), moduleWidthMm);
  // -1 asks the renderer to choose; it is stored like any other value.
  dx.Integer(Control<QLineEdit>(kPdf417RowRatio), pdf417Settings.rowRatio);
  dx.Integer(Control<QLineEdit>(kPdf417Rows), pdf417Settings.rows);
  dx.Integer(Control<QLineEdit>(kPdf417EccLevel), pdf417Settings.eccLevel);
}

void CPDF417Dlg::WireNotifications() {
  ExchangeHost& self = *this;
  // The multi-line edit reports every change; the exchange guard keeps the
  // page's own writes out.
  OnNotify(self, Control<QPlainTextEdit>(kPdf417Data), &QPlainTextEdit::textChanged,
           [this] { ApplySettings(); });
  // Qt emits activated, clicked and textEdited only for the person's own actions, not when the
  // program sets a value, unlike textChanged above.
  OnNotify(self, Control<QComboBox>(kPdf417Font), &QComboBox::activated,
           [this] { OnFontChange(); });
  OnNotify(self, Control<QComboBox>(kPdf417FontSize), &QComboBox::activated,
           [this] { OnFontSizeChange(); });
  OnNotify(self, Control<QCheckBox>(kPdf417ShowText), &QCheckBox::clicked,
           [this] { OnShowTextSwitch(); });
  OnNotify(self, Control<QLineEdit>(kPdf417ModuleWidth), &QLineEdit::textEdited,
           [this] { OnModuleWidthChange(); });
  // The three whole-number edits share one handler; each connection captures its own id by value,
  // so the handler knows which edit to test for emptiness.
  for (int id : {kPdf417RowRatio, kPdf417Rows, kPdf417EccLevel}) {
    OnNotify(self, Control<QLineEdit>(id), &QLineEdit::textEdited,
             [this, id] { OnIntegerChange(id); });
  }
}

// Every handler that accepts a change ends here: the controls are read into the record, the data
// text is stored with its length, and only then is the preview asked to draw, so that it finds the
// new values.
void CPDF417Dlg::ApplySettings() {
  UpdateData(true);
  StoreSymbolText(pdf417Settings.data, pdf417Settings.dataLength,
                  MultiLineText(Control<QPlainTextEdit>(kPdf417Data)));
  Host().DrawPreview();
}

// Reads the record and not the check box, so the record must be up to date before the call. The
// font and its size matter only while the text is shown.
void CPDF417Dlg::UpdateControlStates() {
  const bool fonts = pdf417Settings.showText == 1;
  Control<QWidget>(kPdf417Font)->setEnabled(fonts);
  Control<QWidget>(kPdf417FontSize)->setEnabled(fonts);
}

void CPDF417Dlg::OnModuleWidthChange() {
  // An emptied edit stores and draws nothing here, so the person can clear the field and type a
  // new width.
  if (Control<QLineEdit>(kPdf417ModuleWidth)->text().isEmpty()) return;
  UpdateData(true);
  // Must follow the exchange, which puts the typed number into moduleWidthMm; 0.25 mm is stored as
  // 25.
  pdf417Settings.moduleWidth = MmToHundredths32(moduleWidthMm);
  ApplySettings();
}

void CPDF417Dlg::OnIntegerChange(int id) {
  // The exchange stores the edit's integer straight into the record.
  if (Control<QLineEdit>(id)->text().isEmpty()) return;
  UpdateData(true);
  ApplySettings();
}

void CPDF417Dlg::OnShowTextSwitch() {
  // The exchange comes first because UpdateControlStates decides by the stored showText.
  UpdateData(true);
  UpdateControlStates();
  ApplySettings();
}

void CPDF417Dlg::OnFontChange() {
  // Redraws only when the helper reports that it took a face from the list.
  if (TakeChosenFace(Control<QComboBox>(kPdf417Font), pdf417Settings.fontFace)) ApplySettings();
}

void CPDF417Dlg::OnFontSizeChange() {
  if (TakeChosenSize(Control<QComboBox>(kPdf417FontSize), pdf417Settings.fontSize)) ApplySettings();
}

}  // namespace qm::ui
