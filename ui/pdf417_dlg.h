// SPDX-License-Identifier: Apache-2.0
// The "PDF417" page: data, module width, row ratio, rows, error-correction
// level and the human-readable text of Pdf417Settings.
#pragma once

#include "ui/page_dlg.h"

namespace qm::ui {

enum Pdf417Control : int {
  kPdf417Data = 1002,
  kPdf417ShowText = 1005,
  kPdf417ModuleWidth = 1008,
  kPdf417RowRatio = 1010,
  kPdf417Font = 1011,
  kPdf417FontSize = 1012,
  kPdf417Rows = 1013,
  kPdf417EccLevel = 1014,
};

class CPDF417Dlg : public CPageDlg {
 public:
  explicit CPDF417Dlg(PageHost& host);

  void ApplySettings();
  void UpdateControlStates();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;

 private:
  void WireNotifications();
  void OnModuleWidthChange();
  void OnIntegerChange(int id);
  void OnShowTextSwitch();
  void OnFontChange();
  void OnFontSizeChange();

  float moduleWidthMm = 0;
};

}  // namespace qm::ui
