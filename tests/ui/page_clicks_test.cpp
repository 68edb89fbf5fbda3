// SPDX-License-Identifier: Apache-2.0
// Clicks reach the controls a person aims at, whatever the template order
// stacks above them.
#include <gtest/gtest.h>

#include <QWindow>

#include "tests/ui/ui_fixture.h"
#include "ui/dialog_layout.h"

namespace qm::test {
namespace {

using PageClickTest = MainDialogTest;

// A click routed through the window, as the pointer delivers it, must give
// the focus to every enabled edit, combo box and check box of every page.
TEST_F(PageClickTest, AClickFocusesEveryEnabledEntryControl) {
  ui::CPageTabCtrl& tabs = dialog->TabControl();
  for (int index = 0; index < 3; ++index) {
    ClickTab(index);
    ui::CPageDlg* page = tabs.Page(index);
    ASSERT_TRUE(page->isVisible());
    for (const ui::ControlEntry& c : ui::DialogTemplateById(page->TemplateId()).controls) {
      if (c.kind != ui::ControlKind::kEdit && c.kind != ui::ControlKind::kMultiLineEdit &&
          c.kind != ui::ControlKind::kDropDownCombo && c.kind != ui::ControlKind::kCheckBox) {
        continue;
      }
      QWidget* control = page->Controls().Get(c.id);
      ASSERT_NE(control, nullptr);
      if (!control->isEnabled()) continue;
      dialog->Control<QWidget>(ui::kMainClose)->setFocus();
      const QPoint at = control->mapTo(dialog.get(), control->rect().center());
      QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, at);
      QApplication::processEvents();
      QWidget* focus = QApplication::focusWidget();
      EXPECT_TRUE(focus == control || control->isAncestorOf(focus))
          << "page " << index << " control " << c.id << " focus went to "
          << (focus ? focus->metaObject()->className() : "nothing");
      // Undo a check box's toggle so later controls keep their states.
      if (c.kind == ui::ControlKind::kCheckBox && focus == control) {
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
      }
    }
  }
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Ending the program while a later tab is shown tears the pages down
// without any tab switch reaching a page that is going away.
TEST_F(PageClickTest, TheDialogEndsCleanlyOnEveryTab) {
  for (int index : {1, 2}) {
    ClickTab(index);
    ASSERT_EQ(dialog->TabControl().CurrentPage(), index);
    dialog.reset();
    dialog = std::make_unique<ui::CMainDlg>();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
}

}  // namespace
}  // namespace qm::test
