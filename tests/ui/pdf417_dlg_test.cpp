// SPDX-License-Identifier: Apache-2.0
// The PDF417 page driven with keys and clicks.
#include "ui/pdf417_dlg.h"

#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "core/settings.h"
#include "core/text_codec.h"
#include "tests/support/decoders.h"
#include "tests/ui/ui_fixture.h"

namespace qm::test {
namespace {

// Types and clicks on the PDF417 page and follows each entry through to pdf417Settings, the
// preview's pixels and the messages shown. The record is process-wide, so the fixture empties its
// data before the base class sets up and after it tears down; the tab is clicked last in SetUp
// because it needs the dialog. Tests read the record straight after the key events, since the page
// stores each change as it is typed.
class Pdf417PageTest : public MainDialogTest {
 protected:
  void SetUp() override {
    // A fresh program has no PDF417 data; earlier tests may have left some.
    ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
    MainDialogTest::SetUp();
    ClickTab(1);
  }
  void TearDown() override {
    // The dialog is destroyed with this page shown.
    MainDialogTest::TearDown();
    ReleaseSymbolText(pdf417Settings.data, pdf417Settings.dataLength);
  }

  // The default type serves checks such as isEnabled that any widget can answer. EXPECT is used
  // because ASSERT macros cannot stand in a function that returns a value, so a missing control is
  // reported and null is still returned.
  template <typename T = QWidget>
  T* Pdf(int id) {
    T* w = dialog->TabControl().Pdf417Page().Controls().As<T>(id);
    EXPECT_NE(w, nullptr) << "PDF417 page control " << id;
    return w;
  }

  // Adds at the cursor and does not clear the edit first, so a second call would extend the data.
  void TypeData(const QString& text) {
    auto* data = Pdf<QPlainTextEdit>(ui::kPdf417Data);
    data->setFocus();
    QTest::keyClicks(data, text);
  }
};

TEST_F(Pdf417PageTest, StartsWithDefaultsAndAWhitePreviewUntilTheFirstCharacter) {
  // Showing the page is enough to switch the code type, which is kept in the linear record even
  // for PDF417.
  EXPECT_EQ(linearSettings.codeType, kPdf417);
  EXPECT_TRUE(Main<QLabel>(ui::kMainFacts)->text().startsWith("PDF417:"));
  EXPECT_FALSE(Pdf<QCheckBox>(ui::kPdf417ShowText)->isChecked());
  EXPECT_EQ(Pdf<QLineEdit>(ui::kPdf417ModuleWidth)->text(), "0.5");
  EXPECT_EQ(Pdf<QLineEdit>(ui::kPdf417RowRatio)->text(), "3");
  EXPECT_EQ(Pdf<QLineEdit>(ui::kPdf417Rows)->text(), "-1");
  EXPECT_EQ(Pdf<QLineEdit>(ui::kPdf417EccLevel)->text(), "-1");
  EXPECT_EQ(Pdf<QPlainTextEdit>(ui::kPdf417Data)->toPlainText(), "");
  EXPECT_EQ(Pdf<QComboBox>(ui::kPdf417FontSize)->currentText(), "10");
  EXPECT_FALSE(Pdf(ui::kPdf417Font)->isEnabled());
  EXPECT_FALSE(Pdf(ui::kPdf417FontSize)->isEnabled());
  for (int id : {ui::kPdf417Data, ui::kPdf417ShowText, ui::kPdf417ModuleWidth, ui::kPdf417RowRatio,
                 ui::kPdf417Rows, ui::kPdf417EccLevel}) {
    EXPECT_TRUE(Pdf(id)->isEnabled()) << id;
  }
  EXPECT_EQ(pdf417Settings.dataLength, 0);
  // FirstDark gives (-1, -1) when it finds no dark pixel, so this means an all-white preview.
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(-1, -1));

  TypeData(QStringLiteral("Q"));
  EXPECT_EQ(pdf417Settings.dataLength, 1);
  ASSERT_FALSE(pdf417Settings.data.empty());
  EXPECT_EQ(pdf417Settings.data[0], 'Q');
  // A PDF417 start pattern opens with a bar, so the first dark pixel is the symbol's top left
  // corner and lies right at the preview's origin.
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(ui::PreviewArea::kOrigin, ui::PreviewArea::kOrigin));
  EXPECT_TRUE(messages.empty());
}

