// SPDX-License-Identifier: Apache-2.0
// The main dialog's "Copy to Clipboard" and "Print..." buttons.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <string>

#include "core/settings.h"
#include "core/text_codec.h"
#include "output/print_symbol.h"
#include "output/symbol_bitmap.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"
#include "tests/ui/ui_fixture.h"
#include "ui/datamatrix_dlg.h"
#include "ui/print_button.h"
#include "ui/save_tiff.h"

namespace qm::test {
namespace {

// Clicks the main dialog's copy and print buttons and checks what reaches the clipboard, a PDF
// file or the list of shown messages. Hooks stand in for the printer check, the print dialog, the
// question and the file dialog, so a test can answer for the person and count how often each was
// asked. Symbol data lives in process-wide records that outlast the dialog, so the fixture empties
// them before the base class sets up and again after it tears down.
class OutputButtonsTest : public MainDialogTest {
 protected:
  void SetUp() override {
    ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    MainDialogTest::SetUp();
  }
  void TearDown() override {
    // The hooks hold references to locals of the test body, which are gone by now, so they must be
    // cleared before anything can call them again.
    SetPrintDialogHook({});
    ui::SetPrinterCheckHook({});
    ui::SetQuestionHook({});
    ui::SetFileDialogHook({});
    // The dialog is destroyed with this page shown.
    MainDialogTest::TearDown();
    ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
  }

  void TypeDataMatrix(const QString& text) {
    ClickTab(2);
    auto* data =
        dialog->TabControl().DataMatrixPage().Controls().As<QPlainTextEdit>(ui::kDataMatrixData);
    // Real key events go through the page's own edit handling, which is what fills
    // dataMatrixSettings.
    data->setFocus();
    QTest::keyClicks(data, text);
  }

  static QClipboard& Board() { return *QGuiApplication::clipboard(); }
};

TEST_F(OutputButtonsTest, CopyPutsTheExportBitmapAtTheTypedResolution) {
  // Text left on the clipboard lets the hasText check below prove that the copy replaced the old
  // content and did not just add an image to it.
  Board().setText(QStringLiteral("earlier text"));
  TypeDataMatrix(QStringLiteral("123456"));
  Click(Main(ui::kMainCopy));
  QImage copied = Board().image();
  EXPECT_EQ(copied.size(), QSize(94, 94));
  // QImage's comparison also fails on differing pixel formats, so both sides are brought to the
  // same one first.
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
            test::RenderBitmap(300).image.convertToFormat(QImage::Format_RGB32));
  EXPECT_FALSE(Board().mimeData()->hasText());

