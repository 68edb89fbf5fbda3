// The keyboard as a person uses it: where the focus goes, what keys with
// modifiers do, and which controls Tab reaches.
#include <gtest/gtest.h>

#include <QToolButton>
#include <functional>

#include "tests/ui/ui_fixture.h"
#include "ui/dialog_layout.h"

namespace qm::test {
namespace {

using KeyboardTest = MainDialogTest;

// The data edit of a page (id 1002 on every page).
QPlainTextEdit* DataEdit(ui::CPageDlg* page) { return page->Controls().As<QPlainTextEdit>(1002); }

TEST_F(KeyboardTest, APageChangeHandsTheFocusToTheNewPagesDataEdit) {
  ui::CPageTabCtrl& tabs = dialog->TabControl();
  DataEdit(tabs.Page(0))->setFocus();
  struct Step {
    const char* how;
    int tab;
  };
  for (const Step& s :
       // Backwards from the first page wraps to the last one.
       {Step{"click", 1}, Step{"ctrl+tab", 2}, Step{"click", 0},
        Step{"ctrl+shift+tab", ui::CPageTabCtrl::kPageCount - 1}}) {
    if (std::string_view(s.how) == "click") {
      ClickTab(s.tab);
    } else {
      const Qt::KeyboardModifiers mods = std::string_view(s.how) == "ctrl+tab"
                                             ? Qt::ControlModifier
                                             : Qt::ControlModifier | Qt::ShiftModifier;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
      QApplication::processEvents();
    }
    ASSERT_EQ(tabs.currentIndex(), s.tab) << s.how;
    QPlainTextEdit* data = DataEdit(tabs.Page(s.tab));
    EXPECT_EQ(QApplication::focusWidget(), data) << s.how << " to tab " << s.tab;
    // Space goes into the data; the program stays open.
    const QString before = data->toPlainText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(data->toPlainText().size(), before.size() + 1) << s.how;
    EXPECT_EQ(data->toPlainText().count(u' '), before.count(u' ') + 1) << s.how;
    QTest::keyClick(data, Qt::Key_Backspace);
  }
}

TEST_F(KeyboardTest, TabReachesTheTabsAndTheCornerButtonWhoseArrowsWalkThePages) {
  QTabBar* bar = dialog->TabControl().tabBar();
  QToolButton* corner = &dialog->AboutButton();
  Main(ui::kMainClose)->setFocus();
  bool reachedBar = false, reachedCorner = false;
  for (int i = 0; i < 60 && !(reachedBar && reachedCorner); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reachedBar |= QApplication::focusWidget() == bar;
    reachedCorner |= QApplication::focusWidget() == corner;
  }
  EXPECT_TRUE(reachedBar);
  EXPECT_TRUE(reachedCorner);

  bar->setFocus(Qt::TabFocusReason);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(dialog->TabControl().currentIndex(), 1);
  EXPECT_EQ(linearSettings.codeType, kPdf417);
  EXPECT_EQ(QApplication::focusWidget(), bar) << "walking the tabs keeps the focus on them";
}

TEST_F(KeyboardTest, AltWithALetterNeverTypesIntoAField) {
  ChooseCodeType(kCode128);
  auto* data = Page<QPlainTextEdit>(ui::kLinearData);
  data->setFocus();
  data->selectAll();
  QTest::keyClicks(data, QStringLiteral("ABC123"));
  ASSERT_EQ(linearSettings.dataLength, 6);
  auto* fonts = Page<QComboBox>(ui::kLinearFont);
  ASSERT_TRUE(fonts->isEnabled());
  struct Target {
    QWidget* widget;
    std::function<QString()> text;
  };
  auto* width = Page<QLineEdit>(ui::kLinearModuleWidth);
  const Target targets[] = {
      {data, [data] { return data->toPlainText(); }},
      {width, [width] { return width->text(); }},
      {fonts->lineEdit(), [fonts] { return fonts->currentText(); }},
      {Main(ui::kMainResolution), [this] { return Main<QLineEdit>(ui::kMainResolution)->text(); }},
  };
  for (const Target& t : targets) {
    t.widget->setFocus();
    const QString before = t.text();
    for (Qt::Key key : {Qt::Key_P, Qt::Key_Z, Qt::Key_7}) {
      QTest::keyClick(t.widget, key, Qt::AltModifier);
      QTest::keyClick(t.widget, key, Qt::AltModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(t.text().toStdString(), before.toStdString()) << t.widget->metaObject()->className();
  }
  EXPECT_EQ(std::string(linearSettings.data, linearSettings.dataLength), "ABC123");
  EXPECT_EQ(linearSettings.moduleWidth, 50);
  // Plain letters still type.
  QTest::keyClick(data, Qt::Key_Z);
  EXPECT_EQ(linearSettings.dataLength, 7);
}

TEST_F(KeyboardTest, AMessageAboutAnotherEditLeavesTheKeysWhereThePersonTypes) {
  auto* width = Page<QLineEdit>(ui::kLinearModuleWidth);
  Retype(width, QStringLiteral("x"));
  ASSERT_EQ(messages.size(), 1u);
  // The failing edit itself keeps the focus with its text selected, so the
  // next key replaces the mistake.
  EXPECT_EQ(QApplication::focusWidget(), width);
  EXPECT_EQ(width->selectedText(), "x");

  auto* data = Page<QPlainTextEdit>(ui::kLinearData);
  data->setFocus();
  data->moveCursor(QTextCursor::End);
  messages.clear();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
  EXPECT_FALSE(messages.empty());
  EXPECT_EQ(messages.front().text, "Please enter a number.");
  EXPECT_EQ(QApplication::focusWidget(), data);
  EXPECT_EQ(data->toPlainText(), "123456712");
  EXPECT_EQ(width->text(), "x");
  EXPECT_EQ(linearSettings.moduleWidth, 50);
}

}  // namespace
}  // namespace qm::test
