// SPDX-License-Identifier: Apache-2.0
#include "ui/main_dlg.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>

#include "core/settings.h"
#include "output/clipboard.h"
#include "ui/about_dlg.h"
#include "ui/app_icon.h"
#include "ui/facts_text.h"
#include "ui/key_guard.h"
#include "ui/main_layout.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/page_tab_ctrl.h"
#include "ui/preview_area.h"
#include "ui/print_button.h"
#include "ui/save_many.h"
#include "ui/save_tiff.h"
#include "ui/screen_calibration.h"
#include "ui/status_line.h"

namespace qm::ui {

CMainDlg::CMainDlg(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ExchangeHost(this),
      icon(AppIcon()) {
  // Every record gets its start values before any page exists.
  SetDefaultSettings();
  new AltKeyGuard(this);
  controls = BuildDialog(this, DialogTemplateById(102),
                         [this](const ControlEntry& c, QWidget* parent) -> QWidget* {
                           if (c.id == kMainTabControl) {
                             tabControl = new CPageTabCtrl(parent, *this);
                             return tabControl;
                           }
                           if (c.id == kMainPreview) {
                             auto* scroll = new PreviewScroll(parent);
                             preview = &scroll->Canvas();
                             return scroll;
                           }
                           return nullptr;
                         });
  ApplyMnemonics(DialogTemplateById(102), controls);
  OnInitDialog();
}

CMainDlg::~CMainDlg() = default;

bool CMainDlg::OnInitDialog() {
  // Linux window managers have no window menu to extend, so the About
  // command sits in a small menu button in the tab bar's corner.
  aboutButton = new QToolButton(tabControl);
  aboutButton->setText(QStringLiteral("\u2261"));
  aboutButton->setToolTip(QStringLiteral("About"));
  aboutButton->setAutoRaise(true);
  aboutButton->setPopupMode(QToolButton::InstantPopup);
  // Reachable with Tab like every other control; a click does not take the
  // focus from the edit being typed in.
  aboutButton->setFocusPolicy(Qt::TabFocus);
  auto* menu = new QMenu(aboutButton);
  QAction* about = menu->addAction(QString::fromUtf8(kAboutCommand));
  connect(about, &QAction::triggered, this, [this] { ShowAboutBox(); });
  QAction* saveMany = menu->addAction(QString::fromUtf8(kSaveManyCommand));
  connect(saveMany, &QAction::triggered, this, [this] { SaveMany(this, outputResolution); });
  QAction* calibrate = menu->addAction(QString::fromUtf8(kCalibrateCommand));
  connect(calibrate, &QAction::triggered, this, [this] { CalibrateSize(); });
  AddOutputChoices(*menu);
  aboutButton->setMenu(menu);
  // True size as the person calibrated it on an earlier run; whole printer
  // dots snap to the output's resolution.
  preview->SetSizeFactor(StoredSizeFactor());
  preview->SetOutputDpi(outputResolution);
  tabControl->setCornerWidget(aboutButton, Qt::TopRightCorner);

  // Under the preview: what the symbol comes to, and the fit switch.
  statusLine = new QLabel(this);
  statusLine->setTextFormat(Qt::PlainText);
  statusLine->setWordWrap(true);
  statusLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  statusLine->setObjectName(QStringLiteral("statusLine"));
  fitBox = new QCheckBox(QStringLiteral("&Fit"), this);
  fitBox->setToolTip(QStringLiteral("Draw the symbol as large as the preview area holds"));
  // Two lines: the size, and what was changed in the data.
  const int statusRow = 2 * QFontMetrics(font()).height() + 6;
  layout = std::make_unique<MainLayout>(DialogTemplateById(102), controls, kMainPreview, statusRow);
  layout->SetStatusRow(statusLine, fitBox);
  preview->SetRedrawnHandler([this] { UpdateStatus(); });

  // The first exchange attaches the tab control, which creates the pages;
  // the linear page draws the first preview as it starts.
  UpdateData(false);
  setWindowIcon(icon);
  UpdateFactsText();
  // The window starts at the template's size with the status line, and
  // grows from there; the preview takes what it gains.
  if (!layout->StartSize().isEmpty()) {
    setMinimumSize(layout->StartSize());
    resize(layout->StartSize());
    layout->Apply(size());
    // Room for the first symbol (the start EAN-8 with its digits), so the
    // window does not open on a cut-off symbol; within reason.
    auto* frame = Control<QScrollArea>(kMainPreview);
    const QSize shown = frame->size() - QSize(2, 2) * frame->frameWidth();
    const QSize lacking = (preview->minimumSize() - shown).expandedTo(QSize(0, 0));
    resize(size() + lacking.boundedTo(QSize(400, 300)));
  }
  setSizeGripEnabled(true);
  WireNotifications();
  WireShortcuts();
  UpdateStatus();
  // The first control of the template is "Close", which would take the
  // focus, and the first Space would end the program.
  if (auto* page = dynamic_cast<CPageDlg*>(tabControl->currentWidget())) page->FocusFirstEntry();
  return true;
}

void CMainDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (layout) layout->Apply(size());
}

void CMainDlg::DoDataExchange(DataExchange& dx) {
  if (!tabAttached) {
    tabAttached = true;
    tabControl->PreSubclassWindow();
  }
  dx.Integer(Control<QLineEdit>(kMainResolution), outputResolution);
}

void CMainDlg::WireNotifications() {
  ExchangeHost& self = *this;
  OnNotify(self, Control<QLineEdit>(kMainResolution), &QLineEdit::textEdited,
           [this] { OnResolutionChange(); });
  OnNotify(self, Control<QPushButton>(kMainCopy), &QPushButton::clicked, [this] {
    const std::string error = CopySymbolToClipboard(outputResolution);
    if (!error.empty()) ShowMessage(this, QString::fromStdString(error), QMessageBox::Warning);
  });
  OnNotify(self, Control<QPushButton>(kMainSaveTiff), &QPushButton::clicked,
           [this] { SaveAsTiff(); });
  OnNotify(self, Control<QPushButton>(kMainPrint), &QPushButton::clicked, [this] {
    const std::string error = PrintButton(this);
    if (!error.empty()) ShowMessage(this, QString::fromStdString(error), QMessageBox::Warning);
  });
  OnNotify(self, Control<QPushButton>(kMainClose), &QPushButton::clicked, [this] { OnOK(); });
  connect(fitBox, &QCheckBox::toggled, this, [this](bool fit) { preview->SetFit(fit); });
  tabControl->SetSelChangeHandler([this] { RunHandler([this] { OnPageChange(); }); });
}

void CMainDlg::DrawPreview() { preview->DrawPreview(); }

void CMainDlg::AddOutputChoices(QMenu& menu) {
  // Choices of every output (preview, clipboard, files, print), kept with
  // the other output settings; all off at start.
  menu.addSeparator();
  auto toggle = [this, &menu](const char* text, int32_t& field) {
    QAction* action = menu.addAction(QString::fromUtf8(text));
    action->setCheckable(true);
    action->setChecked(field != 0);
    connect(action, &QAction::toggled, this, [this, &field](bool on) {
      field = on ? 1 : 0;
      DrawPreview();
      UpdateStatus();
    });
    return action;
  };
  toggle(kQuietZonesCommand, outputSettings.quietZones);
  toggle(kWholeDotsCommand, outputSettings.snapToDots);
  QAction* reduction = menu.addAction(QString::fromUtf8(kBarReductionCommand));
  connect(reduction, &QAction::triggered, this, [this] {
    bool ok = false;
    const double microns = QInputDialog::getDouble(
        this, QStringLiteral("Quellmark"),
        QStringLiteral("Make every bar narrower by (micrometres; 0 for none):"),
        outputSettings.barWidthReduction, 0, 1000, 1, &ok);
    if (!ok) return;
    outputSettings.barWidthReduction = static_cast<float>(microns);
    DrawPreview();
    UpdateStatus();
  });
  QAction* bearer = toggle(kBearerBarsCommand, linearSettings.bearerBars);
  // Bearer bars belong to 2 of 5 Interleaved alone.
  connect(&menu, &QMenu::aboutToShow, this,
          [bearer] { bearer->setEnabled(linearSettings.codeType == kInterleaved25); });
}

void CMainDlg::UpdateStatus() {
  if (statusLine == nullptr || preview == nullptr) return;
  statusLine->setText(
      SymbolStatus(outputResolution, preview->Fit(), preview->ShownDpi(), preview->ScreenDpi()));
}

void CMainDlg::UpdateFactsText() {
  Control<QLabel>(kMainFacts)->setText(FactsText(linearSettings.codeType));
}

void CMainDlg::OnResolutionChange() {
  if (Control<QLineEdit>(kMainResolution)->text().isEmpty()) return;
  // The bitmap outputs use the resolution; the preview stays at the
  // screen's (whole printer dots take their size from it), and the status
  // line tells the new pixel size.
  UpdateData(true);
  preview->SetOutputDpi(outputResolution);
  UpdateStatus();
}

void CMainDlg::OnPageChange() {
  switch (tabControl->currentIndex()) {
    case 0:
      linearSettings.codeType =
          static_cast<int16_t>(tabControl->LinearPage().GetSelectedCodeType());
      break;
    case 1:
      linearSettings.codeType = kPdf417;
      break;
    case 2:
      linearSettings.codeType = kDataMatrix;
      break;
    case 3:
      linearSettings.codeType = kQrCode;
      break;
    default:
      break;
  }
  UpdateFactsText();
  // Switching pages uncovers no part of the preview here, so it is drawn
  // for the new symbology at once.
  DrawPreview();
  // The focus left with the hidden page; the next keys belong to the new
  // page. Someone walking the tabs with the arrow keys stays on the tabs.
  if (!tabControl->tabBar()->hasFocus()) {
    if (auto* page = dynamic_cast<CPageDlg*>(tabControl->currentWidget())) page->FocusFirstEntry();
  }
}

void CMainDlg::OnOK() {
  if (UpdateData(true)) accept();
}

void CMainDlg::SaveAsTiff() { ui::SaveAsTiff(this, outputResolution); }

void CMainDlg::CalibrateSize() {
  CalibrateDialog calibration(this, PhysicalScreenDpi(*preview), preview->SizeFactor());
  if (calibration.exec() != QDialog::Accepted) return;
  StoreSizeFactor(calibration.Factor());
  preview->SetSizeFactor(calibration.Factor());
  UpdateStatus();
}

void CMainDlg::ShowAboutBox() {
  CAboutDlg about(this);
  about.exec();
}

void CMainDlg::WireShortcuts() {
  struct Command {
    QKeySequence keys;
    std::function<void()> run;
  };
  const Command commands[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_S),
       [this] { Control<QPushButton>(kMainSaveTiff)->click(); }},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
       [this] { Control<QPushButton>(kMainCopy)->click(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Control<QPushButton>(kMainPrint)->click(); }},
      // Quitting is the close box from the keyboard: nothing is read.
      {QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { reject(); }},
      {QKeySequence(Qt::Key_F1), [this] { ShowAboutBox(); }},
      // The next and the previous page from wherever the focus is, not only
      // from inside a page.
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { StepPage(1); }},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { StepPage(-1); }},
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { StepPage(1); }},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { StepPage(-1); }},
  };
  for (const Command& c : commands) {
    auto* shortcut = new QShortcut(c.keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, c.run);
  }
}

void CMainDlg::StepPage(int step) {
  const int count = tabControl->count();
  if (count == 0) return;
  tabControl->setCurrentIndex((tabControl->currentIndex() + step + count) % count);
}

void CMainDlg::keyPressEvent(QKeyEvent* event) {
  // Enter does nothing anywhere in the dialog; Escape ends it (the base
  // class rejects), as does the close box.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace qm::ui
