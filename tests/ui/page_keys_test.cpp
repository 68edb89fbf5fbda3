// SPDX-License-Identifier: Apache-2.0
// What a person meets on the pages and the corner menu: letters for every
// control and command, Home and End in the code type list, and an add-on
// that only counts where the page enables it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <map>

#include "core/settings.h"
#include "tests/support/images.h"
#include "tests/ui/ui_fixture.h"
#include "ui/facts_text.h"
#include "ui/qrcode_dlg.h"
#include "ui/save_many.h"

namespace qm::test {
namespace {

class PageKeysTest : public MainDialogTest {
 protected:
  QMenu* CornerMenu() {
    auto* button =
        qobject_cast<QToolButton*>(dialog->TabControl().cornerWidget(Qt::TopRightCorner));
    return button != nullptr ? button->menu() : nullptr;
  }
};

QChar LetterOf(const QString& text) {
  const QKeySequence keys = QKeySequence::mnemonic(text);
  if (keys.isEmpty()) return QChar();
  return QChar(keys[0].key() & ~Qt::KeyboardModifierMask).toLower();
}

TEST_F(PageKeysTest, EveryButtonAndBoxOfEveryPageHasALetter) {
  ui::CPageTabCtrl& tabs = dialog->TabControl();
  for (int index = 0; index < tabs.count(); ++index) {
    ClickTab(index);
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
      if (!b->isVisibleTo(dialog.get()) || qobject_cast<QToolButton*>(b)) continue;
      EXPECT_FALSE(LetterOf(b->text()).isNull())
          << "page " << index << ": \"" << b->text().toStdString() << "\"";
    }
  }
  ClickTab(3);
  auto* gs1 = dialog->TabControl().QrCodePage().Controls().As<QCheckBox>(ui::kQrGs1);
  ASSERT_NE(gs1, nullptr);
  EXPECT_EQ(LetterOf(gs1->text()), u'g');
}

TEST_F(PageKeysTest, EveryCornerCommandHasALetterOfItsOwn) {
  QMenu* menu = CornerMenu();
  ASSERT_NE(menu, nullptr);
  std::map<QChar, QString> letters;
  bool saveMany = false;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    saveMany = saveMany || a->text() == ui::kSaveManyCommand;
    const QChar letter = LetterOf(a->text());
    ASSERT_FALSE(letter.isNull()) << a->text().toStdString();
    EXPECT_FALSE(letters.count(letter))
        << a->text().toStdString() << " and " << letters[letter].toStdString();
    letters[letter] = a->text();
  }
  EXPECT_TRUE(saveMany);
  EXPECT_GE(letters.size(), 6u);
}

TEST_F(PageKeysTest, HomeAndEndPickTheFirstAndLastCodeType) {
  auto* list = Page<QComboBox>(ui::kLinearCodeType);
  // The keys go where the person's keys go: the list's field.
  list->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
  EXPECT_EQ(list->currentIndex(), list->count() - 1);
  EXPECT_EQ(linearSettings.codeType, LinearCodeAtListIndex(list->count() - 1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(linearSettings.codeType, LinearCodeAtListIndex(0));
  EXPECT_EQ(Main<QLabel>(ui::kMainFacts)->text(), ui::FactsText(linearSettings.codeType));
}

TEST_F(PageKeysTest, AnAddOnTheTypeDoesNotTakeIsNotDrawn) {
  auto* data = Page<QPlainTextEdit>(ui::kLinearData);
  const QRect plain = DarkBounds(PreviewPixels());
  ASSERT_GT(plain.width(), 0);

  ChooseCodeType(kEanAddOn5);
  Retype(Page<QLineEdit>(ui::kLinearAddOn), QStringLiteral("12345"));
  EXPECT_EQ(std::string(linearSettings.addOn), "12345");

  ChooseCodeType(kEan8);
  EXPECT_FALSE(Page(ui::kLinearAddOn)->isEnabled());
  EXPECT_EQ(std::string(linearSettings.addOn), "");
  EXPECT_EQ(DarkBounds(PreviewPixels()), plain);
  // Typing in the data stores the record again, still without the add-on.
  data->setFocus();
  data->moveCursor(QTextCursor::End);
  QTest::keyClick(data, Qt::Key_Backspace);
  QTest::keyClicks(data, QStringLiteral("0"));
  EXPECT_EQ(std::string(linearSettings.addOn), "");

  // The greyed edit kept the text, and the type that takes it uses it again.
  EXPECT_EQ(Page<QLineEdit>(ui::kLinearAddOn)->text(), "12345");
  ChooseCodeType(kEanAddOn5);
  EXPECT_EQ(std::string(linearSettings.addOn), "12345");
}

}  // namespace
}  // namespace qm::test
