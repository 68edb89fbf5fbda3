// SPDX-License-Identifier: Apache-2.0
// Keeps keys pressed with Alt from being typed as text. Alt+letter asks for
// a control or a command; when no mnemonic or shortcut takes it, a text
// field must not take it either ("ABC123" must not become "ABC123p").
#pragma once

#include <QObject>

namespace qm::ui {

class AltKeyGuard : public QObject {
 public:
  // Watches every key of the application while it lives.
  explicit AltKeyGuard(QObject* parent);

  // Whether a key press would type text although Alt is held.
  static bool IsAltText(const QEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qm::ui
