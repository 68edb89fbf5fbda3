// SPDX-License-Identifier: Apache-2.0
#include "ui/main_app.h"

#include <QApplication>

#include "ui/app_icon.h"
#include "ui/main_dlg.h"

namespace qm::ui {

int CMainApp::InitInstance() {
  QApplication::setApplicationName(QString::fromUtf8(kAppName));
  QApplication::setWindowIcon(AppIcon());
  CMainDlg dialog;
  dialog.exec();
  // Nothing is kept between runs.
  return 0;
}

}  // namespace qm::ui
