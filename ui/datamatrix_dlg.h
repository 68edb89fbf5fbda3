// SPDX-License-Identifier: Apache-2.0
// The "Datamatrix" page: data, module size, GS1 and the human-readable text
// of DataMatrixSettings.
#pragma once

#include "ui/page_dlg.h"

namespace qm::ui {

enum DataMatrixControl : int {
  kDataMatrixData = 1002,
  kDataMatrixShowText = 1005,
  kDataMatrixGs1 = 1006,
  kDataMatrixModuleSize = 1008,
  kDataMatrixFont = 1011,
  kDataMatrixFontSize = 1012,
};

class CDatamatrixDlg : public CPageDlg {
 public:
  explicit CDatamatrixDlg(PageHost& host);

  void ApplySettings();
  void UpdateControlStates();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;

 private:
  void WireNotifications();
  void OnModuleSizeChange();
  void OnShowTextSwitch();
  void OnGs1Switch();
  void OnFontChange();
  void OnFontSizeChange();

  float moduleSizeMm = 0;
};

}  // namespace qm::ui
