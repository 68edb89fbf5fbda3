// SPDX-License-Identifier: Apache-2.0
// The output choices on the corner menu: quiet zones, whole dots, bar
// width reduction and bearer bars, as a person toggles them.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "output/symbol_bitmap.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"
#include "tests/ui/ui_fixture.h"

namespace qm::test {
namespace {

class OutputChoicesTest : public MainDialogTest {
 protected:
  QAction* Action(const char* text) {
    for (QAction* a : dialog->AboutButton().menu()->actions()) {
      if (a->text() == QString::fromUtf8(text)) return a;
    }
    return nullptr;
  }

  // The first column of the preview with ink in it.
  int FirstInkColumn() {
    const QImage image = PreviewPixels();
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        if (IsDark(image, x, y)) return x;
      }
    }
    return -1;
  }
};

TEST_F(OutputChoicesTest, TogglesStoreTheChoiceAndMoveThePreview) {
  QAction* quiet = Action(ui::kQuietZonesCommand);
  QAction* dots = Action(ui::kWholeDotsCommand);
  QAction* bearer = Action(ui::kBearerBarsCommand);
  ASSERT_NE(quiet, nullptr);
  ASSERT_NE(dots, nullptr);
  ASSERT_NE(bearer, nullptr);
  EXPECT_FALSE(quiet->isChecked());
  EXPECT_EQ(outputSettings.quietZones, 0);

  // The start EAN-8 sits at the preview's origin; with quiet zones it moves
  // in by its left quiet zone, and the copied bitmap widens by both.
  const int before = FirstInkColumn();
  const int plainWidth = test::RenderBitmap(300).image.width();
  quiet->trigger();
  EXPECT_EQ(outputSettings.quietZones, 1);
  EXPECT_GT(FirstInkColumn(), before);
  EXPECT_GT(test::RenderBitmap(300).image.width(), plainWidth);
  quiet->trigger();
  EXPECT_EQ(outputSettings.quietZones, 0);
  EXPECT_EQ(FirstInkColumn(), before);
  EXPECT_EQ(test::RenderBitmap(300).image.width(), plainWidth);

  // Whole dots tell the X dimension they make at the output resolution.
  dots->trigger();
  EXPECT_EQ(outputSettings.snapToDots, 1);
  const QString status = dialog->findChild<QLabel*>(QStringLiteral("statusLine"))->text();
  EXPECT_TRUE(status.contains(QStringLiteral("0.508 mm = 6 dots at 300 dpi")))
      << status.toStdString();

  // Bearer bars are offered for 2 of 5 Interleaved alone.
  emit dialog->AboutButton().menu()->aboutToShow();
  EXPECT_FALSE(bearer->isEnabled());
  ChooseCodeType(kInterleaved25);
  emit dialog->AboutButton().menu()->aboutToShow();
  EXPECT_TRUE(bearer->isEnabled());
  bearer->trigger();
  EXPECT_EQ(linearSettings.bearerBars, 1);
}

}  // namespace
}  // namespace qm::test
