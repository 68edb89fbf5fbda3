// SPDX-License-Identifier: Apache-2.0
// The QR Code page driven with keys and clicks.
#include "ui/qrcode_dlg.h"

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

// Works the QR Code page through key presses, clicks and list choices, then checks both ends of
// the path: the values stored in the global qrCodeSettings and the symbol in the preview's pixels.
// TypeData, Click and Choose change the page, StoredData returns the bytes kept, and ReadPreview
// cuts the symbol out of the preview and decodes it. The settings outlive a dialog, so SetUp
// empties the text before the base SetUp runs, and TearDown empties it again after the base
// TearDown.
class QrCodePageTest : public MainDialogTest {
 protected:
  void SetUp() override {
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
    MainDialogTest::SetUp();
    ClickTab(3);
  }
  void TearDown() override {
    MainDialogTest::TearDown();
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
  }

  // A missing control is reported, but null is still returned, so a caller that uses the pointer
  // needs the id to exist. The QWidget default is enough for clicks and isEnabled.
  template <typename T = QWidget>
  T* Qr(int id) {
    T* w = dialog->TabControl().QrCodePage().Controls().As<T>(id);
    EXPECT_NE(w, nullptr) << "QR Code page control " << id;
    return w;
  }

  // Types at the cursor and does not clear the field, so a second call in one test adds to the
  // first text.
  void TypeData(const QString& text) {
    auto* data = Qr<QPlainTextEdit>(ui::kQrData);
    data->setFocus();
    QTest::keyClicks(data, text);
  }

  std::string StoredData() const {
    return std::string(reinterpret_cast<const char*>(qrCodeSettings.data.data()),
                       static_cast<size_t>(qrCodeSettings.dataLength));
  }

  // The preview's symbol cut out, as zxing-cpp reads it.
  std::optional<Decoded> ReadPreview() {
    const QImage preview = PreviewPixels();
    return DecodeZxing(preview.copy(DarkBounds(preview)), ZXing::BarcodeFormat::QRCode);
  }
};

TEST_F(QrCodePageTest, StartsWithDefaultsAndAWhitePreview) {
  EXPECT_EQ(linearSettings.codeType, kQrCode);
  EXPECT_EQ(dialog->TabControl().tabText(3), "QR Code");
  EXPECT_TRUE(Main<QLabel>(ui::kMainFacts)->text().startsWith("QR Code:"));
  EXPECT_EQ(Qr<QLineEdit>(ui::kQrModuleSize)->text(), "0.5");
  auto* levels = Qr<QComboBox>(ui::kQrLevel);
  ASSERT_EQ(levels->count(), 4);
  EXPECT_EQ(levels->currentIndex(), 1);
  EXPECT_TRUE(levels->currentText().startsWith("M"));
  auto* versions = Qr<QComboBox>(ui::kQrVersion);
  // Automatic sits at index 0 and versions 1 to 40 follow, so a list index is also the version
  // number.
  ASSERT_EQ(versions->count(), 41);
  EXPECT_EQ(versions->currentText(), "Automatic");
  EXPECT_EQ(versions->itemText(40), "40");
  for (int box : {ui::kQrShowText, ui::kQrRaiseLevel, ui::kQrEci, ui::kQrGs1}) {
    EXPECT_FALSE(Qr<QCheckBox>(box)->isChecked()) << box;
  }
  EXPECT_FALSE(Qr(ui::kQrFont)->isEnabled());
  EXPECT_FALSE(Qr(ui::kQrFontSize)->isEnabled());
  EXPECT_EQ(qrCodeSettings.dataLength, 0);
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(-1, -1));
  EXPECT_TRUE(messages.empty());
}

TEST_F(QrCodePageTest, TypedDataDrawsAtOnceAndDecodes) {
  TypeData(QStringLiteral("Quellmark 123"));
  EXPECT_EQ(StoredData(), "Quellmark 123");
  const auto read = ReadPreview();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, "Quellmark 123");
  // A finder pattern fills the symbol's top left corner, so the first dark pixel is the drawing
  // origin itself.
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(ui::PreviewArea::kOrigin, ui::PreviewArea::kOrigin));
  EXPECT_TRUE(messages.empty());
}