  Retype(Main<QLineEdit>(ui::kMainResolution), QStringLiteral("96"));
  Click(Main(ui::kMainCopy));
  // The printed size stays the same while the pixels follow the resolution: 94 * 96 / 300 is
  // 30.08, hence 30.
  EXPECT_EQ(Board().image().size(), QSize(30, 30));
  EXPECT_TRUE(messages.empty());
}

TEST_F(OutputButtonsTest, CopyWithNothingToDrawTellsWhyAndKeepsTheClipboard) {
  ClickTab(1);  // nothing typed on the PDF417 page
  Board().setText(QStringLiteral("keep me"));
  Click(Main(ui::kMainCopy));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(messages[0].text.contains("PDF417")) << messages[0].text.toStdString();
  EXPECT_EQ(Board().text(), QStringLiteral("keep me"));

  TypeDataMatrix(QStringLiteral("123456"));
  Retype(Main<QLineEdit>(ui::kMainResolution), QStringLiteral("0"));
  Click(Main(ui::kMainCopy));
  // Typing 0 and clicking Copy add one message between them. The symbol itself could be drawn now,
  // so the resolution alone is the cause.
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(Board().text(), QStringLiteral("keep me"));
}

TEST_F(OutputButtonsTest, PrintOffersOnlyWhatMeansSomethingAndPrintsOnePage) {
  // Makes the print dialog come up whether or not the machine has a printer.
  ui::SetPrinterCheckHook([] { return true; });
  const QString pdf = QString::fromStdString(TempPath("print-button.pdf"));
  int dialogs = 0;
  bool confirm = true;
  // The hook captures by reference, so changing confirm between clicks changes its answer without
  // setting it again. It redirects the printer to a PDF file even when it then cancels, so a
  // missing file means that nothing was printed.
  SetPrintDialogHook([&](QPrintDialog& d) {
    ++dialogs;
    EXPECT_FALSE(d.testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(d.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(d.testOption(QAbstractPrintDialog::PrintToFile));
    EXPECT_FALSE(d.testOption(QAbstractPrintDialog::PrintCurrentPage));
    d.printer()->setOutputFormat(QPrinter::PdfFormat);
    d.printer()->setOutputFileName(pdf);
    return confirm;
  });

  // Nothing to draw: the person is told and no page comes out.
  ClickTab(1);
  Click(Main(ui::kMainPrint));
  // With a printer present the dialog comes first and the message about the empty symbol after it.
  // Without a printer the order differs, as the next test shows.
  EXPECT_EQ(dialogs, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(QFile::exists(pdf));

  TypeDataMatrix(QStringLiteral("123456"));
  confirm = false;  // cancelled
  Click(Main(ui::kMainPrint));
  EXPECT_EQ(dialogs, 2);
  EXPECT_FALSE(QFile::exists(pdf));

  confirm = true;
  Click(Main(ui::kMainPrint));
  EXPECT_EQ(dialogs, 3);
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_GT(QFile(pdf).size(), 0);
  // Still the one message from the empty PDF417 page; neither cancelling nor printing adds
  // another.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(OutputButtonsTest, WithoutAPrinterItSaysSoFirstAndOffersAPdfFile) {
  ui::SetPrinterCheckHook([] { return false; });
  int printDialogs = 0;
  SetPrintDialogHook([&](QPrintDialog&) {
    ++printDialogs;
    return false;
  });
  std::vector<QString> questions;
  bool yes = false;
  ui::SetQuestionHook([&](const ui::ShownMessage& m) {
    questions.push_back(m.text);
    return yes;
  });
  const QString pdf = QString::fromStdString(TempPath("no-printer.pdf"));
  // A file left by an earlier run would spoil the checks that no PDF was made.
  QFile::remove(pdf);
  QStringList filters;
  int fileDialogs = 0;
  // Returns the path as if the person had chosen it, and keeps the filters because the dialog
  // cannot be asked once it has closed.
  ui::SetFileDialogHook([&](QFileDialog& d) {
    ++fileDialogs;
    filters = d.nameFilters();
    return pdf;
  });
  TypeDataMatrix(QStringLiteral("123456"));

  // No: nothing else happens.
  Click(Main(ui::kMainPrint));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].contains("No printer is installed")) << questions[0].toStdString();
  EXPECT_EQ(fileDialogs, 0);
  EXPECT_FALSE(QFile::exists(pdf));

  // Yes: a PDF file of one page, the print dialog never shown.
  yes = true;
  Click(Main(ui::kMainPrint));
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(fileDialogs, 1);
  EXPECT_EQ(filters, QStringList{"PDF documents (*.pdf)"});
  EXPECT_EQ(printDialogs, 0);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("%PDF"));
  EXPECT_TRUE(messages.empty());

  // With nothing to draw the person hears why before any question.
  file.close();
  // The file is closed first because Windows refuses to delete an open one. With it gone, the last
  // check can see only a file made by the next click.
  QFile::remove(pdf);
  ClickTab(1);
  Click(Main(ui::kMainPrint));
  // The answer is still yes, so a question would have raised both counts. Unchanged, they show
  // that the empty symbol was noticed before anything was asked.
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(fileDialogs, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains("PDF417")) << messages[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace qm::test
