// SPDX-License-Identifier: Apache-2.0
#include "ui/linear_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/settings.h"
#include "core/symbology.h"
#include "core/text_codec.h"
#include "ui/dialog_edits.h"
#include "ui/font_lists.h"

namespace qm::ui {

namespace {

// Applies a table value to a setting: 0 or 1 overwrites it, while a negative value means the type
// has no demand and the user's choice stays.
void Force(int32_t& field, int value) {
  if (value >= 0) field = value;
}

// The symbologies whose human-readable text has optional parts.
bool HasTextOptions(int codeType) { return codeType >= kCode39 && codeType <= kCodabar; }

// Whether a text control is enabled while the text is shown: for the
// codes from 16 on, as their row says.
bool TextControlEnabled(int codeType, int id) {
  // Below kCode93 the answer depends on the code alone and is the same for each control; from
  // there on the row has a separate flag for each check box.
  if (codeType < kCode93) return HasTextOptions(codeType);
  const Symbology* row = FindSymbology(codeType);
  if (row == nullptr || row->family != SymbolFamily::kLinear) return false;
  if (id == kLinearShowChecksum) return row->page.showChecksumBox;
  if (id == kLinearShowStartStop) return row->page.startStopBox;
  // Both font lists share this one flag.
  return row->page.fonts;
}

}  // namespace

CLinearDlg::CLinearDlg(PageHost& host) : CPageDlg(129, host) {}

// A list position is not a code: with codes 0 to 12 first, entry 13 already stands for the first
// code from 16 on.
int CLinearDlg::GetSelectedCodeType() const {
  return LinearCodeAtListIndex(Control<QComboBox>(kLinearCodeType)->currentIndex());
}

// Fills the lists, loads the record into the page's members, writes those to the controls and only
// then wires the handlers, so none of them runs on a half-filled page. The closing ApplySettings
// draws the first preview.
bool CLinearDlg::OnInitDialog() {
  auto* codeTypes = Control<QComboBox>(kLinearCodeType);
  // Every linear row of the symbology table, in table order: codes 0 to 12,
  // then those from 16 on (LinearCodeAtListIndex maps an entry to its code).
  for (const Symbology& s : kSymbologies) {
    if (s.family != SymbolFamily::kLinear) continue;
    codeTypes->addItem(
        QString::fromUtf8(s.listText.data(), static_cast<qsizetype>(s.listText.size())));
  }
  codeTypes->setCurrentIndex(LinearListIndexOfCode(kEan8));
  if (auto* list = dynamic_cast<DialogComboBox*>(codeTypes)) list->SetHomeEndPickEntries(true);
  FillFontList(Control<QComboBox>(kLinearFont), FontFaceName(linearSettings.fontFace));
  FillSizeList(Control<QComboBox>(kLinearFontSize));

  // The record keeps sizes in hundredths of a millimetre and the edits show millimetres, so 33 in
  // the record appears as 0.33.
  moduleWidthMm = HundredthsToMm(linearSettings.moduleWidth);
  moduleHeightMm = HundredthsToMm(linearSettings.moduleHeight);
  dataText = FromAnsi(std::string_view(linearSettings.data));
  addOnText = FromAnsi(std::string_view(linearSettings.addOn));
  // This must come before ApplySettings, which reads the controls back: edits not yet filled would
  // replace the loaded values with blanks.
  UpdateData(false);
  UpdateControlStates();
  WireNotifications();
  ApplySettings();
  return true;
}

// Serves both directions of UpdateData. Check boxes and ratio go straight to the record, while
// sizes and texts stop in page members because the record holds them in another form; the handlers
// and ApplySettings convert them. Code type, font and font size are absent, as their own handlers
// store them.
void CLinearDlg::DoDataExchange(DataExchange& dx) {
  dx.Check(Control<QCheckBox>(kLinearChecksum), linearSettings.checksum);
  dx.Check(Control<QCheckBox>(kLinearShowText), linearSettings.showText);
  dx.Check(Control<QCheckBox>(kLinearShowChecksum), linearSettings.showChecksum);
  dx.Check(Control<QCheckBox>(kLinearShowStartStop), linearSettings.showStartStop);
  dx.Number(Control<QLineEdit>(kLinearModuleWidth), moduleWidthMm);
  dx.Number(Control<QLineEdit>(kLinearModuleHeight), moduleHeightMm);
  dx.Number(Control<QLineEdit>(kLinearRatio), linearSettings.ratio);
  dx.Text(Control<QPlainTextEdit>(kLinearData), dataText);
  dx.Text(Control<QLineEdit>(kLinearAddOn), addOnText);
}

// The signals activated, textEdited and clicked come only from user action, so values the page
// sets itself do not return as changes. The exception is textChanged of the data edit.
void CLinearDlg::WireNotifications() {
  ExchangeHost& self = *this;
  OnNotify(self, Control<QComboBox>(kLinearCodeType), &QComboBox::activated,
           [this] { OnCodeTypeChange(); });
  OnNotify(self, Control<QLineEdit>(kLinearModuleWidth), &QLineEdit::textEdited,
           [this] { OnModuleWidthChange(); });
  OnNotify(self, Control<QLineEdit>(kLinearModuleHeight), &QLineEdit::textEdited,
           [this] { OnModuleHeightChange(); });
  OnNotify(self, Control<QLineEdit>(kLinearRatio), &QLineEdit::textEdited,
           [this] { OnRatioChange(); });
  // The multi-line edit reports every change; the exchange guard keeps the
  // page's own writes out.
  OnNotify(self, Control<QPlainTextEdit>(kLinearData), &QPlainTextEdit::textChanged, [this] {
    UpdateData(true);
    ApplySettings();
  });
  OnNotify(self, Control<QLineEdit>(kLinearAddOn), &QLineEdit::textEdited, [this] {
    UpdateData(true);
    ApplySettings();
  });
  OnNotify(self, Control<QCheckBox>(kLinearShowText), &QCheckBox::clicked,
           [this] { OnShowTextSwitch(); });
  // These two boxes affect no other control's state, so storing and redrawing is all they need.
  for (int id : {kLinearShowChecksum, kLinearShowStartStop}) {
    OnNotify(self, Control<QCheckBox>(id), &QCheckBox::clicked, [this] {
      UpdateData(true);
      ApplySettings();
    });
  }
  OnNotify(self, Control<QComboBox>(kLinearFont), &QComboBox::activated,
           [this] { OnFontChange(); });
  OnNotify(self, Control<QComboBox>(kLinearFontSize), &QComboBox::activated,
           [this] { OnFontSizeChange(); });
  OnNotify(self, Control<QCheckBox>(kLinearChecksum), &QCheckBox::clicked,
           [this] { OnChecksumSwitch(); });
}

// The common last step of the handlers: it reads the controls, stores the texts in the record and
// redraws. It does not convert the module sizes, so their handlers must do that before calling it.
void CLinearDlg::ApplySettings() {
  UpdateData(true);
  // The add-on edit keeps its text while a type without add-on greys it
  // out, so going back brings it again; the record holds only what the page
  // enables, or every output would draw an add-on nobody can see or clear.
  const Symbology* row = FindSymbology(linearSettings.codeType);
  const bool takesAddOn = row != nullptr && row->family == SymbolFamily::kLinear && row->page.addOn;
  StoreLinearText(linearSettings, dataText, takesAddOn ? std::u16string_view(addOnText) : u"");
  Host().DrawPreview();
}

// Brings the controls in line with the record's code type. The first three lines are the defaults
// for a code without a linear row; a linear row then overrides them.
void CLinearDlg::UpdateControlStates() {
  Control<QWidget>(kLinearAddOn)->setEnabled(false);
  Control<QWidget>(kLinearFont)->setEnabled(true);
  Control<QWidget>(kLinearFontSize)->setEnabled(true);

  const Symbology* symbology = FindSymbology(linearSettings.codeType);
  if (symbology != nullptr && symbology->family == SymbolFamily::kLinear) {
    const LinearPageRow& row = symbology->page;
    // The forced values go into the record first and reach the check boxes at the end of this
    // method. Without that second step the next UpdateData(true) would read the old check marks
    // back over them.
    Force(linearSettings.checksum, row.checksum);
    Force(linearSettings.showStartStop, row.showStartStop);
    Force(linearSettings.showChecksum, row.showChecksum);
    Control<QWidget>(kLinearChecksum)->setEnabled(row.checksumBox);
    Control<QWidget>(kLinearShowText)->setEnabled(true);
    Control<QWidget>(kLinearShowChecksum)->setEnabled(row.showChecksumBox);
    Control<QWidget>(kLinearShowStartStop)->setEnabled(row.startStopBox);
    Control<QWidget>(kLinearRatio)->setEnabled(row.ratio);
    Control<QWidget>(kLinearAddOn)->setEnabled(row.addOn);
    Control<QWidget>(kLinearFont)->setEnabled(row.fonts);
    Control<QWidget>(kLinearFontSize)->setEnabled(row.fonts);
  }

  // Setting a check state sends no notification, so this is no change.
  Control<QCheckBox>(kLinearShowChecksum)->setChecked(linearSettings.showChecksum == 1);
  // Only the value 1 shows as checked; any other shows as unchecked.
  Control<QCheckBox>(kLinearChecksum)->setChecked(linearSettings.checksum == 1);
  Control<QCheckBox>(kLinearShowText)->setChecked(linearSettings.showText == 1);
  Control<QCheckBox>(kLinearShowStartStop)->setChecked(linearSettings.showStartStop == 1);
}

void CLinearDlg::OnCodeTypeChange() {
  linearSettings.codeType = static_cast<int16_t>(GetSelectedCodeType());
  // Showing the text is switched on again because UpdateControlStates enables the text controls by
  // the table row alone, without looking at showText.
  linearSettings.showText = 1;
  UpdateControlStates();
  Host().UpdateFactsText();
  // Comes last because it reads the check boxes, which UpdateControlStates has just set for the
  // new type.
  ApplySettings();
}

void CLinearDlg::OnModuleWidthChange() {
  // An edit emptied on the way to a new number is no value yet, so the record and the preview keep
  // the last width.
  if (Control<QLineEdit>(kLinearModuleWidth)->text().isEmpty()) return;
  UpdateData(true);
  // UpdateData fills only moduleWidthMm; this line carries it to the record, so 0.33 becomes 33.
  linearSettings.moduleWidth = MmToHundredths16(moduleWidthMm);
  ApplySettings();
}

// Works as OnModuleWidthChange does, with the height's own member and field.
void CLinearDlg::OnModuleHeightChange() {
  if (Control<QLineEdit>(kLinearModuleHeight)->text().isEmpty()) return;
  UpdateData(true);
  linearSettings.moduleHeight = MmToHundredths16(moduleHeightMm);
  ApplySettings();
}

// Needs no conversion, since the exchange writes the ratio directly into the record.
void CLinearDlg::OnRatioChange() {
  if (Control<QLineEdit>(kLinearRatio)->text().isEmpty()) return;
  UpdateData(true);
  ApplySettings();
}

void CLinearDlg::OnShowTextSwitch() {
  UpdateData(true);
  const bool e = linearSettings.showText == 1;
  for (int id : {kLinearShowChecksum, kLinearShowStartStop, kLinearFont, kLinearFontSize}) {
    // Only the enabled state changes here. The check marks and chosen font stay, so they are still
    // there when the text is shown again.
    Control<QWidget>(id)->setEnabled(e && TextControlEnabled(linearSettings.codeType, id));
  }
  ApplySettings();
}

void CLinearDlg::OnChecksumSwitch() {
  UpdateData(true);
  // The checksum can be displayed only if there is one, the text is shown and the type allows it;
  // if one of these fails, the box is greyed but keeps its mark.
  const bool e = linearSettings.checksum == 1 && linearSettings.showText == 1 &&
                 TextControlEnabled(linearSettings.codeType, kLinearShowChecksum);
  Control<QWidget>(kLinearShowChecksum)->setEnabled(e);
  ApplySettings();
}

void CLinearDlg::OnFontChange() {
  // The chosen face goes straight into the record; with no entry chosen nothing is stored, so
  // there is nothing to redraw.
  if (TakeChosenFace(Control<QComboBox>(kLinearFont), linearSettings.fontFace)) ApplySettings();
}

void CLinearDlg::OnFontSizeChange() {
  if (TakeChosenSize(Control<QComboBox>(kLinearFontSize), linearSettings.fontSize)) ApplySettings();
}

}  // namespace qm::ui
