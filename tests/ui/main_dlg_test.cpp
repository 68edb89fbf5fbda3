// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/settings.h"
#include "quellmark/version.h"
#include "tests/ui/ui_fixture.h"
#include "ui/about_dlg.h"
#include "ui/app_icon.h"
#include "ui/facts_text.h"

namespace qm::test {
namespace {

using MainDlgTest = MainDialogTest;

TEST_F(MainDlgTest, StartsWithEan8FactsResolution300AndThePreviewAtFiveFive) {
  EXPECT_EQ(dialog->windowTitle(), "Quellmark");
  EXPECT_EQ(Main<QLabel>(ui::kMainFacts)->text(), ui::FactsText(kEan8));
  // The fixed wording is checked too, since the line above compares the label only with the
  // function that supplies its text.
  EXPECT_TRUE(Main<QLabel>(ui::kMainFacts)->text().startsWith("Code EAN 8: Contains eight digits"));
  EXPECT_EQ(Main<QLineEdit>(ui::kMainResolution)->text(), "300");
  EXPECT_EQ(dialog->OutputResolution(), 300);
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(5, 5));
  // The preview is drawn at the resolution of the screen, not at the 300 of the edit, which is
  // meant for the output.
  EXPECT_EQ(renderDpi, dialog->Preview().ScreenDpi());
  ui::CPageTabCtrl& tabs = dialog->TabControl();
  EXPECT_EQ(tabs.currentIndex(), 0);
  EXPECT_EQ(tabs.tabText(0), "Linear codes");
  EXPECT_EQ(tabs.tabText(1), "PDF417");
  EXPECT_EQ(tabs.tabText(2), "Datamatrix");
  EXPECT_TRUE(tabs.Page(0)->isVisible() && tabs.Page(0)->isEnabled());
  EXPECT_FALSE(tabs.Page(1)->isVisible());
  EXPECT_FALSE(tabs.Page(2)->isVisible());
  for (int size : {16, 32}) {
    EXPECT_TRUE(dialog->windowIcon().availableSizes().contains(QSize(size, size))) << size;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainDlgTest, ResolutionStoresTheLeadingIntegerAndNothingElse) {
  struct Case {
    const char* typed;
    const char* prefix;  // typed afterwards at the start of the edit
    int32_t stored;
    size_t messages;
  };
  // The cases run in this order on one dialog: the last two expect the -5 that the third one
  // stored. "72abc" shows that the number ends at the first character that is not a digit.
  const Case cases[] = {
      {"72abc", "", 72, 0}, {"0", "", 0, 0},
      {"5", "-", -5, 0},    {"", "", -5, 0},  // emptied: kept, no message
      {"x", "", -5, 1},                       // letters: kept, one message
  };
  auto* edit = Main<QLineEdit>(ui::kMainResolution);
  for (const Case& c : cases) {
    messages.clear();
    Retype(edit, QString::fromUtf8(c.typed));
    // "-" is typed in front of the "5", giving "-5"; an empty prefix types nothing.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QString::fromUtf8(c.prefix));
    EXPECT_EQ(dialog->OutputResolution(), c.stored) << c.prefix << c.typed;
    // An assert, as messages[0] is read next.
    ASSERT_EQ(messages.size(), c.messages) << c.typed;
    if (c.messages) {
      EXPECT_EQ(messages[0].text, "Please enter an integer.");
      EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
      EXPECT_EQ(messages[0].caption, "Quellmark");
    }
  }
  // The preview keeps the screen's resolution.
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(5, 5));
}

TEST_F(MainDlgTest, CloseNeedsAnIntegerWhileEscapeEndsAtOnce) {
  auto* edit = Main<QLineEdit>(ui::kMainResolution);
  Retype(edit, QString());
  // Enter in the edit must not end the dialog while there is no number in it.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  Click(Main(ui::kMainClose));
  // One message for Enter and the click on "Close" together, although emptying the edit alone
  // brings none.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Please enter an integer.");
  EXPECT_TRUE(dialog->isVisible());
  // The focus moves from "Close" to the edit that has to be corrected.
  EXPECT_EQ(QApplication::focusWidget(), edit);

  // The edit is still empty, so Escape cannot have gone through the check that stopped "Close".
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(MainDlgTest, TheCloseBoxEndsWithoutReadingTheControls) {
  Retype(Main<QLineEdit>(ui::kMainResolution), QString());
  // The same call that the window's close box leads to. An empty edit would stop "Close", but here
  // it brings neither a message nor a refusal.
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainDlgTest, CloseStoresTheResolutionAndEnds) {
  auto* edit = Main<QLineEdit>(ui::kMainResolution);
  // Written without a notification, so only Close's exchange reads it.
  edit->setText(QStringLiteral("150"));
  Click(Main(ui::kMainClose));
  EXPECT_FALSE(dialog->isVisible());
  // Accepted tells an end through "Close" from Escape and the close box, which give Rejected.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->OutputResolution(), 150);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainDlgTest, TabChangesSetCodeTypeFactsAndRedrawThePreview) {
  ChooseCodeType(kEan13);
  auto* data = Page<QPlainTextEdit>(ui::kLinearData);
  data->setFocus();
  data->selectAll();
  // Twelve digits, since the thirteenth of an EAN 13 is its check digit.
  QTest::keyClicks(data, QStringLiteral("590123412345"));
  Retype(Page<QLineEdit>(ui::kLinearModuleWidth), QStringLiteral("0.33"));
  const QImage ean13 = PreviewPixels();
  // The picture is the reference for the return to this page; if it were blank, comparing two
  // blank pictures would prove nothing.
  ASSERT_NE(FirstDark(ean13), QPoint(-1, -1));
  PaintCounter paints;
  // Installed only after the settings are made. The counter is destroyed before the dialog, and Qt
  // then removes it as a filter by itself.
  dialog->Preview().installEventFilter(&paints);

  struct Step {
    int tab;
    int16_t codeType;
    bool drawn;  // the PDF417 and Data Matrix pages have no data yet
  };
  // All pages write the same codeType, so returning to the linear page must bring back the type
  // selected there, EAN 13, and not the EAN 8 of the start.
  const Step steps[] = {{1, kPdf417, false}, {2, kDataMatrix, false}, {0, kEan13, true}};
  for (const Step& s : steps) {
    const int before = paints.count;
    ClickTab(s.tab);
    EXPECT_EQ(dialog->TabControl().currentIndex(), s.tab);
    EXPECT_EQ(linearSettings.codeType, s.codeType);
    EXPECT_EQ(Main<QLabel>(ui::kMainFacts)->text(), ui::FactsText(s.codeType));
    // More than before rather than exactly one more, as the number of paint events for a change is
    // up to Qt.
    EXPECT_GT(paints.count, before) << "tab " << s.tab;
    const QImage shown = PreviewPixels();
    if (s.drawn) {
      EXPECT_EQ(shown, ean13) << "tab " << s.tab;
    } else {
      EXPECT_EQ(FirstDark(shown), QPoint(-1, -1)) << "tab " << s.tab;
    }
    for (int i = 0; i < 3; ++i) {
      ui::CPageDlg* page = dialog->TabControl().Page(i);
      // Exactly one page is visible after each step.
      EXPECT_EQ(page->isVisible(), i == s.tab) << i;
      if (i == s.tab) {
        EXPECT_TRUE(page->isEnabled());
      }
    }
  }
  // The page left first is disabled as well as hidden.
  EXPECT_FALSE(dialog->TabControl().Page(1)->isEnabled());
  // Back on the linear page its selection and values are as they were.
  EXPECT_EQ(Page<QComboBox>(ui::kLinearCodeType)->currentText(), "Code EAN 13");
  EXPECT_EQ(linearSettings.moduleWidth, 33);

  // Ctrl+Tab in a page goes to the next page like a click on its tab.
  QTest::keyClick(Page(ui::kLinearModuleWidth), Qt::Key_Tab, Qt::ControlModifier);
  // The key was sent to an edit inside the page, not to the tab bar.
  EXPECT_EQ(dialog->TabControl().currentIndex(), 1);
  EXPECT_EQ(linearSettings.codeType, kPdf417);
  ClickTab(0);

  // Clicking the tab already shown changes nothing.
  const int before = paints.count;
  ClickTab(0);
  EXPECT_EQ(linearSettings.codeType, kEan13);
  // The count was taken after the return to this tab, so not a single repaint may follow.
  EXPECT_EQ(paints.count, before);
}

TEST_F(MainDlgTest, SettingsChangesRepaintThePreviewAtTrueSize) {
  PaintCounter paints;
  dialog->Preview().installEventFilter(&paints);
  // Finds the rightmost dark pixel. The symbol starts at x = 5, so its width is right - 5 + 1,
  // that is right - 4.
  auto symbolWidth = [this] {
    QImage image = PreviewPixels();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) right = std::max(right, x);
      }
    }
    return right - 4;
  };
  const int narrow = symbolWidth();
  int before = paints.count;
  Retype(Page<QLineEdit>(ui::kLinearModuleWidth), QStringLiteral("0.25"));
  // Lets the pending paint event arrive before the count is compared.
  QApplication::processEvents();
  EXPECT_GT(paints.count, before);
  // Half the module width, half the symbol, give or take the pixel edges.
  EXPECT_NEAR(symbolWidth() * 2, narrow, 4);

  // Data the symbology refuses leaves the area white.
  before = paints.count;
  // EAN 8 takes digits only, so one letter makes the whole data unusable and the old symbol must
  // not stay on show.
  QTest::keyClicks(Page<QPlainTextEdit>(ui::kLinearData), QStringLiteral("x"));
  QApplication::processEvents();
  EXPECT_GT(paints.count, before);
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(-1, -1));
}

