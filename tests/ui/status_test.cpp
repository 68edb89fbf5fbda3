// SPDX-License-Identifier: Apache-2.0
// The status line against what the outputs really make: the image's pixels
// with its margin and quiet zones, and the QR Code version and level or the
// Data Matrix size the encoders chose.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "core/text_codec.h"
#include "output/symbol_bitmap.h"
#include "tests/support/qt_bitmap.h"
#include "tests/ui/ui_fixture.h"
#include "ui/datamatrix_dlg.h"
#include "ui/qrcode_dlg.h"

namespace qm::test {
namespace {

class StatusTest : public MainDialogTest {
 protected:
  void SetUp() override {
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    MainDialogTest::SetUp();
  }
  void TearDown() override {
    MainDialogTest::TearDown();
    outputSettings = OutputSettings{};
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
  }

  QString Status() { return dialog->StatusLine().text(); }

  QAction* Action(const char* text) {
    for (QAction* a : dialog->AboutButton().menu()->actions()) {
      if (a->text() == QString::fromUtf8(text)) return a;
    }
    ADD_FAILURE() << "no command " << text;
    return nullptr;
  }

  // The status must name the image the bitmap outputs write.
  void ExpectImageOf(int32_t dpi) {
    const test::QtBitmap bitmap = test::RenderBitmap(dpi);
    ASSERT_FALSE(bitmap.image.isNull());
    const QString pixels = QStringLiteral("image %1 \u00d7 %2 pixels at %3 dpi")
                               .arg(bitmap.image.width())
                               .arg(bitmap.image.height())
                               .arg(dpi);
    EXPECT_TRUE(Status().contains(pixels))
        << Status().toStdString() << " / " << pixels.toStdString();
  }

  void TypeInto(QPlainTextEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QApplication::processEvents();
  }
};

TEST_F(StatusTest, ThePixelsAreThoseOfTheImageWritten) {
  // The start EAN-8, then with its quiet zones, at two resolutions.
  ExpectImageOf(300);
  QAction* quiet = Action(ui::kQuietZonesCommand);
  ASSERT_NE(quiet, nullptr);
  quiet->trigger();
  ExpectImageOf(300);
  Retype(Main<QLineEdit>(ui::kMainResolution), QStringLiteral("600"));
  ExpectImageOf(600);

  ClickTab(2);
  TypeInto(dialog->TabControl().DataMatrixPage().Controls().As<QPlainTextEdit>(ui::kDataMatrixData),
           QStringLiteral("123456"));
  ExpectImageOf(600);
}

TEST_F(StatusTest, QrCodeTellsTheVersionAndTheLevelUsed) {
  ClickTab(3);
  auto& page = dialog->TabControl().QrCodePage();
  TypeInto(page.Controls().As<QPlainTextEdit>(ui::kQrData), QStringLiteral("HELLO WORLD"));
  // The page starts at M; 11 letters fill version 1 at M (20 at most).
  EXPECT_TRUE(Status().contains("version 1-M")) << Status().toStdString();
  EXPECT_FALSE(Status().contains("raised")) << Status().toStdString();
  Choose(page.Controls().As<QComboBox>(ui::kQrLevel), 3);
  // H holds 10 of them in version 1.
  EXPECT_TRUE(Status().contains("version 2-H")) << Status().toStdString();

  // Raised from L in version 1: Q holds 16, H only 10.
  Choose(page.Controls().As<QComboBox>(ui::kQrLevel), 0);
  EXPECT_TRUE(Status().contains("version 1-L")) << Status().toStdString();
  Click(page.Controls().As<QWidget>(ui::kQrRaiseLevel));
  EXPECT_TRUE(Status().contains("version 1-Q (level raised from L)")) << Status().toStdString();
}

TEST_F(StatusTest, DataMatrixTellsItsSize) {
  ClickTab(2);
  auto* data =
      dialog->TabControl().DataMatrixPage().Controls().As<QPlainTextEdit>(ui::kDataMatrixData);
  // Six digits are three codewords: the 10 x 10 symbol holds three.
  TypeInto(data, QStringLiteral("123456"));
  EXPECT_TRUE(Status().contains("10 \u00d7 10 modules")) << Status().toStdString();
  TypeInto(data, QStringLiteral("1234567"));
  EXPECT_TRUE(Status().contains("12 \u00d7 12 modules")) << Status().toStdString();
  ClickTab(0);
  EXPECT_FALSE(Status().contains("modules")) << Status().toStdString();
}

}  // namespace
}  // namespace qm::test
