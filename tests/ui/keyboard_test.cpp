// SPDX-License-Identifier: Apache-2.0
// The keyboard as a person uses it: where the focus goes, what keys with
// modifiers do, and which controls Tab reaches.
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>
#include <functional>
#include <map>

#include "tests/ui/ui_fixture.h"
#include "ui/dialog_layout.h"
#include "ui/print_button.h"

namespace qm::test {
namespace {

using KeyboardTest = MainDialogTest;

// The data edit of a page (id 1002 on every page).
QPlainTextEdit* DataEdit(ui::CPageDlg* page) { return page->Controls().As<QPlainTextEdit>(1002); }

// Control+Tab, Control+Shift+Tab and clicks on a tab are checked against one rule: after a page
// change made this way the focus is in the new page's edit 1002. Walking the tab bar with the
// arrow keys follows another rule, tested below.
TEST_F(KeyboardTest, APageChangeHandsTheFocusToTheNewPagesDataEdit) {
  ui::CPageTabCtrl& tabs = dialog->TabControl();
  // The window opens with the focus in the data, not on "Close".
  EXPECT_EQ(QApplication::focusWidget(), DataEdit(tabs.Page(0)));
  // Ctrl+Tab switches pages from the main dialog's controls too.
  Main(ui::kMainClose)->setFocus();
  QTest::keyClick(Main(ui::kMainClose), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(tabs.currentIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), DataEdit(tabs.Page(1)));
  // Back to the first page, since the steps below build on each other: tab 0 to 1 by click, 1 to 2
  // by Ctrl+Tab, 2 to 0 by click, then backwards from 0.
  ClickTab(0);
  struct Step {
    const char* how;
    int tab;
  };
  for (const Step& s :
       // Backwards from the first page wraps to the last one.
       {Step{"click", 1}, Step{"ctrl+tab", 2}, Step{"click", 0},
        Step{"ctrl+shift+tab", ui::CPageTabCtrl::kPageCount - 1}}) {
    // The names are compared as string_view because == on two const char* would compare addresses.
    if (std::string_view(s.how) == "click") {
      ClickTab(s.tab);
    } else {
      const Qt::KeyboardModifiers mods = std::string_view(s.how) == "ctrl+tab"
                                             ? Qt::ControlModifier
                                             : Qt::ControlModifier | Qt::ShiftModifier;
      // The key goes to whatever holds the focus, so each step also depends on where the step
      // before left it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
      QApplication::processEvents();
    }
    // An assert, because the checks below look at the page the step should have reached.
    ASSERT_EQ(tabs.currentIndex(), s.tab) << s.how;
    QPlainTextEdit* data = DataEdit(tabs.Page(s.tab));
    EXPECT_EQ(QApplication::focusWidget(), data) << s.how << " to tab " << s.tab;
    // Space goes into the data; the program stays open.
    const QString before = data->toPlainText();
    // A focused button would take Space as a press, so a focus left on "Close" would end the
    // dialog here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(dialog->isVisible());
    // Length and number of spaces both grow by one: a character was added, it was a space, and no
    // text was replaced by it.
    EXPECT_EQ(data->toPlainText().size(), before.size() + 1) << s.how;
    EXPECT_EQ(data->toPlainText().count(u' '), before.count(u' ') + 1) << s.how;
    // Takes the space out again, so the page's data is as it was before the step.
    QTest::keyClick(data, Qt::Key_Backspace);
  }
}

TEST_F(KeyboardTest, TabReachesTheTabsAndTheCornerButtonWhoseArrowsWalkThePages) {
  QTabBar* bar = dialog->TabControl().tabBar();
  QToolButton* corner = &dialog->AboutButton();
  Main(ui::kMainClose)->setFocus();
  bool reachedBar = false, reachedCorner = false;
  // The bound of 60 presses ends the walk with a failure when one of the two is not in the Tab
  // chain; otherwise it stops as soon as both were met.
  for (int i = 0; i < 60 && !(reachedBar && reachedCorner); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The flags are only ever set, since bar and corner button get the focus on different presses.
    reachedBar |= QApplication::focusWidget() == bar;
    reachedCorner |= QApplication::focusWidget() == corner;
  }
  EXPECT_TRUE(reachedBar);
  EXPECT_TRUE(reachedCorner);

  // The focus is set directly because the walk above may have ended on the corner button.
  bar->setFocus(Qt::TabFocusReason);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(dialog->TabControl().currentIndex(), 1);
  // The code type in the record shows that the page really changed, not just the highlighted tab.
  EXPECT_EQ(linearSettings.codeType, kPdf417);
  EXPECT_EQ(QApplication::focusWidget(), bar) << "walking the tabs keeps the focus on them";
}

TEST_F(KeyboardTest, AltWithALetterNeverTypesIntoAField) {
  // The starting type, EAN 8, has the font list disabled; Code 128 enables it, so it can be one of
  // the targets.
  ChooseCodeType(kCode128);
  auto* data = Page<QPlainTextEdit>(ui::kLinearData);
  data->setFocus();
  data->selectAll();
  QTest::keyClicks(data, QStringLiteral("ABC123"));
  // Shows that plain typing reaches the record, without which the unchanged texts below would
  // prove nothing.
  ASSERT_EQ(linearSettings.dataLength, 6);
  auto* fonts = Page<QComboBox>(ui::kLinearFont);
  ASSERT_TRUE(fonts->isEnabled());
  struct Target {
    QWidget* widget;
    // Each kind of control has its own way to read its text, so every target brings a function for
    // it.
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
    // Read once before six key presses, three keys with Alt and with Alt+Shift, so a single stray
    // character makes the texts differ.
    const QString before = t.text();
    for (Qt::Key key : {Qt::Key_P, Qt::Key_Z, Qt::Key_7}) {
      QTest::keyClick(t.widget, key, Qt::AltModifier);
      QTest::keyClick(t.widget, key, Qt::AltModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(t.text().toStdString(), before.toStdString()) << t.widget->metaObject()->className();
  }
  // The record is compared as well as the controls: the data is still what was typed above and the
  // width still the starting 0.5, held as 50 hundredths.
  EXPECT_EQ(std::string(linearSettings.data, linearSettings.dataLength), "ABC123");
  EXPECT_EQ(linearSettings.moduleWidth, 50);
  // Plain letters still type.
  QTest::keyClick(data, Qt::Key_Z);
  // Six characters from above and the one just typed.
  EXPECT_EQ(linearSettings.dataLength, 7);
}

// With "x" standing in the width edit, each exchange started from another edit fails at the width.
// The message must then come without pulling the focus away from the edit being typed in.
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
  // The cursor goes to the end so that "12" is appended: "1234567" becomes "123456712".
  data->moveCursor(QTextCursor::End);
  messages.clear();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
  // Only that a message came is required, not how many, since two keys were typed.
  EXPECT_FALSE(messages.empty());
  EXPECT_EQ(messages.front().text, "Please enter a number.");
  EXPECT_EQ(QApplication::focusWidget(), data);
  EXPECT_EQ(data->toPlainText(), "123456712");
  EXPECT_EQ(width->text(), "x");
  // A text that is no number leaves the stored width at its starting value.
  EXPECT_EQ(linearSettings.moduleWidth, 50);
}

// The underlined letter of a control's text, 0 for none.
QChar MnemonicOf(const QString& text) {
  // For "&Data" this gives Alt+D; a text without a marked letter gives an empty sequence.
  const QKeySequence keys = QKeySequence::mnemonic(text);
  if (keys.isEmpty()) return QChar();
  // The modifiers are masked off and the letter lowered, so Alt+D comes back as 'd' and equal
  // letters compare equal.
  return QChar(keys[0].key() & ~Qt::KeyboardModifierMask).toLower();
}

TEST_F(KeyboardTest, EveryPageHasDistinctLettersThatReachTheirControls) {
  // The hooks replace the printer check and the question boxes, so that pressing Print ends in a
  // counter instead of a box waiting for an answer. The previous hooks are kept to be put back at
  // the end.
  ui::PrinterCheckHook previousPrinters = ui::SetPrinterCheckHook([] { return false; });
  int questions = 0;
  ui::QuestionHook previousQuestions = ui::SetQuestionHook([&](const ui::ShownMessage&) {
    ++questions;
    return false;
  });
  ui::CPageTabCtrl& tabs = dialog->TabControl();
  ASSERT_GE(tabs.count(), 3);
  for (int index = 0; index < tabs.count(); ++index) {
    ClickTab(index);
    // A new map for each page: the same letter may be used on two pages, as they are never shown
    // together.
    std::map<QChar, QString> letters;
    int marked = 0;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      // Leaves out the controls of the hidden pages but keeps those of the main dialog, whose
      // letters must differ from the letters of every page.
      if (!w->isVisibleTo(dialog.get())) continue;
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
        if (text.contains(u'&')) {
          // Alt with a label's letter moves the focus to its buddy; without one the letter would
          // lead nowhere.
          EXPECT_NE(label->buddy(), nullptr) << text.toStdString();
        }
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
      }
      const QChar letter = MnemonicOf(text);
      if (letter.isNull()) continue;
      ++marked;
      // The text after the check is built only on failure, so letters[letter] adds no entry when
      // the letter is new.
      EXPECT_FALSE(letters.count(letter))
          << "page " << index << ": '" << QString(letter).toStdString() << "' on \""
          << text.toStdString() << "\" and \"" << letters[letter].toStdString() << "\"";
      letters[letter] = text;
    }
    // Keeps the check for distinct letters from passing just because hardly any control was looked
    // at.
    EXPECT_GE(marked, 9) << "page " << index;

    // Alt+D goes to the page's data, from wherever the focus is.
    Main(ui::kMainResolution)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), DataEdit(tabs.Page(index))) << "page " << index;
  }
  // The loop ended on the last page, and the width edit reached by Alt+W is on the first.
  ClickTab(0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), Page(ui::kLinearModuleWidth));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
  // A button pressed by its letter shows itself pressed for a moment first.
  for (int i = 0; i < 100 && questions == 0; ++i) QTest::qWait(10);
  // The wait above gives up after 100 rounds of 10 ms, about a second, so a press that asks
  // nothing fails here instead of hanging.
  EXPECT_EQ(questions, 1) << "Alt+P presses Print...";
  // The question hook refers to the local counter, so it must be taken out before the test
  // returns.
  ui::SetPrinterCheckHook(std::move(previousPrinters));
  ui::SetQuestionHook(std::move(previousQuestions));
}

}  // namespace
}  // namespace qm::test
