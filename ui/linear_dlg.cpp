#include "ui/linear_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/settings.h"
#include "core/text_codec.h"
#include "ui/font_lists.h"

namespace qm::ui {

const char* const kCodeTypeNames[13] = {"Code EAN 8",
                                        "Code EAN 13",
                                        "Code EAN Addon 2",
                                        "Code EAN Addon 5",
                                        "Code UPC-E",
                                        "Code UPC-A",
                                        "Code 39",
                                        "Code 128",
                                        "Code 128 EAN / UCC",
                                        "Code 2/5 Interleaved",
                                        "Code 2/5 Industrial",
                                        "Codabar",
                                        "Postnet"};

namespace {

// Which controls a code type enables, and which values it forces. -1 in a
// forced value leaves the record alone.
struct TypeRow {
  int checksum, showStartStop, showChecksum;  // forced values
  bool checksumBox, showChecksumBox, startStopBox, ratio, addOn, fonts;
};

constexpr TypeRow kEanRow{1, 0, 1, false, false, false, false, false, false};
constexpr TypeRow kEanAddOnRow{1, 0, 1, false, false, false, false, true, false};
constexpr TypeRow kTypeRows[13] = {
    kEanRow,                                             // EAN 8
    kEanRow,                                             // EAN 13
    kEanAddOnRow,                                        // EAN add-on 2
    kEanAddOnRow,                                        // EAN add-on 5
    kEanRow,                                             // UPC-E
    kEanRow,                                             // UPC-A
    {-1, -1, -1, true, true, true, true, false, true},   // Code 39
    {1, 0, -1, false, true, false, false, false, true},  // Code 128: check mandatory
    {1, 0, -1, false, true, false, false, false, true},  // Code 128 EAN/UCC
    {-1, 0, -1, true, true, false, true, false, true},   // 2/5 Interleaved
    {-1, 0, -1, true, true, false, true, false, true},   // 2/5 Industrial
    {0, 0, 0, false, false, false, true, false, true},   // Codabar
    {1, 0, 0, false, false, false, false, false, true},  // Postnet
};

void Force(int32_t& field, int value) {
  if (value >= 0) field = value;
}

// The symbologies whose human-readable text has optional parts.
bool HasTextOptions(int codeType) { return codeType >= kCode39 && codeType <= kCodabar; }

std::u16string FromQString(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                        static_cast<size_t>(s.size()));
}

}  // namespace

CLinearDlg::CLinearDlg(PageHost& host) : CPageDlg(129, host) {}

int CLinearDlg::GetSelectedCodeType() const {
  return Control<QComboBox>(kLinearCodeType)->currentIndex();
}

bool CLinearDlg::OnInitDialog() {
  auto* codeTypes = Control<QComboBox>(kLinearCodeType);
  for (const char* name : kCodeTypeNames) codeTypes->addItem(QString::fromUtf8(name));
  codeTypes->setCurrentIndex(0);
  FillFontList(Control<QComboBox>(kLinearFont), FontFaceName(linearSettings.fontFace));
  FillSizeList(Control<QComboBox>(kLinearFontSize));

  moduleWidthMm = HundredthsToMm(linearSettings.moduleWidth);
  moduleHeightMm = HundredthsToMm(linearSettings.moduleHeight);
  dataText = FromAnsi(std::string_view(linearSettings.data));
  addOnText = FromAnsi(std::string_view(linearSettings.addOn));
  UpdateData(false);
  UpdateControlStates();
  WireNotifications();
  ApplySettings();
  return true;
}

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

void CLinearDlg::ApplySettings() {
  UpdateData(true);
  StoreLinearText(linearSettings, dataText, addOnText);
  Host().DrawPreview();
}

void CLinearDlg::UpdateControlStates() {
  Control<QWidget>(kLinearAddOn)->setEnabled(false);
  Control<QWidget>(kLinearFont)->setEnabled(true);
  Control<QWidget>(kLinearFontSize)->setEnabled(true);

  const int16_t type = linearSettings.codeType;
  if (type >= 0 && type <= kPostnet) {
    const TypeRow& row = kTypeRows[type];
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
  Control<QCheckBox>(kLinearChecksum)->setChecked(linearSettings.checksum == 1);
  Control<QCheckBox>(kLinearShowText)->setChecked(linearSettings.showText == 1);
  Control<QCheckBox>(kLinearShowStartStop)->setChecked(linearSettings.showStartStop == 1);
}

void CLinearDlg::OnCodeTypeChange() {
  linearSettings.codeType = static_cast<int16_t>(GetSelectedCodeType());
  linearSettings.showText = 1;
  UpdateControlStates();
  Host().UpdateFactsText();
  ApplySettings();
}

void CLinearDlg::OnModuleWidthChange() {
  if (Control<QLineEdit>(kLinearModuleWidth)->text().isEmpty()) return;
  UpdateData(true);
  linearSettings.moduleWidth = MmToHundredths16(moduleWidthMm);
  ApplySettings();
}

void CLinearDlg::OnModuleHeightChange() {
  if (Control<QLineEdit>(kLinearModuleHeight)->text().isEmpty()) return;
  UpdateData(true);
  linearSettings.moduleHeight = MmToHundredths16(moduleHeightMm);
  ApplySettings();
}

void CLinearDlg::OnRatioChange() {
  if (Control<QLineEdit>(kLinearRatio)->text().isEmpty()) return;
  UpdateData(true);
  ApplySettings();
}

void CLinearDlg::OnShowTextSwitch() {
  UpdateData(true);
  const bool e = linearSettings.showText == 1 && HasTextOptions(linearSettings.codeType);
  for (int id : {kLinearShowChecksum, kLinearShowStartStop, kLinearFont, kLinearFontSize}) {
    Control<QWidget>(id)->setEnabled(e);
  }
  ApplySettings();
}

void CLinearDlg::OnChecksumSwitch() {
  UpdateData(true);
  const bool e = linearSettings.checksum == 1 && linearSettings.showText == 1 &&
                 HasTextOptions(linearSettings.codeType);
  Control<QWidget>(kLinearShowChecksum)->setEnabled(e);
  ApplySettings();
}

void CLinearDlg::OnFontChange() {
  auto* fonts = Control<QComboBox>(kLinearFont);
  if (fonts->currentIndex() < 0) return;
  const std::u16string face = FromQString(fonts->itemText(fonts->currentIndex()));
  SetFontFace(linearSettings.fontFace, face.c_str());
  ApplySettings();
}

void CLinearDlg::OnFontSizeChange() {
  auto* sizes = Control<QComboBox>(kLinearFontSize);
  if (sizes->currentIndex() < 0) return;
  linearSettings.fontSize = sizes->currentData().toInt();
  ApplySettings();
}

}  // namespace qm::ui