TEST_F(MainDlgTest, PagesShareOneRectangleSizedToTheLargest) {
  ui::CPageTabCtrl& tabs = dialog->TabControl();
  QSize largest;
  for (int i = 0; i < 3; ++i) largest = largest.expandedTo(tabs.Page(i)->size());
  // The PDF417 page's template is one dialog unit taller than the others.
  EXPECT_EQ(tabs.PageSize(), largest);
  QRect shared;
  // Starts with a page that is not shown, so that each click is a real change.
  for (int i : {1, 2, 0}) {
    ClickTab(i);
    QWidget* page = tabs.Page(i);
    // Converted to the dialog's coordinates, so that the rectangles of different pages can be
    // compared.
    const QRect r(page->mapTo(dialog.get(), QPoint(0, 0)), page->size());
    EXPECT_EQ(r.size(), tabs.PageSize()) << i;
    // The first page visited sets the rectangle; the other two must match it.
    if (shared.isNull()) shared = r;
    EXPECT_EQ(r, shared) << i;
  }
  // The pages lie inside the tab control, below its tabs.
  const QRect control = tabs.geometry();
  EXPECT_TRUE(control.contains(shared)) << "tab control too small for its pages";
  // With the control's top at 10 and tabs 20 high, the tabs take up rows 10 to 29, so a page may
  // start at 30 at the earliest.
  EXPECT_GT(shared.top(), control.top() + tabs.tabBar()->height() - 1);
}

