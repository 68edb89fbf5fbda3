// SPDX-License-Identifier: Apache-2.0
// The program's message boxes: an OK button, the application's name as
// caption. Tests replace the modal box with a recorder.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

namespace qm::ui {

struct ShownMessage {
  QWidget* owner = nullptr;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

using MessageHook = std::function<void(const ShownMessage&)>;

// Shows the box modally, or hands it to the hook when one is set.
void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon);

// The same while the person types: the box shows beside the window without
// taking the focus or the keys, which go on into the edit typed in; one
// such box stands at a time and the next message replaces it. The hook
// sees it like any other.
void ShowMessageWhileTyping(QWidget* owner, const QString& text, QMessageBox::Icon icon);

// Replaces the modal box (tests); an empty hook restores it. Returns the
// previous hook.
MessageHook SetMessageHook(MessageHook hook);

// A question with Yes and No buttons, No the default; true for Yes.
bool AskYesNo(QWidget* owner, const QString& text);

// Answers questions instead of the modal box (tests). Without one, a set
// message hook sees the question and it is answered No.
using QuestionHook = std::function<bool(const ShownMessage&)>;
QuestionHook SetQuestionHook(QuestionHook hook);

}  // namespace qm::ui
