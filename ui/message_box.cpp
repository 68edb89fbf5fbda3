#include "ui/message_box.h"

#include <QCoreApplication>

namespace qm::ui {

namespace {

MessageHook& Hook() {
  static MessageHook hook;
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

MessageHook SetMessageHook(MessageHook hook) {
  MessageHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

}  // namespace qm::ui
