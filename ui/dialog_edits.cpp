// SPDX-License-Identifier: Apache-2.0
#include "ui/dialog_edits.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace qm::ui {

namespace {

bool IsEnter(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

DialogMultiLineEdit::DialogMultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void DialogMultiLineEdit::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event)) {
    if (event->modifiers() & Qt::ControlModifier) {
      insertPlainText(QStringLiteral("\n"));
      event->accept();
    } else {
      event->ignore();
    }
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

DialogComboBox::DialogComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Typing must not pick entries behind the person's back.
  setCompleter(nullptr);
  lineEdit()->installEventFilter(this);
  // Keys sent to the box itself reach the field without passing the
  // field's filter.
  installEventFilter(this);
}

bool DialogComboBox::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == lineEdit() || watched == this) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == lineEdit() && IsEnter(key)) {
      // The dialog gets Enter; the field keeps its text and selection.
      key->ignore();
      return true;
    }
    const bool home = key->key() == Qt::Key_Home;
    if (homeEndPicks_ && (home || key->key() == Qt::Key_End) && count() > 0 &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      const int index = home ? 0 : count() - 1;
      setCurrentIndex(index);
      emit activated(index);
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

}  // namespace qm::ui
