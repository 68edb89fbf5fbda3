// SPDX-License-Identifier: Apache-2.0
// The "Linear codes" page: code type, data, add-on, module sizes, ratio and
// the human-readable text of LinearSettings.
#pragma once

#include <string>

#include "ui/millimetre_edit.h"
#include "ui/page_dlg.h"

namespace qm::ui {

// Control ids of the page.
enum LinearControl : int {
  kLinearData = 1002,
  kLinearCodeType = 1003,
  kLinearAddOn = 1004,
  kLinearShowText = 1005,
  kLinearShowChecksum = 1006,
  kLinearShowStartStop = 1007,
  kLinearModuleWidth = 1008,
  kLinearModuleHeight = 1009,
  kLinearRatio = 1010,
  kLinearFont = 1011,
  kLinearFontSize = 1012,
  kLinearChecksum = 1013,
};

class CLinearDlg : public CPageDlg {
 public:
  explicit CLinearDlg(PageHost& host);

  // Index of the selected code type, -1 when none is selected.
  int GetSelectedCodeType() const;

  void ApplySettings();
  void UpdateControlStates();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;

 private:
  void WireNotifications();
  void OnCodeTypeChange();
  void OnModuleWidthChange();
  void OnModuleHeightChange();
  void OnRatioChange();
  void OnShowTextSwitch();
  void OnChecksumSwitch();
  void OnFontChange();
  void OnFontSizeChange();

  float moduleWidthMm = 0;
  float moduleHeightMm = 0;
  std::u16string dataText;
  std::u16string addOnText;
};

}  // namespace qm::ui
