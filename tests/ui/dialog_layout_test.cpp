// SPDX-License-Identifier: Apache-2.0
#include "ui/dialog_layout.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <map>

namespace qm::ui {
namespace {

// Builds five dialogs from their templates and compares the real widgets with the template
// entries. The first test converts dialog units to pixels with the dialog's own font and checks
// position, size, tab order and the number of children. The second checks that one-line labels are
// wide enough for their text.
TEST(DialogLayoutTest, EveryControlSitsAtItsDialogUnitsInTemplateOrder) {
  for (int id : {100, 102, 129, 130, 131}) {
    const DialogTemplate& t = DialogTemplateById(id);
    QWidget dialog;
    DialogControls controls = BuildDialog(&dialog, t);
    const BaseUnits units = BaseUnitsOf(dialog.font());
    ASSERT_GT(units.cx, 0);
    ASSERT_GT(units.cy, 0);
    EXPECT_EQ(dialog.size(), QSize(units.X(t.width), units.Y(t.height))) << id;

    // Position of every widget in the focus chain.
    std::map<QWidget*, int> chain;
    // The focus chain is a ring, so the walk ends on coming back to the dialog; the limit of 1000
    // keeps a broken chain from looping forever.
    QWidget* w = &dialog;
    for (int i = 0; i < 1000; ++i) {
      w = w->nextInFocusChain();
      if (w == &dialog) break;
      chain.emplace(w, i);
    }
    int lastInChain = -1;
    int withId = 0;
    for (const ControlEntry& c : t.controls) {
      // Entries without an id cannot be looked up, but they still count in the number of children
      // below.
      if (c.id == kNoId) continue;
      ++withId;
      QWidget* control = controls.Get(c.id);
      ASSERT_NE(control, nullptr) << id << "/" << c.id;
      const QRect r = control->geometry();
      EXPECT_EQ(r.topLeft(), QPoint(units.X(c.x), units.Y(c.y))) << id << "/" << c.id;
      EXPECT_EQ(r.width(), units.X(c.width)) << id << "/" << c.id;
      // A combo box's template height is its dropped list's.
      if (c.kind != ControlKind::kDropDownCombo) {
        EXPECT_EQ(r.height(), units.Y(c.height)) << id << "/" << c.id;
      }
      ASSERT_TRUE(chain.count(control)) << id << "/" << c.id;
      // Positions need only rise, not follow directly, since widgets without an id may stand in
      // between.
      EXPECT_GT(chain[control], lastInChain) << "tab order at " << id << "/" << c.id;
      lastInChain = chain[control];
    }
    EXPECT_GT(withId, 0) << id;
    // Nothing from the template is left out.
    EXPECT_EQ(dialog.children().size(), static_cast<qsizetype>(t.controls.size())) << id;
  }
}

TEST(DialogLayoutTest, OneLineLabelsShowTheirWholeText) {
  for (int id : {100, 102, 129, 130, 131}) {
    QWidget dialog;
    BuildDialog(&dialog, DialogTemplateById(id));
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      // A label that wraps may be narrower than its text.
      if (label->wordWrap()) continue;
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
          << id << " \"" << label->text().toStdString() << "\"";
    }
  }
}

}  // namespace
}  // namespace qm::ui