TEST_F(MainDlgTest, AboutBoxOpensFromTheCornerMenuAgainAndAgain) {
  QToolButton& button = dialog->AboutButton();
  ASSERT_NE(button.menu(), nullptr);
  // value(0) gives null for an empty menu, which the assert below catches.
  QAction* about = button.menu()->actions().value(0);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->text(), "&About Tarnwick...");
  const int16_t type = linearSettings.codeType;
  // The second round shows that closing the box leaves the menu entry usable.
  for (int round = 0; round < 2; ++round) {
    QStringList seen;
    // The box is modal, so trigger() below returns only after it is closed. The timer is set
    // beforehand and fires inside the box's own event loop.
    QTimer::singleShot(0, [&seen] {
      auto* box = dynamic_cast<ui::CAboutDlg*>(QApplication::activeModalWidget());
      if (!box) return;
      seen << box->windowTitle();
      for (QLabel* label : box->findChildren<QLabel*>()) {
        seen << label->text();
        // Every line fits inside the box, the version line included.
        if (label->geometry().right() >= box->width()) seen << "too wide: " + label->text();
      }
      // Closes the box; without this click trigger() would not return.
      QTest::mouseClick(box->Controls().Get(ui::kIdOk), Qt::LeftButton);
    });
    about->trigger();
    // The title and at least two labels. If the box did not appear, the list is empty and the test
    // stops before reading seen[0].
    ASSERT_GE(seen.size(), 3) << "round " << round;
    EXPECT_EQ(seen[0], "About Quellmark");
    EXPECT_TRUE(seen.contains("Quellmark V2.3 Win32 Port"));
    EXPECT_TRUE(seen.contains("Version " QUELLMARK_VERSION ": barcodes at true size, for labels."))
        << seen.join('|').toStdString();
    EXPECT_TRUE(seen.filter("too wide").isEmpty()) << seen.join('|').toStdString();
  }
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(linearSettings.codeType, type);
}

// A dialog of its own instead of the fixture's, because the test has to destroy it halfway and
// look at the record afterwards.
TEST(MainDialogLifetime, ClosesCleanlyOnEveryPage) {
  for (int tab : {0, 1, 2}) {
    auto dialog = std::make_unique<ui::CMainDlg>();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->TabControl().setCurrentIndex(tab);
    QApplication::processEvents();
    const int16_t shown = linearSettings.codeType;
    dialog.reset();  // the pages go while the tab control still exists
    // As its pages go, a tab control can make another one current, and that change would write the
    // other page's code type into the record.
    EXPECT_EQ(linearSettings.codeType, shown) << "no page is switched to while closing";
  }
}

}  // namespace
}  // namespace qm::test