TEST_F(QrCodePageTest, LevelVersionAndRaiseReachTheSymbol) {
  TypeData(QStringLiteral("HELLO WORLD"));
  const QRect v1 = DarkBounds(PreviewPixels());

  Choose(Qr<QComboBox>(ui::kQrLevel), 3);
  EXPECT_EQ(qrCodeSettings.eccLevel, kQrLevelH);
  // 11 characters pass 1-H: version 2 (25 modules) instead of 21.
  const QRect v2 = DarkBounds(PreviewPixels());
  EXPECT_NEAR(static_cast<double>(v2.width()) / v1.width(), 25.0 / 21.0, 0.05);
  ASSERT_TRUE(ReadPreview());

  Choose(Qr<QComboBox>(ui::kQrVersion), 5);
  EXPECT_EQ(qrCodeSettings.version, 5);
  const QRect v5 = DarkBounds(PreviewPixels());
  // Version n has 17 + 4n modules a side: 17 + 20 = 37, against 21 for version 1.
  EXPECT_NEAR(static_cast<double>(v5.width()) / v1.width(), 37.0 / 21.0, 0.05);
  const auto read = ReadPreview();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, "HELLO WORLD");

  Choose(Qr<QComboBox>(ui::kQrVersion), 0);
  EXPECT_EQ(qrCodeSettings.version, 0);
  Choose(Qr<QComboBox>(ui::kQrLevel), 0);
  Click(Qr(ui::kQrRaiseLevel));
  EXPECT_EQ(qrCodeSettings.raiseLevel, 1);
  // Raising the level uses only room that version 1 still has, so the symbol must not grow.
  EXPECT_EQ(DarkBounds(PreviewPixels()).size(), v1.size());

  // Version 1 cannot hold 30 characters at level L: the preview turns white.
  Choose(Qr<QComboBox>(ui::kQrVersion), 1);
  // Added to the 11 characters already there, these 19 make 30; version 1-L ends at 25.
  TypeData(QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(-1, -1));
  EXPECT_TRUE(messages.empty());
}

TEST_F(QrCodePageTest, EciStoresUtf8) {
  // The euro sign has no key of its own: the text is pasted.
  Qr<QPlainTextEdit>(ui::kQrData)->setPlainText(QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"));
  EXPECT_EQ(StoredData(), "\xE9\x80");  // Windows-1252
  Click(Qr(ui::kQrEci));
  EXPECT_EQ(qrCodeSettings.eci, 1);
  // The click alone encodes the text anew: two Windows-1252 bytes become five in UTF-8.
  EXPECT_EQ(StoredData(), "\xC3\xA9\xE2\x82\xAC");
  const auto read = ReadPreview();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, "\xC3\xA9\xE2\x82\xAC");
}

// "GS1" reads the typed identifiers in brackets: FNC1 in first position and
// separators, or nothing drawn for data that breaks a GS1 rule.
TEST_F(QrCodePageTest, Gs1CheckBoxMakesAGs1Symbol) {
  TypeData(QStringLiteral("(01)09501101530003(10)AB1(17)250630"));
  Click(Qr(ui::kQrGs1));
  EXPECT_EQ(qrCodeSettings.gs1, 1);
  auto read = ReadPreview();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->symbologyIdentifier, "]Q3");
  // Identifier 10 has a variable length, so a separator (0x1D) ends AB1; 01 has a fixed length and
  // needs none. The literal is split because the digits after \x1D would otherwise be read as part
  // of the escape.
  EXPECT_EQ(read->bytes,
            "010950110153000310AB1\x1D"
            "17250630");

  // The date 251301 asks for month 13, which breaks the rule for identifier 17.
  Qr<QPlainTextEdit>(ui::kQrData)->setPlainText(QStringLiteral("(01)09501101530003(17)251301"));
  EXPECT_EQ(FirstDark(PreviewPixels()), QPoint(-1, -1));
  // Without GS1 the same text is plain data, so the brackets are encoded and the bad date does not
  // matter.
  Click(Qr(ui::kQrGs1));
  EXPECT_EQ(qrCodeSettings.gs1, 0);
  read = ReadPreview();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->symbologyIdentifier, "]Q1");
  EXPECT_EQ(read->bytes, "(01)09501101530003(17)251301");
  EXPECT_TRUE(messages.empty());
}

TEST_F(QrCodePageTest, DisplayTextEnablesTheFontListsAndAddsTheText) {
  TypeData(QStringLiteral("12345"));
  const QRect plain = DarkBounds(PreviewPixels());
  Click(Qr(ui::kQrShowText));
  EXPECT_EQ(qrCodeSettings.showText, 1);
  EXPECT_TRUE(Qr(ui::kQrFont)->isEnabled());
  EXPECT_TRUE(Qr(ui::kQrFontSize)->isEnabled());
  const QRect withText = DarkBounds(PreviewPixels());
  EXPECT_EQ(withText.top(), plain.top());
  EXPECT_GT(withText.bottom(), plain.bottom());
  Choose(Qr<QComboBox>(ui::kQrFontSize), 4);
  EXPECT_EQ(qrCodeSettings.fontSize, 14);
  Click(Qr(ui::kQrShowText));
  EXPECT_FALSE(Qr(ui::kQrFont)->isEnabled());
  // Equal to the first bounds although the font size has changed, since hidden text takes no part
  // in the drawing.
  EXPECT_EQ(DarkBounds(PreviewPixels()), plain);
}

TEST_F(QrCodePageTest, ModuleSizeIsStoredInHundredths) {
  TypeData(QStringLiteral("123456"));
  const QRect large = DarkBounds(PreviewPixels());
  Retype(Qr<QLineEdit>(ui::kQrModuleSize), QStringLiteral("0.3"));
  EXPECT_EQ(qrCodeSettings.moduleSize, 30);
  // The data is unchanged, so only the smaller module narrows the symbol, to about 30/50.
  EXPECT_LT(DarkBounds(PreviewPixels()).width(), large.width());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace qm::test
