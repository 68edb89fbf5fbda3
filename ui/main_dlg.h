// SPDX-License-Identifier: Apache-2.0
// The main dialog: the tab control with the three pages, the preview, the
// output group, the facts text, "Print..." and "Close".
#pragma once

#include <QDialog>
#include <QIcon>
#include <cstdint>
#include <memory>

#include "core/settings.h"
#include "ui/data_exchange.h"
#include "ui/dialog_layout.h"
#include "ui/page_dlg.h"

class QCheckBox;
class QLabel;
class QToolButton;

class QMenu;

namespace qm::ui {

class CPageTabCtrl;
class MainLayout;
class PreviewArea;

enum MainControl : int {
  kMainTabControl = 1000,
  kMainCopy = 1001,
  kMainSaveTiff = 1002,
  kMainPreview = 1014,
  kMainFacts = 1015,
  kMainResolution = 1016,
  kMainClose = 1018,
  kMainPrint = 1019,
};

inline constexpr const char* kAboutCommand = "&About Tarnwick...";
// The output choices on the same menu.
inline constexpr const char* kQuietZonesCommand = "&Quiet zones";
inline constexpr const char* kWholeDotsCommand = "Whole printer &dots";
inline constexpr const char* kBarReductionCommand = "Bar width &reduction...";
inline constexpr const char* kBearerBarsCommand = "&Bearer bars (2 of 5 Interleaved)";

class CMainDlg : public QDialog, public ExchangeHost, public PageHost {
 public:
  explicit CMainDlg(QWidget* parent = nullptr);
  ~CMainDlg() override;

  void DrawPreview() override;
  // Quiet zones, whole dots, bar width reduction and bearer bars on `menu`.
  void AddOutputChoices(QMenu& menu);
  void UpdateFactsText() override;

  // "Close": reads the controls and ends the dialog when they all hold
  // what they should.
  void OnOK();
  void SaveAsTiff();
  void ShowAboutBox();
  // "Calibrate size...": the ruler, then the factor kept and used.
  void CalibrateSize();

  int32_t OutputResolution() const { return outputResolution; }
  CPageTabCtrl& TabControl() { return *tabControl; }
  PreviewArea& Preview() { return *preview; }
  QToolButton& AboutButton() { return *aboutButton; }
  QLabel& StatusLine() { return *statusLine; }
  QCheckBox& FitBox() { return *fitBox; }
  template <typename T>
  T* Control(int id) const {
    return controls.As<T>(id);
  }

 protected:
  bool OnInitDialog();
  void DoDataExchange(DataExchange& dx) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void WireNotifications();
  void WireShortcuts();
  void StepPage(int step);
  void UpdateStatus();
  void OnResolutionChange();
  void OnPageChange();

  DialogControls controls;
  CPageTabCtrl* tabControl = nullptr;
  PreviewArea* preview = nullptr;
  QToolButton* aboutButton = nullptr;
  QLabel* statusLine = nullptr;
  QCheckBox* fitBox = nullptr;
  std::unique_ptr<MainLayout> layout;
  QIcon icon;
  int32_t outputResolution = kDefaultOutputResolution;
  bool tabAttached = false;
};

}  // namespace qm::ui
