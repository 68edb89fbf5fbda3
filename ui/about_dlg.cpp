// SPDX-License-Identifier: Apache-2.0
#include "ui/about_dlg.h"

#include <QPushButton>

namespace qm::ui {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  controls_ = BuildDialog(this, DialogTemplateById(100));
  setFixedSize(size());
  // OK, Enter, Escape and the close box all just end the box.
  if (auto* ok = controls_.As<QPushButton>(kIdOk)) {
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
  }
}

}  // namespace qm::ui
