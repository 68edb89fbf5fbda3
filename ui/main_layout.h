// SPDX-License-Identifier: Apache-2.0
// The main dialog at any size: the preview takes the room the window gains,
// the output group follows its right edge and the facts, "Print..." and
// "Close" its lower edge, and the tab control stays where it is. A status
// line sits under the preview, inside the preview group.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

#include "ui/dialog_layout.h"

namespace qm::ui {

class MainLayout {
 public:
  // How a control follows the window, from where its template puts it
  // relative to the group holding the control `growingId`.
  enum class Anchor { kStay, kGrow, kRight, kDownGrowX, kDownRight };

  // Takes the controls as BuildDialog placed them. `statusRow` is the
  // height the status line adds under the preview.
  MainLayout(const DialogTemplate& tmpl, const DialogControls& controls, int growingId,
             int statusRow);

  // The status line and the widget at its right end, placed by Apply.
  void SetStatusRow(QWidget* status, QWidget* right);

  // The window's client size at start: the template's and the status row.
  QSize StartSize() const { return start_; }

  // Places everything for a client of `size` (at least StartSize).
  void Apply(QSize size);

  static Anchor AnchorOf(const QRect& control, const QRect& growingGroup);

 private:
  struct Placed {
    QPointer<QWidget> widget;
    QRect start;
    Anchor anchor;
  };
  std::vector<Placed> placed_;
  QPointer<QWidget> growing_;
  QRect growingStart_;
  QPointer<QWidget> status_;
  QPointer<QWidget> statusRight_;
  int statusRow_;
  QSize start_;
};

}  // namespace qm::ui
