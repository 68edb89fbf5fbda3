#include "ui/main_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include "core/settings.h"
#include "output/clipboard.h"
#include "ui/about_dlg.h"
#include "ui/app_icon.h"
#include "ui/facts_text.h"
#include "ui/key_guard.h"
#include "ui/message_box.h"
#include "ui/page_tab_ctrl.h"
#include "ui/preview_area.h"
#include "ui/print_button.h"
#include "ui/save_tiff.h"

namespace qm::ui {

CMainDlg::CMainDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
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
                             preview = new PreviewArea(parent);
                             return preview;
                           }
                           return nullptr;
                         });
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
  aboutButton->setMenu(menu);
  tabControl->setCornerWidget(aboutButton, Qt::TopRightCorner);

  // The first exchange attaches the tab control, which creates the pages;
  // the linear page draws the first preview as it starts.
  UpdateData(false);
  setWindowIcon(icon);
  UpdateFactsText();
  // A modal frame: the dialog keeps its template size.
  setFixedSize(size());
  WireNotifications();
  return true;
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
  tabControl->SetSelChangeHandler([this] { RunHandler([this] { OnPageChange(); }); });
}

void CMainDlg::DrawPreview() { preview->DrawPreview(); }

void CMainDlg::UpdateFactsText() {
  Control<QLabel>(kMainFacts)->setText(FactsText(linearSettings.codeType));
}

void CMainDlg::OnResolutionChange() {
  if (Control<QLineEdit>(kMainResolution)->text().isEmpty()) return;
  // Only the bitmap outputs use the resolution; the preview stays at the
  // screen's.
  UpdateData(true);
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

void CMainDlg::ShowAboutBox() {
  CAboutDlg about(this);
  about.exec();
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
