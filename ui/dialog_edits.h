// SPDX-License-Identifier: Apache-2.0
// The editing controls of the templates, with the keyboard behaviour of
// dialog controls: Enter belongs to the dialog, not to the control.
#pragma once

#include <QComboBox>
#include <QPlainTextEdit>

namespace qm::ui {

// A multi-line edit inside a dialog: Enter goes to the dialog (which does
// nothing with it), Ctrl+Enter starts a new line, Tab moves the focus on.
class DialogMultiLineEdit : public QPlainTextEdit {
 public:
  explicit DialogMultiLineEdit(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A drop-down combo box with an editable field. Only a choice from its list
// counts; Enter in the field neither adds the text nor picks an entry.
class DialogComboBox : public QComboBox {
 public:
  explicit DialogComboBox(QWidget* parent);

  // Home and End pick the first and the last entry, as a person choosing
  // them would (the list's own notification follows), instead of moving
  // the cursor in the field: for lists whose field takes no typing.
  void SetHomeEndPickEntries(bool on) { homeEndPicks_ = on; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool homeEndPicks_ = false;
};

}  // namespace qm::ui
