// SPDX-License-Identifier: Apache-2.0
// The preview at true size: bars as many millimetres on the screen as on
// paper, from the screen's physical resolution (not Qt's font resolution),
// with whole printer dots, under a scaled desktop and after calibration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "core/settings.h"
#include "tests/support/images.h"
#include "tests/ui/ui_fixture.h"
#include "ui/screen_calibration.h"

namespace qm::test {
namespace {

// The offscreen platform takes its screen for 100 device pixels an inch.
constexpr double kOffscreenDevicePixelsPerInch = 100;

// An EAN-13 is 95 modules from its first bar to its last.
constexpr double kEan13Modules = 95;

TEST(TrueSizeDpiTest, IsThePhysicalResolutionTimesTheFactor) {
  EXPECT_EQ(ui::TrueSizeDpi(144, 1.0), 144);
  EXPECT_EQ(ui::TrueSizeDpi(100, 1.105), 111);
  EXPECT_EQ(ui::TrueSizeDpi(50, 2.0), 100);
  EXPECT_EQ(ui::TrueSizeDpi(std::nan(""), 1.0), 1);
  EXPECT_EQ(ui::TrueSizeDpi(0.2, 1.0), 1);
}

class TrueSizeTest : public MainDialogTest {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    ChooseCodeType(kEan13);
    auto* data = Page<QPlainTextEdit>(ui::kLinearData);
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("590123412345"));
    Retype(Page<QLineEdit>(ui::kLinearModuleWidth), QStringLiteral("0.33"));
    ASSERT_EQ(linearSettings.moduleWidth, 33);
  }
  void TearDown() override {
    MainDialogTest::TearDown();
    outputSettings = OutputSettings{};
    ui::StoreSizeFactor(1.0);
  }

  // From the first bar's left edge to the last bar's right edge, along a
  // row through the bars' tops (the digits lie lower), in window pixels.
  // The grabbed image has the device's pixels.
  double BarsWidth() {
    const QImage shown = PreviewPixels();
    const double ratio = shown.devicePixelRatio();
    const int y = static_cast<int>((ui::PreviewArea::kOrigin + 2) * ratio);
    int first = -1;
    int last = -1;
    for (int x = 0; x < shown.width(); ++x) {
      if (qGray(shown.pixel(x, y)) >= 128) continue;
      if (first < 0) first = x;
      last = x;
    }
    return first < 0 ? 0 : (last - first + 1) / ratio;
  }

  static double Pixels(double mm, double dpi) { return mm * dpi / 25.4; }

  QAction* Command(const char* text) {
    for (QAction* a : dialog->AboutButton().menu()->actions()) {
      if (a->text() == QString::fromUtf8(text)) return a;
    }
    ADD_FAILURE() << "no command " << text;
    return nullptr;
  }
};

// Also run in a process of its own under a scaled desktop (below).
TEST_F(TrueSizeTest, BarsMeasureTheirMillimetresOnTheScreen) {
  const QScreen* screen = dialog->Preview().screen();
  ASSERT_NE(screen, nullptr);
  const double physical = screen->physicalDotsPerInchX();
  EXPECT_EQ(dialog->Preview().ScreenDpi(), std::lround(physical));
  EXPECT_NEAR(BarsWidth(), Pixels(kEan13Modules * 0.33, physical), 1.5);
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
    // In device pixels, which the screen's maker counts.
    const double ratio = dialog->Preview().devicePixelRatioF();
    EXPECT_NEAR(dialog->Preview().ScreenDpi() * ratio, kOffscreenDevicePixelsPerInch, ratio);
    EXPECT_NEAR(BarsWidth() * ratio, Pixels(kEan13Modules * 0.33, kOffscreenDevicePixelsPerInch),
                1.5 * ratio);
  }
}

