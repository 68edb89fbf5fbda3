// SPDX-License-Identifier: Apache-2.0
#include "ui/page_dlg.h"

#include <QKeyEvent>

#include "ui/mnemonics.h"

namespace qm::ui {

CPageDlg::CPageDlg(int templateId, PageHost& host)
    : QWidget(nullptr), ExchangeHost(this), templateId_(templateId), host_(host) {}

// A null parent fails before anything is built. Otherwise the order matters: the controls must
// exist before the letters are marked on them and before OnInitDialog fills and wires them.
bool CPageDlg::Create(QWidget* parent) {
  if (parent == nullptr) return false;
  setParent(parent);
  // The explicit hide keeps the page from appearing along with its parent when the parent is
  // shown.
  hide();
  controls_ = BuildDialog(this, DialogTemplateById(templateId_));
  ApplyMnemonics(DialogTemplateById(templateId_), controls_);
  OnInitDialog();
  return true;
}

void CPageDlg::FocusFirstEntry() {
  for (const ControlEntry& c : DialogTemplateById(templateId_).controls) {
    if (c.kind != ControlKind::kEdit && c.kind != ControlKind::kMultiLineEdit &&
        c.kind != ControlKind::kDropDownCombo) {
      continue;
    }
    QWidget* control = controls_.Get(c.id);
    // A disabled entry cannot take the focus, so the search goes on to the next one.
    if (control != nullptr && control->isEnabled()) {
      control->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void CPageDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Accepting the event stops Qt from passing the key on to the parent widget.
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace qm::ui
