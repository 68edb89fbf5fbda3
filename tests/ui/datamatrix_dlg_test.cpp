// SPDX-License-Identifier: Apache-2.0
// The Data Matrix page driven with keys and clicks.
#include "ui/datamatrix_dlg.h"

#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "core/settings.h"
#include "core/text_codec.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"
#include "tests/ui/ui_fixture.h"

namespace qm::test {
namespace {

// Drives the Data Matrix page with simulated keys and clicks, then checks dataMatrixSettings, the
// state of the controls and the pixels of the preview. The fixture opens the page before each test
// and empties the symbol text before and after it, because the settings are global and outlive the
// dialog. Typed text reaches the settings first and the preview from there, where DarkBounds cuts
// out the symbol for DecodeZxing. An empty messages list shows that no input was refused.
class DataMatrixPageTest : public MainDialogTest {
 protected:
  void SetUp() override {
    // A fresh program has no Data Matrix data; earlier tests may have left
    // some.
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    MainDialogTest::SetUp();
    ClickTab(2);
  }
  void TearDown() override {
    // The dialog is destroyed with this page shown.
    MainDialogTest::TearDown();
    // Comes after the base class has torn down the dialog, so that the next test finds no text.
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
  }

  // Finds a control of this page by its id. A fatal ASSERT cannot be used in a function that
  // returns a value, so a missing control is reported with EXPECT and the null pointer is still
  // returned.
  template <typename T = QWidget>
  T* Dm(int id) {
    T* w = dialog->TabControl().DataMatrixPage().Controls().As<T>(id);
    EXPECT_NE(w, nullptr) << "Data Matrix page control " << id;
    return w;
  }

  void TypeData(const QString& text) {
    auto* data = Dm<QPlainTextEdit>(ui::kDataMatrixData);
    data->setFocus();
    QTest::keyClicks(data, text);
  }

  // Built from the stored length, not up to a terminator, so extra or missing bytes show up in a
  // comparison.
  std::string StoredData() const {
    return std::string(reinterpret_cast<const char*>(dataMatrixSettings.data.data()),
                       static_cast<size_t>(dataMatrixSettings.dataLength));
  }
};

TEST_F(DataMatrixPageTest, StartsWithDefaultsAndAWhitePreview) {
  EXPECT_EQ(linearSettings.codeType, kDataMatrix);
  EXPECT_TRUE(Main<QLabel>(ui::kMainFacts)->text().startsWith("Datamatrix:"));
  EXPECT_FALSE(Dm<QCheckBox>(ui::kDataMatrixShowText)->isChecked());
  EXPECT_EQ(Dm<QLineEdit>(ui::kDataMatrixModuleSize)->text(), "0.5");
  EXPECT_EQ(Dm<QPlainTextEdit>(ui::kDataMatrixData)->toPlainText(), "");
  EXPECT_EQ(Dm<QComboBox>(ui::kDataMatrixFontSize)->currentText(), "10");
  EXPECT_FALSE(Dm(ui::kDataMatrixFont)->isEnabled());
  EXPECT_FALSE(Dm(ui::kDataMatrixFontSize)->isEnabled());
  for (int id : {ui::kDataMatrixData, ui::kDataMatrixShowText, ui::kDataMatrixModuleSize}) {
    EXPECT_TRUE(Dm(id)->isEnabled()) << id;
  }
  EXPECT_EQ(dataMatrixSettings.dataLength, 0);
  // FirstDark gives (-1, -1) when there is no dark pixel, so this means a blank preview.
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(-1, -1));
  EXPECT_TRUE(messages.empty());
}

TEST_F(DataMatrixPageTest, EveryTypedCharacterDrawsAtOnceAndDecodes) {
  const QString typed = QStringLiteral("Quellmark 123456");
  // Modules of two whole screen pixels: the preview follows the screen's
  // physical resolution, at which 0.5 mm may fall on 1.97 pixels, and
  // modules of 1 and 2 pixels mixed are more than the readers take.
  const int hundredths =
      (2 * 2540 + dialog->Preview().ScreenDpi() - 1) / dialog->Preview().ScreenDpi();
  // The size is rounded up to whole hundredths: at 96 dpi, 5175 / 96 gives 53, and 0.53 mm is just
  // over 2 pixels. The extra 5 makes the text "0.535", so that cutting off after the hundredths
  // gives 53 even if the binary value lies slightly low.
  Retype(Dm<QLineEdit>(ui::kDataMatrixModuleSize),
         QString::asprintf("%d.%02d5", hundredths / 100, hundredths % 100));
  ASSERT_EQ(dataMatrixSettings.moduleSize, hundredths);
  auto* data = Dm<QPlainTextEdit>(ui::kDataMatrixData);
  data->setFocus();
  for (int n = 1; n <= typed.size(); ++n) {
    QTest::keyClick(data, typed[n - 1].toLatin1());
    const std::string expected = typed.left(n).toStdString();
    // Each prefix must be stored before the next key is sent; the first mismatch ends the test.
    ASSERT_EQ(StoredData(), expected);
    // The reader finds a small symbol in the wide white area only when it
    // is cut out, with the reader's own quiet zone around it.
    const QImage preview = PreviewPixels();
    auto decoded = DecodeZxing(preview.copy(DarkBounds(preview)), ZXing::BarcodeFormat::DataMatrix);
    ASSERT_TRUE(decoded.has_value()) << expected;
    EXPECT_EQ(decoded->text, expected);
  }
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(ui::PreviewArea::kOrigin, ui::PreviewArea::kOrigin));
  EXPECT_TRUE(messages.empty());
}

