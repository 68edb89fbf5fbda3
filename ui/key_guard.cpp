// SPDX-License-Identifier: Apache-2.0
#include "ui/key_guard.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace qm::ui {

AltKeyGuard::AltKeyGuard(QObject* parent) : QObject(parent) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool AltKeyGuard::IsAltText(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers();
  // Ctrl+Alt stands for AltGr on some keyboards, which types characters.
  if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) return false;
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint();
}

bool AltKeyGuard::eventFilter(QObject* watched, QEvent* event) {
  // Mnemonics and shortcuts have had their turn before the key press is
  // delivered; what is left would only be typed.
  if (IsAltText(event)) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace qm::ui