TEST_F(Pdf417PageTest, TypedDataDrawsAtOnceAndDecodesToIt) {
  const QString typed = QStringLiteral("Quellmark 417, 10 x 20 mm");
  TypeData(typed);
  // The record keeps bytes and a separate length, so the string is built from both and does not
  // count on a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pdf417Settings.data.data()),
                        static_cast<size_t>(pdf417Settings.dataLength)),
            typed.toStdString());
  // Reading the preview back with ZXing checks the drawn symbol itself, not just the stored bytes.
  auto decoded = DecodeZxing(PreviewPixels(), ZXing::BarcodeFormat::PDF417);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->text, typed.toStdString());
  EXPECT_TRUE(messages.empty());
}

TEST_F(Pdf417PageTest, IntegerEditsStoreWhatIsTypedWithOneMessagePerMistake) {
  TypeData(QStringLiteral("data"));
  auto* ecc = Pdf<QLineEdit>(ui::kPdf417EccLevel);
  auto* rows = Pdf<QLineEdit>(ui::kPdf417Rows);
  auto* ratio = Pdf<QLineEdit>(ui::kPdf417RowRatio);

  // Outside the hinted ranges, stored as typed and without a message.
  Retype(ecc, QStringLiteral("12"));
  EXPECT_EQ(pdf417Settings.eccLevel, 12);
  Retype(rows, QStringLiteral("95"));
  EXPECT_EQ(pdf417Settings.rows, 95);
  Retype(ratio, QStringLiteral("0"));
  EXPECT_EQ(pdf417Settings.rowRatio, 0);
  // A lone "-" is no integer yet, so the sign goes in front of the digit.
  Retype(rows, QStringLiteral("1"));
  QTest::keyClick(rows, Qt::Key_Home);
  QTest::keyClicks(rows, QStringLiteral("-"));
  EXPECT_EQ(pdf417Settings.rows, -1);
  EXPECT_TRUE(messages.empty());

  // An emptied edit is not a mistake: it gives no message and leaves the last stored value, -1, in
  // place.
  Retype(rows, QString());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(pdf417Settings.rows, -1);

  // Letters: one message; Rows and the ECC level after it keep their values.
  ecc->setText(QStringLiteral("4"));  // written without a notification
  QTest::keyClicks(rows, QStringLiteral("x"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Please enter an integer.");
  EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(pdf417Settings.rows, -1);
  // The edit already says 4, but the record still has 12: the page stops reading at the bad Rows
  // entry and never gets to the ECC level.
  EXPECT_EQ(pdf417Settings.eccLevel, 12);
  EXPECT_EQ(QApplication::focusWidget(), rows);
  // The bad text is left selected with the focus on it, so the next key replaces it and no
  // deleting is needed.
  EXPECT_EQ(rows->selectedText(), "x");
  QTest::keyClicks(rows, QStringLiteral("7"));  // replaces the selection
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(pdf417Settings.rows, 7);
  // Now that Rows is an integer, the same read goes on to the ECC level and picks up the 4 that
  // was set silently before.
  EXPECT_EQ(pdf417Settings.eccLevel, 4);
}

TEST_F(Pdf417PageTest, ModuleWidthIsHundredthsInAThirtyTwoBitField) {
  // The typed millimetres are multiplied by 100 and cut, not rounded: 0.29 * 100 is 28.999... in
  // floating point and is stored as 28. Text after the number is ignored, so 1.5mm gives 150. 400
  // gives 40000, above the 32767 that a signed 16-bit field can hold.
  struct Case {
    const char* typed;
    int32_t stored;
  };
  // 400 mm would not fit the linear page's 16-bit field; here it does.
  const Case cases[] = {{"0.33", 33}, {"0.29", 28}, {"1.5mm", 150}, {"400", 40000}, {"0", 0}};
  auto* width = Pdf<QLineEdit>(ui::kPdf417ModuleWidth);
  for (const Case& c : cases) {
    Retype(width, QString::fromUtf8(c.typed));
    EXPECT_EQ(pdf417Settings.moduleWidth, c.stored) << c.typed;
  }
  EXPECT_TRUE(messages.empty());
  Retype(width, QStringLiteral("x"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Please enter a number.");
  // The 0 was stored by the last case in the table; text without a number leaves it alone.
  EXPECT_EQ(pdf417Settings.moduleWidth, 0);
}

TEST_F(Pdf417PageTest, DisplayTextEnablesTheFontListsAndDrawsTheText) {
  TypeData(QStringLiteral("PDF417 text"));
  // Gives the lowest preview row with a dark pixel, or -1 if there is none. Each later hit
  // overwrites the earlier one, and the preview is fetched anew on every call, so calls before and
  // after a click can be compared.
  auto bottom = [this] {
    const QImage image = PreviewPixels();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) last = y;
      }
    }
    return last;
  };
  const int plain = bottom();

  Click(Pdf(ui::kPdf417ShowText));
  EXPECT_EQ(pdf417Settings.showText, 1);
  EXPECT_TRUE(Pdf(ui::kPdf417Font)->isEnabled());
  EXPECT_TRUE(Pdf(ui::kPdf417FontSize)->isEnabled());
  // The text is drawn below the symbol, so the lowest dark row moves down.
  EXPECT_GT(bottom(), plain);

  Choose(Pdf<QComboBox>(ui::kPdf417FontSize), 0);
  EXPECT_EQ(pdf417Settings.fontSize, 6);
  auto* fonts = Pdf<QComboBox>(ui::kPdf417Font);
  ASSERT_GT(fonts->count(), 0);
  Choose(fonts, fonts->count() - 1);
  // The record keeps at most kFontFaceUnits - 1 UTF-16 units of a name, so a longer list entry is
  // compared by its beginning only.
  EXPECT_EQ(QString::fromStdU16String(FontFaceName(pdf417Settings.fontFace)),
            fonts->itemText(fonts->count() - 1).left(kFontFaceUnits - 1));

  Click(Pdf(ui::kPdf417ShowText));
  EXPECT_EQ(pdf417Settings.showText, 0);
  EXPECT_FALSE(Pdf(ui::kPdf417Font)->isEnabled());
  EXPECT_FALSE(Pdf(ui::kPdf417FontSize)->isEnabled());
  // The font and size chosen meanwhile have no effect once the text is off, so the symbol ends on
  // the same row as at the start.
  EXPECT_EQ(bottom(), plain);
  EXPECT_TRUE(messages.empty());
}

TEST_F(Pdf417PageTest, EnterAndEscapeDoNothing) {
  TypeData(QStringLiteral("AB"));
  for (int id : {ui::kPdf417Data, ui::kPdf417ModuleWidth, ui::kPdf417Rows, ui::kPdf417EccLevel,
                 ui::kPdf417ShowText}) {
    QWidget* w = Pdf(id);
    w->setFocus();
    // In an ordinary QDialog, Enter presses the default button and Escape closes the window; here
    // the dialog and its page must both stay.
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Enter);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible()) << id;
    EXPECT_TRUE(dialog->TabControl().Pdf417Page().isVisible()) << id;
  }
  // A line break let in by Enter would have made the length 4, since it is stored as two bytes.
  // The check box has not been toggled either.
  EXPECT_EQ(pdf417Settings.dataLength, 2);
  EXPECT_EQ(pdf417Settings.showText, 0);
  EXPECT_TRUE(messages.empty());

  // A line break in the data is typed with Ctrl+Enter and stored as CR LF.
  auto* data = Pdf<QPlainTextEdit>(ui::kPdf417Data);
  data->moveCursor(QTextCursor::End);
  QTest::keyClick(data, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(data, QStringLiteral("C"));
  // The edit holds the break as one character but the record holds two bytes, so the data is 2 + 2
  // + 1 = 5 bytes long.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pdf417Settings.data.data()),
                        static_cast<size_t>(pdf417Settings.dataLength)),
            "AB\r\nC");
}

}  // namespace
}  // namespace qm::test
