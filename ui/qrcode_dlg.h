// SPDX-License-Identifier: Apache-2.0
// The "QR Code" page: data, module size, error-correction level, version,
// the level raise, ECI UTF-8, GS1 and the human-readable text of
// QrCodeSettings.
#pragma once

#include "ui/page_dlg.h"

namespace qm::ui {

enum QrCodeControl : int {
  kQrData = 1002,
  kQrShowText = 1005,
  kQrModuleSize = 1008,
  kQrFont = 1011,
  kQrFontSize = 1012,
  kQrLevel = 1013,
  kQrVersion = 1014,
  kQrRaiseLevel = 1015,
  kQrEci = 1016,
  kQrGs1 = 1017,
};

class CQrCodeDlg : public CPageDlg {
 public:
  explicit CQrCodeDlg(PageHost& host);

  void ApplySettings();
  void UpdateControlStates();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;

 private:
  void WireNotifications();
  void OnModuleSizeChange();
  void OnSwitch();
  void OnLevelChange();
  void OnVersionChange();
  void OnFontChange();
  void OnFontSizeChange();

  float moduleSizeMm = 0;
};

}  // namespace qm::ui
