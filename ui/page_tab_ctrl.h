// SPDX-License-Identifier: Apache-2.0
// The tab control of the main dialog: owns the four pages, fits its
// display area to the largest of them and shows one page at a time.
#pragma once

#include <QTabWidget>
#include <array>
#include <functional>

#include "ui/datamatrix_dlg.h"
#include "ui/linear_dlg.h"
#include "ui/pdf417_dlg.h"
#include "ui/qrcode_dlg.h"

namespace qm::ui {

class CPageTabCtrl : public QTabWidget {
 public:
  CPageTabCtrl(QWidget* owner, PageHost& host);
  ~CPageTabCtrl() override;

  // Inserts the tabs, creates the pages, fits the display area and shows
  // page 0. Runs once, when the main dialog first exchanges its data.
  void PreSubclassWindow();

  // Called after the page switch, so the main dialog can follow it.
  void SetSelChangeHandler(std::function<void()> handler) { selChange_ = std::move(handler); }

  CLinearDlg& LinearPage() { return *linear_; }
  CPDF417Dlg& Pdf417Page() { return *pdf417_; }
  CDatamatrixDlg& DataMatrixPage() { return *dataMatrix_; }
  CQrCodeDlg& QrCodePage() { return *qrCode_; }
  CPageDlg* Page(int index) const {
    return index >= 0 && index < kPageCount ? pages_[index] : nullptr;
  }
  static constexpr int kPageCount = 4;
  int CurrentPage() const { return currentPage_; }
  QSize PageSize() const { return {pageWidth_, pageHeight_}; }

  // Sizes the control so that its display area is exactly the largest page.
  void FitDisplayArea();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool CreatePage(CPageDlg* page);
  void OnSelChange(int index);

  QWidget* owner_;
  int currentPage_ = 0;
  std::array<CPageDlg*, kPageCount> pages_{};
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  bool attached_ = false;
  // Owned by this control, deleted with it, the last page first.
  CLinearDlg* linear_;
  CPDF417Dlg* pdf417_;
  CDatamatrixDlg* dataMatrix_;
  CQrCodeDlg* qrCode_;
  std::function<void()> selChange_;
};

}  // namespace qm::ui
