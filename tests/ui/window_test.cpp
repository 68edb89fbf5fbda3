// SPDX-License-Identifier: Apache-2.0
// The main window at any size: the preview takes the room, scrolls a large
// symbol at true size or fits it, and the status line tells its size.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "core/text_codec.h"
#include "output/symbol_bitmap.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"
#include "tests/ui/ui_fixture.h"
#include "ui/about_dlg.h"
#include "ui/pdf417_dlg.h"
#include "ui/print_button.h"
#include "ui/save_tiff.h"
#include "ui/symbol_measure.h"

namespace qm::test {
namespace {

// Drives the main window by resizing, clicks and keys, then compares what it shows with sizes
// measured apart from the widgets. Typed text ends up in global settings records; RenderBitmap and
// MeasureActiveSymbol are given only a resolution, so they describe whatever symbol is current
// when they are called. Expected values therefore have to be taken after the typing they belong
// to. Pending events must be processed between an action and a look at the layout, because the
// frame sizes its canvas then. The PDF417 record outlives the dialog, so its text is released on
// both sides of a test.
class WindowTest : public MainDialogTest {
 protected:
  void SetUp() override {
    // This comes before the base class builds the dialog, so the PDF417 page does not start from
    // text an earlier test left in the record.
    ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
    MainDialogTest::SetUp();
  }
  void TearDown() override {
    // The dialog goes first, so no page is still alive when the record's text is released.
    MainDialogTest::TearDown();
    ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
  }

  QScrollArea* Frame() { return Main<QScrollArea>(ui::kMainPreview); }
  QString Status() { return dialog->StatusLine().text(); }

  // Like Retype, but for a multi-line edit, and with the events processed so that the preview and
  // status line can be read at once. An empty text would type nothing and leave the old text
  // standing, only selected.
  void TypeInto(QPlainTextEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QApplication::processEvents();
  }

