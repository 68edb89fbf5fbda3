// SPDX-License-Identifier: Apache-2.0
// Numbers typed from their start, key by key: the first keys of a number
// ("-", ".", "1.") are no mistake, and nothing typed is changed under the
// person's hands.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>

#include "core/settings.h"
#include "tests/ui/ui_fixture.h"
#include "ui/data_exchange.h"
#include "ui/pdf417_dlg.h"

namespace qm::test {
namespace {

TEST(TypingTest, TheStartOfANumberIsIncompleteInput) {
  struct Case {
    const char* text;
    bool integer;  // incomplete as an integer
    bool number;   // incomplete as a number
  };
  const Case cases[] = {
      {"", true, true},       {" ", true, true},    {"-", true, true},    {"+", true, true},
      {".", true, true},      {"-.", true, true},   {"1.", false, true},  {"2e", false, true},
      {"2.5E-", false, true}, {"1", false, false},  {".5", false, false}, {"1.5", false, false},
      {"x", false, false},    {"-x", false, false}, {"e", false, false},  {"1.5.", false, false},
      {"2e5", false, false},  {"--", false, false},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(ui::IsIncompleteNumber(text, false), c.integer) << c.text;
    EXPECT_EQ(ui::IsIncompleteNumber(text, true), c.number) << c.text;
  }
}

class TypingDialogTest : public MainDialogTest {};

TEST_F(TypingDialogTest, ADecimalTypedFromItsPointIsKept) {
  auto* width = Page<QLineEdit>(ui::kLinearModuleWidth);
  const int16_t before = linearSettings.moduleWidth;
  width->setFocus();
  width->selectAll();
  QTest::keyClick(width, Qt::Key_Period);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(width->text(), ".");
  EXPECT_EQ(width->selectedText(), "");
  EXPECT_EQ(linearSettings.moduleWidth, before);
  QTest::keyClicks(width, QStringLiteral("33"));
  EXPECT_EQ(width->text(), ".33");
  EXPECT_EQ(linearSettings.moduleWidth, 33);

  // "1." waits for its decimals; the "1" before it stays.
  auto* height = Page<QLineEdit>(ui::kLinearModuleHeight);
  Retype(height, QStringLiteral("1.2"));
  EXPECT_EQ(linearSettings.moduleHeight, 120);
  QTest::keyClick(height, Qt::Key_Backspace);
  EXPECT_EQ(height->text(), "1.");
  EXPECT_EQ(linearSettings.moduleHeight, 120);
  QTest::keyClicks(height, QStringLiteral("5"));
  EXPECT_EQ(linearSettings.moduleHeight, 150);
  EXPECT_TRUE(messages.empty());

  // A real mistake is still told, once.
  QTest::keyClicks(height, QStringLiteral("x"));
  EXPECT_EQ(height->text(), "1.5x");
  EXPECT_EQ(linearSettings.moduleHeight, 150);
  Retype(height, QStringLiteral("x"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Please enter a number.");
}

TEST_F(TypingDialogTest, ANegativeIntegerTypedFromItsSignIsKept) {
  auto* resolution = Main<QLineEdit>(ui::kMainResolution);
  Retype(resolution, QStringLiteral("-"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(dialog->OutputResolution(), 300);
  QTest::keyClicks(resolution, QStringLiteral("5"));
  EXPECT_EQ(resolution->text(), "-5");
  EXPECT_EQ(dialog->OutputResolution(), -5);
  Retype(resolution, QStringLiteral("+600"));
  EXPECT_EQ(dialog->OutputResolution(), 600);

  ClickTab(1);
  auto* rows = dialog->TabControl().Pdf417Page().Controls().As<QLineEdit>(ui::kPdf417Rows);
  ASSERT_NE(rows, nullptr);
  Retype(rows, QStringLiteral("7"));
  EXPECT_EQ(pdf417Settings.rows, 7);
  Retype(rows, QStringLiteral("-"));
  EXPECT_EQ(pdf417Settings.rows, 7);
  QTest::keyClicks(rows, QStringLiteral("1"));
  EXPECT_EQ(rows->text(), "-1");
  EXPECT_EQ(pdf417Settings.rows, -1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TypingDialogTest, NoEditOfAnyPageComplainsOfANumberBeingStarted) {
  ui::CPageTabCtrl& tabs = dialog->TabControl();
  int edits = 0;
  for (int index = 0; index < tabs.count(); ++index) {
    ClickTab(index);
    QList<QLineEdit*> found = tabs.Page(index)->findChildren<QLineEdit*>();
    found.push_back(Main<QLineEdit>(ui::kMainResolution));
    for (QLineEdit* edit : found) {
      // The font lists' fields take no numbers typed into the record.
      if (qobject_cast<QComboBox*>(edit->parentWidget()) || !edit->isEnabled()) continue;
      ++edits;
      const QString before = edit->text();
      for (const char* start : {"-", "+", ".", "-.", "1.", ""}) {
        Retype(edit, QString::fromUtf8(start));
        EXPECT_TRUE(messages.empty()) << "page " << index << ": \"" << start << "\"";
        EXPECT_EQ(edit->text(), QString::fromUtf8(start));
        messages.clear();
      }
      Retype(edit, before);
    }
  }
  // Module width and height (EAN-8 greys out the ratio and the add-on);
  // PDF417's four; the module sizes of Data Matrix and QR Code; the
  // resolution with every page.
  EXPECT_EQ(edits, 12);
}

TEST_F(TypingDialogTest, AMessageWhileTypingLeavesTheKeysToTheEdit) {
  // The real box this time, not the recorder.
  ui::SetMessageHook({});
  bool modal = false;
  // A modal box would wait for its OK here; it is closed and noted.
  QTimer guard;
  guard.setInterval(500);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      modal = true;
      box->close();
    }
  });
  guard.start();
  auto* width = Page<QLineEdit>(ui::kLinearModuleWidth);
  Retype(width, QStringLiteral("x"));
  EXPECT_FALSE(modal);
  QMessageBox* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) shown = box;
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), "Please enter a number.");
  // The keys after it go on into the edit, replacing the mistake.
  EXPECT_EQ(QApplication::focusWidget(), width);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
  EXPECT_EQ(width->text(), "2");
  EXPECT_EQ(linearSettings.moduleWidth, 200);
  shown->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace qm::test