TEST_F(DataMatrixPageTest, ModuleSizeIsStoredInHundredthsAndRedrawsSmaller) {
  TypeData(QStringLiteral("123456"));
  const QRect large = DarkBounds(PreviewPixels());
  auto* size = Dm<QLineEdit>(ui::kDataMatrixModuleSize);

  Retype(size, QStringLiteral("0.3"));
  EXPECT_EQ(dataMatrixSettings.moduleSize, 30);
  const QRect small = DarkBounds(PreviewPixels());
  // The symbol is drawn from a fixed corner, so a smaller module moves only the right and bottom
  // edges.
  EXPECT_EQ(small.topLeft(), large.topLeft());
  EXPECT_LT(small.width(), large.width());
  EXPECT_LT(small.height(), large.height());

  // An emptied field is no error: the last valid size and its picture stay, so a user can clear
  // the field and type anew.
  Retype(size, QString());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(dataMatrixSettings.moduleSize, 30);
  EXPECT_EQ(DarkBounds(PreviewPixels()), small);

  // A letter in the empty field is refused with one message; the stored size stays and the focus
  // remains in the field.
  QTest::keyClicks(size, QStringLiteral("x"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Please enter a number.");
  EXPECT_EQ(dataMatrixSettings.moduleSize, 30);
  EXPECT_EQ(QApplication::focusWidget(), size);

  // 32 bits: far beyond what the linear page's fields hold.
  Retype(size, QStringLiteral("500"));
  // 500 mm is 50000 hundredths, more than the 32767 a signed 16-bit field can hold.
  EXPECT_EQ(dataMatrixSettings.moduleSize, 50000);
  Retype(size, QStringLiteral("0.29"));
  // 0.29 has no exact binary form and lies slightly low, so 100 times it is cut to 28, not rounded
  // to 29.
  EXPECT_EQ(dataMatrixSettings.moduleSize, 28);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(DataMatrixPageTest, DisplayTextEnablesTheFontListsAndAddsTheText) {
  TypeData(QStringLiteral("123456"));
  const QRect plain = DarkBounds(PreviewPixels());

  Click(Dm(ui::kDataMatrixShowText));
  EXPECT_EQ(dataMatrixSettings.showText, 1);
  EXPECT_TRUE(Dm(ui::kDataMatrixFont)->isEnabled());
  EXPECT_TRUE(Dm(ui::kDataMatrixFontSize)->isEnabled());
  const QRect withText = DarkBounds(PreviewPixels());
  // The text goes below the symbol, so only the bottom edge moves.
  EXPECT_EQ(withText.top(), plain.top());
  EXPECT_GT(withText.bottom(), plain.bottom());

  Choose(Dm<QComboBox>(ui::kDataMatrixFontSize), 4);
  EXPECT_EQ(dataMatrixSettings.fontSize, 14);
  EXPECT_GT(DarkBounds(PreviewPixels()).bottom(), withText.bottom());
  auto* fonts = Dm<QComboBox>(ui::kDataMatrixFont);
  ASSERT_GT(fonts->count(), 0);
  Choose(fonts, 0);
  // At most kFontFaceUnits - 1 characters of a face name are stored, so a longer name from the
  // list is cut before the comparison.
  EXPECT_EQ(QString::fromStdU16String(FontFaceName(dataMatrixSettings.fontFace)),
            fonts->itemText(0).left(kFontFaceUnits - 1));

  Click(Dm(ui::kDataMatrixShowText));
  EXPECT_EQ(dataMatrixSettings.showText, 0);
  EXPECT_FALSE(Dm(ui::kDataMatrixFont)->isEnabled());
  EXPECT_FALSE(Dm(ui::kDataMatrixFontSize)->isEnabled());
  // Hiding the text must bring back exactly the first picture, although the font and its size were
  // changed meanwhile.
  EXPECT_EQ(DarkBounds(PreviewPixels()), plain);
  EXPECT_TRUE(messages.empty());
}

TEST_F(DataMatrixPageTest, EnterAndEscapeDoNothing) {
  TypeData(QStringLiteral("AB"));
  // The text field is among these controls, so a Return or Enter taken as a line break would show
  // in StoredData below.
  for (int id : {ui::kDataMatrixData, ui::kDataMatrixModuleSize, ui::kDataMatrixShowText,
                 ui::kDataMatrixFontSize}) {
    QWidget* w = Dm(id);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Enter);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible()) << id;
    EXPECT_TRUE(dialog->TabControl().DataMatrixPage().isVisible()) << id;
  }
  EXPECT_EQ(StoredData(), "AB");
  // 50 hundredths is the start value, shown as 0.5 in the field.
  EXPECT_EQ(dataMatrixSettings.moduleSize, 50);
  EXPECT_EQ(dataMatrixSettings.showText, 0);
  EXPECT_TRUE(messages.empty());
}

// "GS1" draws the typed identifiers in brackets as a GS1 symbol, and draws
// nothing for data that breaks a GS1 rule; unchecked, the same text is
// plain data again.
TEST_F(DataMatrixPageTest, Gs1CheckBoxMakesAGs1Symbol) {
  EXPECT_FALSE(Dm<QCheckBox>(ui::kDataMatrixGs1)->isChecked());
  TypeData(QStringLiteral("(01)09501101530003(10)AB1"));
  Click(Dm(ui::kDataMatrixGs1));
  EXPECT_EQ(dataMatrixSettings.gs1, 1);
  QImage preview = PreviewPixels();
  auto decoded = DecodeZxing(preview.copy(DarkBounds(preview)), ZXing::BarcodeFormat::DataMatrix);
  ASSERT_TRUE(decoded.has_value());
  // The identifier "]d2" marks a GS1 Data Matrix. The brackets are only a way of typing and are
  // not encoded: (01) with its 14 digits and (10) with AB1 run together.
  EXPECT_EQ(decoded->symbologyIdentifier, "]d2");
  EXPECT_EQ(decoded->bytes, "010950110153000310AB1");

  // A wrong check digit draws nothing.
  auto* data = Dm<QPlainTextEdit>(ui::kDataMatrixData);
  // With the old text selected, the first key replaces it and the rest follow.
  data->selectAll();
  data->setFocus();
  QTest::keyClicks(data, QStringLiteral("(01)09501101530004"));
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(-1, -1));
  // The line under the preview says why.
  EXPECT_TRUE(dialog->StatusLine().text().contains("(01): check digit should be 3"))
      << dialog->StatusLine().text().toStdString();

  Click(Dm(ui::kDataMatrixGs1));
  EXPECT_EQ(dataMatrixSettings.gs1, 0);
  preview = PreviewPixels();
  decoded = DecodeZxing(preview.copy(DarkBounds(preview)), ZXing::BarcodeFormat::DataMatrix);
  ASSERT_TRUE(decoded.has_value());
  // As plain data the same text is drawn again despite its check digit, and the brackets are now
  // part of the content.
  EXPECT_EQ(decoded->symbologyIdentifier, "]d1");
  EXPECT_EQ(decoded->bytes, "(01)09501101530004");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace qm::test
