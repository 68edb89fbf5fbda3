// SPDX-License-Identifier: Apache-2.0
#include "ui/qrcode_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/settings.h"
#include "core/text_codec.h"
#include "ui/font_lists.h"
#include "ui/millimetre_edit.h"

namespace qm::ui {

CQrCodeDlg::CQrCodeDlg(PageHost& host) : CPageDlg(132, host) {}

// Lists and values are set before WireNotifications connects the handlers, so filling the page
// cannot trigger a store or a redraw. The level and version lists must have their entries before
// an index can be selected in them.
bool CQrCodeDlg::OnInitDialog() {
  FillFontList(Control<QComboBox>(kQrFont), FontFaceName(qrCodeSettings.fontFace));
  FillSizeList(Control<QComboBox>(kQrFontSize));
  // Both lists offer only their entries.
  auto* levels = Control<QComboBox>(kQrLevel);
  levels->setEditable(false);
  // The order of the entries is the stored value: 0 is L, 1 is M, 2 is Q and 3 is H. Reordering
  // them would change the meaning of eccLevel.
  for (const char* level : {"L (7 %)", "M (15 %)", "Q (25 %)", "H (30 %)"}) {
    levels->addItem(QString::fromUtf8(level));
  }
  levels->setCurrentIndex(qrCodeSettings.eccLevel);
  auto* versions = Control<QComboBox>(kQrVersion);
  versions->setEditable(false);
  // Added first so that each later entry's index equals its version number: index 0 is automatic,
  // index 7 is version 7.
  versions->addItem(QStringLiteral("Automatic"));
  for (int v = 1; v <= 40; ++v) versions->addItem(QString::number(v));
  versions->setCurrentIndex(qrCodeSettings.version);
  // Hundredths of a millimetre become millimetres for the edit, so 50 is shown as 0.5.
  moduleSizeMm = HundredthsToMm(qrCodeSettings.moduleSize);
  UpdateData(false);
  UpdateControlStates();
  WireNotifications();
  // Nothing is stored or drawn until the first change on this page.
  return true;
}

// Level, version, fonts and the data text are missing here because their handlers and
// ApplySettings store them. The module size goes through moduleSizeMm, which only
// OnModuleSizeChange turns into the record's unit.
void CQrCodeDlg::DoDataExchange(DataExchange& dx) {
  dx.Check(Control<QCheckBox>(kQrShowText), qrCodeSettings.showText);
  dx.Number(Control<QLineEdit>(kQrModuleSize), moduleSizeMm);
  dx.Check(Control<QCheckBox>(kQrRaiseLevel), qrCodeSettings.raiseLevel);
  dx.Check(Control<QCheckBox>(kQrEci), qrCodeSettings.eci);
  dx.Check(Control<QCheckBox>(kQrGs1), qrCodeSettings.gs1);
}

void CQrCodeDlg::WireNotifications() {
  ExchangeHost& self = *this;
  OnNotify(self, Control<QLineEdit>(kQrModuleSize), &QLineEdit::textEdited,
           [this] { OnModuleSizeChange(); });
  OnNotify(self, Control<QPlainTextEdit>(kQrData), &QPlainTextEdit::textChanged,
           [this] { ApplySettings(); });
  // The four check boxes share OnSwitch, which needs no id because the exchange reads all of them
  // at once.
  for (int box : {kQrShowText, kQrRaiseLevel, kQrEci, kQrGs1}) {
    OnNotify(self, Control<QCheckBox>(box), &QCheckBox::clicked, [this] { OnSwitch(); });
  }
  OnNotify(self, Control<QComboBox>(kQrLevel), &QComboBox::activated, [this] { OnLevelChange(); });
  OnNotify(self, Control<QComboBox>(kQrVersion), &QComboBox::activated,
           [this] { OnVersionChange(); });
  OnNotify(self, Control<QComboBox>(kQrFont), &QComboBox::activated, [this] { OnFontChange(); });
  OnNotify(self, Control<QComboBox>(kQrFontSize), &QComboBox::activated,
           [this] { OnFontSizeChange(); });
}

// The common end of every accepted change. The exchange runs first because the stored ECI switch
// picks the encoding below, and the preview comes last so that it draws the finished record.
void CQrCodeDlg::ApplySettings() {
  UpdateData(true);
  // With ECI UTF-8 the symbol holds the text's UTF-8 bytes; otherwise
  // Windows-1252, as on the other pages.
  const std::u16string text = MultiLineText(Control<QPlainTextEdit>(kQrData));
  // The text is read from the edit and encoded anew each time, so switching ECI also converts text
  // already typed: "é" is one byte in Windows-1252 and two in UTF-8.
  if (qrCodeSettings.eci != 0) {
    StoreSymbolUtf8(qrCodeSettings.data, qrCodeSettings.dataLength, text);
  } else {
    StoreSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength, text);
  }
  Host().DrawPreview();
}

void CQrCodeDlg::UpdateControlStates() {
  // Decides by the record, so callers must exchange the data first.
  const bool fonts = qrCodeSettings.showText == 1;
  Control<QWidget>(kQrFont)->setEnabled(fonts);
  Control<QWidget>(kQrFontSize)->setEnabled(fonts);
}

void CQrCodeDlg::OnModuleSizeChange() {
  // While the edit is empty the handler leaves the stored size and the preview as they are, so a
  // new number can be typed.
  if (Control<QLineEdit>(kQrModuleSize)->text().isEmpty()) return;
  UpdateData(true);
  // Follows the exchange that fills moduleSizeMm; 0.5 mm is stored as 50.
  qrCodeSettings.moduleSize = MmToHundredths32(moduleSizeMm);
  ApplySettings();
}

// The record is refreshed before the font lists are enabled or disabled from it. That step matters
// only for the show-text box and changes nothing for the other three.
void CQrCodeDlg::OnSwitch() {
  UpdateData(true);
  UpdateControlStates();
  ApplySettings();
}

void CQrCodeDlg::OnLevelChange() {
  const int index = Control<QComboBox>(kQrLevel)->currentIndex();
  // Qt gives -1 when no entry is selected; it must not be stored as a level.
  if (index < 0) return;
  qrCodeSettings.eccLevel = index;
  ApplySettings();
}

void CQrCodeDlg::OnVersionChange() {
  const int index = Control<QComboBox>(kQrVersion)->currentIndex();
  if (index < 0) return;
  qrCodeSettings.version = index;  // entry 0 is "Automatic"
  ApplySettings();
}

void CQrCodeDlg::OnFontChange() {
  // Without a face taken from the list there is nothing to store, so the redraw is skipped; the
  // size handler works the same way.
  if (TakeChosenFace(Control<QComboBox>(kQrFont), qrCodeSettings.fontFace)) ApplySettings();
}

void CQrCodeDlg::OnFontSizeChange() {
  if (TakeChosenSize(Control<QComboBox>(kQrFontSize), qrCodeSettings.fontSize)) ApplySettings();
}

}  // namespace qm::ui
