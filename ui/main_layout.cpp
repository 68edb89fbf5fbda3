// SPDX-License-Identifier: Apache-2.0
#include "ui/main_layout.h"

#include <algorithm>

namespace qm::ui {

// Decides from template positions how a control follows the window. The constructor stores the
// answer beside each control's starting geometry, and Apply works from those starts plus the
// growth, so repeated resizes do not add up. An empty start_ marks a layout that could not be set
// up, and Apply then does nothing.
MainLayout::Anchor MainLayout::AnchorOf(const QRect& control, const QRect& group) {
  if (group.contains(control)) return Anchor::kGrow;
  // Tested before the right side, so a control both below and to the right moves in both
  // directions, not only sideways.
  if (control.top() >= group.bottom()) {
    // Below the preview: what starts left of its right edge spans the
    // width with it, what lies right of it stays at the right edge.
    return control.left() < group.right() ? Anchor::kDownGrowX : Anchor::kDownRight;
  }
  if (control.left() >= group.right()) return Anchor::kRight;
  return Anchor::kStay;
}

MainLayout::MainLayout(const DialogTemplate& tmpl, const DialogControls& controls, int growingId,
                       int statusRow)
    : statusRow_(statusRow) {
  const std::vector<QWidget*>& widgets = controls.InOrder();
  // Widgets and template entries are paired by index; with unequal counts start_ stays empty and
  // nothing is moved.
  if (widgets.size() != tmpl.controls.size()) return;
  // The group that holds the growing control, in dialog units.
  QRect growingUnits, groupUnits;
  for (const ControlEntry& c : tmpl.controls) {
    if (c.id == growingId) growingUnits = QRect(c.x, c.y, c.width, c.height);
  }
  for (const ControlEntry& c : tmpl.controls) {
    const QRect r(c.x, c.y, c.width, c.height);
    if (c.kind == ControlKind::kGroupBox && r.contains(growingUnits)) groupUnits = r;
  }
  if (groupUnits.isNull()) return;
  for (size_t i = 0; i < widgets.size(); ++i) {
    const ControlEntry& c = tmpl.controls[i];
    const QRect units(c.x, c.y, c.width, c.height);
    const Anchor anchor = AnchorOf(units, groupUnits);
    // Kept out of placed_: it grows by dy alone, while the group around it also gains the status
    // row.
    if (c.id == growingId) {
      growing_ = widgets[i];
      growingStart_ = widgets[i]->geometry();
      continue;
    }
    // The tab control fits itself to its pages; it is never moved.
    if (anchor == Anchor::kStay) continue;
    placed_.push_back({widgets[i], widgets[i]->geometry(), anchor});
  }
  const QWidget* dialog = widgets.empty() ? nullptr : widgets.front()->parentWidget();
  start_ = dialog ? dialog->size() + QSize(0, statusRow_) : QSize();
}

void MainLayout::SetStatusRow(QWidget* status, QWidget* right) {
  status_ = status;
  statusRight_ = right;
}

void MainLayout::Apply(QSize size) {
  if (start_.isEmpty()) return;
  // A window smaller than the start counts as no growth.
  const int dx = std::max(0, size.width() - start_.width());
  const int dy = std::max(0, size.height() - start_.height());
  // With start_ 400 high, a status row of 40 and a window 500 high, dy is 100 and down is 140.
  const int down = dy + statusRow_;
  for (const Placed& p : placed_) {
    if (!p.widget) continue;
    QRect r = p.start;
    switch (p.anchor) {
      case Anchor::kGrow:
        r.adjust(0, 0, dx, down);
        break;
      case Anchor::kRight:
        r.translate(dx, 0);
        break;
      case Anchor::kDownGrowX:
        r.translate(0, down);
        r.adjust(0, 0, dx, 0);
        break;
      case Anchor::kDownRight:
        r.translate(dx, down);
        break;
      case Anchor::kStay:
        break;
    }
    p.widget->setGeometry(r);
  }
  if (!growing_) return;
  const QRect area = growingStart_.adjusted(0, 0, dx, dy);
  growing_->setGeometry(area);
  if (!status_) return;
  // bottom() is the last pixel row inside the rectangle, so +3 leaves two pixels free; a status
  // row of 40 gives a height of 36 and two more free below.
  const int top = area.bottom() + 3;
  const int height = statusRow_ - 4;
  int rightWidth = 0;
  if (statusRight_) {
    rightWidth = statusRight_->sizeHint().width();
    statusRight_->setGeometry(area.right() + 1 - rightWidth, top, rightWidth,
                              statusRight_->sizeHint().height());
    rightWidth += 6;
  }
  status_->setGeometry(area.left(), top, area.width() - rightWidth, height);
}

}  // namespace qm::ui
