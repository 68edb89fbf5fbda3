// SPDX-License-Identifier: Apache-2.0
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QPointer>

namespace qm::ui {

namespace {

// Holds the one message hook that the showing functions consult before they build a real box;
// while it is empty, the box appears. Being a function's static, it is constructed on first use.
MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}

QuestionHook& Questions() {
  static QuestionHook hook;
  return hook;
}

}  // namespace

void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon) {
  ShownMessage message{owner, QCoreApplication::applicationName(), text, icon};
  if (Hook()) {
    Hook()(message);
    return;
  }
  QMessageBox box(icon, message.caption, text, QMessageBox::Ok, owner);
  box.exec();
}

void ShowMessageWhileTyping(QWidget* owner, const QString& text, QMessageBox::Icon icon) {
  ShownMessage message{owner, QCoreApplication::applicationName(), text, icon};
  if (Hook()) {
    Hook()(message);
    return;
  }
  // The box deletes itself on close, and QPointer then turns null, so the next call does not touch
  // a box the person already dismissed.
  static QPointer<QMessageBox> shown;
  if (shown) shown->close();
  auto* box = new QMessageBox(icon, message.caption, text, QMessageBox::Ok, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setAttribute(Qt::WA_ShowWithoutActivating);
  box->setWindowModality(Qt::NonModal);
  box->setFocusPolicy(Qt::NoFocus);
  shown = box;
  box->show();
}

MessageHook SetMessageHook(MessageHook hook) {
  // Moved out before the new hook goes in, so the caller can hand the returned one back later to
  // restore it.
  MessageHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

bool AskYesNo(QWidget* owner, const QString& text) {
  ShownMessage message{owner, QCoreApplication::applicationName(), text, QMessageBox::Question};
  // The question hook goes first because only it can answer Yes; the message hook merely records
  // the question.
  if (Questions()) return Questions()(message);
  if (Hook()) {
    Hook()(message);
    return false;
  }
  QMessageBox box(QMessageBox::Question, message.caption, text, QMessageBox::Yes | QMessageBox::No,
                  owner);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

QuestionHook SetQuestionHook(QuestionHook hook) {
  QuestionHook previous = std::move(Questions());
  Questions() = std::move(hook);
  return previous;
}

}  // namespace qm::ui
