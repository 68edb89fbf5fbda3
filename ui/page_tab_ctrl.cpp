// SPDX-License-Identifier: Apache-2.0
#include "ui/page_tab_ctrl.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include "ui/message_box.h"

namespace qm::ui {

namespace {

constexpr int kPages = CPageTabCtrl::kPageCount;
constexpr const char* kTabTexts[kPages] = {"Linear codes", "PDF417", "Datamatrix", "QR Code"};
constexpr const char* kInsertFailed[kPages] = {"InsertItem 0 failed", "InsertItem 1 failed",
                                               "InsertItem 2 failed", "InsertItem 3 failed"};
constexpr const char* kCreateFailed[kPages] = {
    "The First Dialog was not created", "The Second Dialog was not created",
    "The Third Dialog was not created", "The Fourth Dialog was not created"};

}  // namespace

CPageTabCtrl::CPageTabCtrl(QWidget* owner, PageHost& host)
    : QTabWidget(owner),
      owner_(owner),
      linear_(new CLinearDlg(host)),
      pdf417_(new CPDF417Dlg(host)),
      dataMatrix_(new CDatamatrixDlg(host)),
      qrCode_(new CQrCodeDlg(host)) {
  pages_ = {linear_, pdf417_, dataMatrix_, qrCode_};
  // The tabs are reached with Tab and walked with the arrow keys; a click on
  // a tab leaves the focus to the page it shows. Ctrl+Tab in a page
  // switches pages as well.
  setFocusPolicy(Qt::NoFocus);
  tabBar()->setFocusPolicy(Qt::TabFocus);
  connect(this, &QTabWidget::currentChanged, this, [this](int index) { OnSelChange(index); });
}

CPageTabCtrl::~CPageTabCtrl() {
  // Removing a page from its tab changes the current tab; no page may be
  // switched to while they are being destroyed.
  attached_ = false;
  disconnect(this, &QTabWidget::currentChanged, this, nullptr);
  // A page in a tab is removed from it as it goes.
  for (int i = kPages - 1; i >= 0; --i) delete pages_[i];
}

bool CPageTabCtrl::CreatePage(CPageDlg* page) {
  if (!page->Create(owner_)) return false;
  pageWidth_ = std::max(pageWidth_, page->width());
  pageHeight_ = std::max(pageHeight_, page->height());
  return true;
}

void CPageTabCtrl::PreSubclassWindow() {
  if (attached_) return;
  // The pages are created first, in tab order, each running its own
  // initialisation; the tabs then host them.
  std::array<bool, kPages> created{};
  for (int i = 0; i < kPages; ++i) {
    created[i] = CreatePage(pages_[i]);
    if (!created[i]) ShowMessage(this, QString::fromUtf8(kCreateFailed[i]), QMessageBox::NoIcon);
  }
  for (int i = 0; i < kPages; ++i) {
    if (insertTab(i, pages_[i], QString::fromUtf8(kTabTexts[i])) < 0) {
      ShowMessage(this, QString::fromUtf8(kInsertFailed[i]), QMessageBox::NoIcon);
    }
  }
  setCurrentIndex(0);
  FitDisplayArea();
  currentPage_ = 0;
  pages_[0]->setEnabled(true);
  attached_ = true;
}

void CPageTabCtrl::FitDisplayArea() {
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  const QRect area = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
  const int frameWidth = width() - area.width();
  const int frameHeight = height() - area.height();
  resize(pageWidth_ + frameWidth, pageHeight_ + frameHeight);
}

void CPageTabCtrl::showEvent(QShowEvent* event) {
  QTabWidget::showEvent(event);
  // The style knows its final metrics once the control is polished.
  if (attached_) FitDisplayArea();
}

void CPageTabCtrl::OnSelChange(int index) {
  if (!attached_ || index < 0 || index >= kPages || index == currentPage_) return;
  pages_[currentPage_]->setEnabled(false);
  pages_[currentPage_]->hide();
  currentPage_ = index;
  pages_[currentPage_]->setEnabled(true);
  pages_[currentPage_]->show();
  if (selChange_) selChange_();
}

}  // namespace qm::ui