TEST_F(TrueSizeTest, WholePrinterDotsShowTheModulesThePrinterMakes) {
  const double screen = dialog->Preview().ScreenDpi();
  const QRect plain = DarkBounds(PreviewPixels());
  QAction* dots = Command(ui::kWholeDotsCommand);
  ASSERT_NE(dots, nullptr);
  dots->trigger();
  ASSERT_EQ(outputSettings.snapToDots, 1);
  // 0.33 mm at 300 dpi is 3.9 dots: 4 dots, 0.3387 mm.
  EXPECT_NEAR(BarsWidth(), Pixels(kEan13Modules * 4 * 25.4 / 300, screen), 2.0);
  // The digits keep their size: bars and text as high as before, and all
  // of it on the canvas.
  const QImage snapped = PreviewPixels();
  EXPECT_NEAR(DarkBounds(snapped).height(), plain.height(), 2);
  EXPECT_LT(DarkBounds(snapped).bottom(), snapped.height() - ui::PreviewArea::kOrigin + 1);
  // At 200 dpi, 2.6 dots: 3 dots, 0.381 mm; the preview follows the edit.
  Retype(Main<QLineEdit>(ui::kMainResolution), QStringLiteral("200"));
  EXPECT_NEAR(BarsWidth(), Pixels(kEan13Modules * 3 * 25.4 / 200, screen), 2.0);
  dots->trigger();
  EXPECT_NEAR(BarsWidth(), Pixels(kEan13Modules * 0.33, screen), 1.5);
}

TEST_F(TrueSizeTest, CalibrationScalesThePreviewAndIsKeptForTheNextRun) {
  const double physical = ui::PhysicalScreenDpi(dialog->Preview());
  QAction* calibrate = Command(ui::kCalibrateCommand);
  ASSERT_NE(calibrate, nullptr);
  bool seen = false;
  // The person sets 150 % on the ruler's dialog and presses OK.
  QTimer::singleShot(0, [&] {
    auto* box = dynamic_cast<ui::CalibrateDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = true;
    const int before = box->RulerPixels();
    box->PercentBox().setValue(150);
    EXPECT_EQ(box->Slider().value(), 1500);
    EXPECT_NEAR(box->RulerPixels(), before * 1.5, 2);
    box->accept();
  });
  calibrate->trigger();
  ASSERT_TRUE(seen);
  EXPECT_EQ(dialog->Preview().ScreenDpi(), ui::TrueSizeDpi(physical, 1.5));
  EXPECT_NEAR(BarsWidth(), Pixels(kEan13Modules * 0.33, physical * 1.5), 2.0);
  EXPECT_NEAR(QSettings(QStringLiteral("Quellmark"), QStringLiteral("Quellmark"))
                  .value(ui::kSizeFactorKey)
                  .toDouble(),
              1.5, 1e-9);

  // A cancelled calibration changes nothing.
  QTimer::singleShot(0, [&] {
    if (auto* box = dynamic_cast<ui::CalibrateDialog*>(QApplication::activeModalWidget())) {
      box->PercentBox().setValue(80);
      box->reject();
    }
  });
  calibrate->trigger();
  EXPECT_EQ(dialog->Preview().ScreenDpi(), ui::TrueSizeDpi(physical, 1.5));

  // The next run starts calibrated.
  dialog = std::make_unique<ui::CMainDlg>();
  EXPECT_DOUBLE_EQ(dialog->Preview().SizeFactor(), 1.5);
  EXPECT_EQ(dialog->Preview().ScreenDpi(), ui::TrueSizeDpi(physical, 1.5));
}

// The same measure under a desktop scaled by Qt (QT_SCALE_FACTOR) and by
// the platform: the window's pixels grow, the bars' millimetres do not.
TEST(TrueSizeScaledTest, BarsKeepTheirMillimetresUnderAScaledDesktop) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString config = dir.filePath(QStringLiteral("screens.json"));
  {
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":1600,"height":1200,)"
               R"("logicalDpi":144,"logicalBaseDpi":96,"dpr":1}]})");
  }
  struct Run {
    const char* platform;
    const char* scale;
  };
  const QString configured = QStringLiteral("offscreen:configfile=") + config;
  const Run runs[] = {{"offscreen", "2"}, {nullptr, nullptr}};
  for (const Run& run : runs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               run.platform ? QString::fromUtf8(run.platform) : configured);
    if (run.scale) {
      env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromUtf8(run.scale));
    } else {
      env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=TrueSizeTest.BarsMeasureTheirMillimetresOnTheScreen")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
  }
}

}  // namespace
}  // namespace qm::test
