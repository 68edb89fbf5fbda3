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
}

bool DialogComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnter(key)) {
      // The dialog gets Enter; the field keeps its text and selection.
      key->ignore();
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

}  // namespace qm::ui
