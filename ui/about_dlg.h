// SPDX-License-Identifier: Apache-2.0
// The About box: the product line, a line of our own and OK.
#pragma once

#include <QDialog>

#include "ui/dialog_layout.h"

namespace qm::ui {

class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  const DialogControls& Controls() const { return controls_; }

 private:
  DialogControls controls_;
};

}  // namespace qm::ui