  // Thirty numbered pieces make 380 characters: ten of 12 and twenty of 13. The tab is opened
  // first because the keys go to a field of that page.
  void TypeLargePdf417() {
    ClickTab(1);
    QString text;
    for (int i = 0; i < 30; ++i) text += QStringLiteral("Quellmark %1 ").arg(i);
    TypeInto(dialog->TabControl().Pdf417Page().Controls().As<QPlainTextEdit>(ui::kPdf417Data),
             text);
  }
};

TEST_F(WindowTest, TheWindowGrowsAndThePreviewTakesTheRoom) {
  EXPECT_TRUE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
  // It opens large enough for the start symbol, digits included.
  EXPECT_TRUE(dialog->minimumSize().isValid());
  EXPECT_EQ(Frame()->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(Frame()->horizontalScrollBar()->maximum(), 0);
  QWidget* close = Main(ui::kMainClose);
  QWidget* copy = Main(ui::kMainCopy);
  QWidget* facts = Main(ui::kMainFacts);
  const QRect tabs = dialog->TabControl().geometry();
  const QRect closeAt = close->geometry(), copyAt = copy->geometry(), factsAt = facts->geometry();
  const QSize frame = Frame()->size();

  // The two amounts differ, so a control that followed the wrong axis would land in the wrong
  // place.
  const QSize more(240, 180);
  dialog->resize(dialog->size() + more);
  QApplication::processEvents();
  EXPECT_EQ(Frame()->size(), frame + more);
  // Close keeps to the bottom right corner, Copy to the right edge only. The facts move down with
  // the bottom edge and widen by the full 240, while the tabs stay put.
  EXPECT_EQ(close->geometry(), closeAt.translated(more.width(), more.height()));
  EXPECT_EQ(copy->geometry(), copyAt.translated(more.width(), 0));
  EXPECT_EQ(facts->geometry(),
            factsAt.translated(0, more.height()).adjusted(0, 0, more.width(), 0));
  EXPECT_EQ(dialog->TabControl().geometry(), tabs);
  // The status line lies between the preview and the facts, clear of both.
  const QRect status = dialog->StatusLine().geometry();
  EXPECT_GT(status.top(), Frame()->geometry().bottom());
  EXPECT_LT(status.bottom(), facts->geometry().top());
  EXPECT_FALSE(status.intersects(dialog->FitBox().geometry()));

  dialog->showMaximized();
  QApplication::processEvents();
  // The maximized size is the platform's to choose, so only a frame narrower than at the start
  // counts as wrong.
  EXPECT_GE(Frame()->width(), frame.width());
}

TEST_F(WindowTest, ALargeSymbolScrollsAtTrueSizeOrFitsTheAreaAndSaysItsScale) {
  TypeLargePdf417();
  const int screen = dialog->Preview().ScreenDpi();
  const ui::SymbolExtent trueSize = ui::MeasureActiveSymbol(screen);
  ASSERT_TRUE(trueSize.drawn);
  // A symbol that fitted the viewport would leave nothing to scroll or shrink, and the checks
  // below would prove nothing.
  ASSERT_GT(trueSize.width + 10, Frame()->viewport()->width()) << "fixture too small";
  QImage shown = PreviewPixels();
  // The 10 is a margin of 5 pixels on each side, which is why the first dark pixel lies at (5, 5).
  EXPECT_EQ(shown.size(), QSize(trueSize.width + 10, trueSize.height + 10));
  EXPECT_EQ(FirstDark(shown), QPoint(5, 5));
  EXPECT_GT(Frame()->horizontalScrollBar()->maximum(), 0);
  EXPECT_FALSE(Status().contains("shown at")) << Status().toStdString();

  Click(&dialog->FitBox());
  shown = PreviewPixels();
  EXPECT_EQ(Frame()->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(Frame()->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(shown.size(), Frame()->viewport()->size());
  EXPECT_EQ(FirstDark(shown), QPoint(5, 5));
  // Whole-number division drops the fraction, and the status line must round the same way: 60 of
  // 96 dpi gives 62, not 62.5.
  const int scale = dialog->Preview().ShownDpi() * 100 / screen;
  EXPECT_LT(scale, 100);
  EXPECT_TRUE(Status().contains(QStringLiteral("shown at %1 %").arg(scale)))
      << Status().toStdString();
  // Nothing the outputs make changes with the preview's scale.
  EXPECT_EQ(test::RenderBitmap(300).symbolWidth, ui::MeasureActiveSymbol(300).width);

  // Fitting follows the window.
  const int before = dialog->Preview().ShownDpi();
  dialog->resize(dialog->size() + QSize(300, 200));
  QApplication::processEvents();
  EXPECT_GT(dialog->Preview().ShownDpi(), before);

  Click(&dialog->FitBox());
  // In the enlarged window the symbol may be smaller than the viewport in one direction; the
  // canvas then fills the viewport there.
  EXPECT_EQ(
      PreviewPixels().size(),
      QSize(trueSize.width + 10, trueSize.height + 10).expandedTo(Frame()->viewport()->size()));
  EXPECT_EQ(dialog->Preview().ShownDpi(), screen);
}

TEST_F(WindowTest, TheStatusLineTellsTheSizeAtTheOutputResolutionAndAReplacedCheckDigit) {
  ChooseCodeType(kEan13);
  auto* data = Page<QPlainTextEdit>(ui::kLinearData);
  // The check digit of 590123412345 is 7: 17 from the odd places plus 3 times 22 from the even
  // ones is 83, and 7 more reach 90. The typed 8 is thus replaced.
  TypeInto(data, QStringLiteral("5901234123458"));
  for (const char* resolution : {"300", "600"}) {
    Retype(Main<QLineEdit>(ui::kMainResolution), QString::fromLatin1(resolution));
    const test::QtBitmap bitmap = test::RenderBitmap(dialog->OutputResolution());
    ASSERT_FALSE(bitmap.image.isNull());
    // The pixels are the image's, its margin included.
    const QString pixels = QStringLiteral("image %1 \u00d7 %2 pixels at %3 dpi")
                               .arg(bitmap.image.width())
                               .arg(bitmap.image.height())
                               .arg(resolution);
    EXPECT_TRUE(Status().contains(pixels))
        << Status().toStdString() << " / " << pixels.toStdString();
    // The symbol's own width without the margin, unlike the pixels above: 300 pixels at 300 dpi
    // would read 25.4. The text stops at the multiplication sign, so the height is not compared.
    const QString mm =
        QString::asprintf("%.1f \u00d7", bitmap.symbolWidth * 25.4 / dialog->OutputResolution());
    EXPECT_TRUE(Status().contains(mm)) << Status().toStdString();
    EXPECT_TRUE(Status().contains("check digit 8 replaced by 7")) << Status().toStdString();
  }
  TypeInto(data, QStringLiteral("5901234123457"));
  EXPECT_FALSE(Status().contains("check digit")) << Status().toStdString();
  TypeInto(data, QStringLiteral("59012341234x"));
  EXPECT_TRUE(Status().startsWith("There is no EAN-13 symbol to draw")) << Status().toStdString();
  EXPECT_TRUE(Status().contains("EAN-13")) << Status().toStdString();
}

TEST_F(WindowTest, ShortcutsReachTheButtonsFromAnyField) {
  int saves = 0;
  // These hooks answer in place of windows that would otherwise wait for a person. The previous
  // ones are kept to be put back at the end.
  ui::FileDialogHook previousFiles = ui::SetFileDialogHook([&](QFileDialog&) {
    ++saves;
    return QString();
  });
  ui::PrinterCheckHook previousPrinters = ui::SetPrinterCheckHook([] { return false; });
  int questions = 0;
  ui::QuestionHook previousQuestions = ui::SetQuestionHook([&](const ui::ShownMessage&) {
    ++questions;
    return false;
  });
  auto* data = Page<QPlainTextEdit>(ui::kLinearData);
  data->setFocus();
  const QString before = data->toPlainText();

  QTest::keyClick(data, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
  // Text on the clipboard beforehand means that an image found there afterwards can only come from
  // the shortcut.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  QTest::keyClick(data, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), test::RenderBitmap(300).image.size());
  QTest::keyClick(data, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(questions, 1);
  bool aboutShown = false;
  // The timer is set before the key because F1 opens a modal box, and the key click returns only
  // once that box is closed. It fires inside the box's own event loop.
  QTimer::singleShot(0, [&] {
    if (auto* box = dynamic_cast<ui::CAboutDlg*>(QApplication::activeModalWidget())) {
      aboutShown = true;
      box->accept();
    }
  });
  QTest::keyClick(data, Qt::Key_F1);
  EXPECT_TRUE(aboutShown);
  // The shortcuts were sent to the data field itself, so a key it took as typing would show here.
  EXPECT_EQ(data->toPlainText(), before);
  EXPECT_TRUE(dialog->isVisible());
  // The offscreen platform gives no window back its activation.
  dialog->activateWindow();
  QApplication::processEvents();
  QTest::keyClick(data, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  for (const ui::ShownMessage& m : messages) ADD_FAILURE() << m.text.toStdString();

  // The hooks outlast the test and two of them refer to its local counters, so they must not stay
  // installed. The checks above are all EXPECT, so a failed one still gets here.
  ui::SetFileDialogHook(std::move(previousFiles));
  ui::SetPrinterCheckHook(std::move(previousPrinters));
  ui::SetQuestionHook(std::move(previousQuestions));
}

}  // namespace
}  // namespace qm::test
