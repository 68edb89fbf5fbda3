// SPDX-License-Identifier: Apache-2.0
// Entry point of the widget tests: a QApplication (offscreen), then
// GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "core/settings.h"
#include "ui/main_app.h"

namespace {

// The offscreen platform says at every popup that it cannot raise windows
// or grab the keyboard; that says nothing about the program.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QStringLiteral("This plugin does not support"))) return;
  std::fputs(qFormatLogMessage(type, context, text).toLocal8Bit().constData(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietPlatformNotes);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // Settings the program keeps between runs (the preview's calibration)
  // go to a folder of the run's own: neither the person's nor an earlier
  // run's settings reach the tests.
  QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  QApplication::setApplicationName(QString::fromUtf8(qm::ui::kAppName));
  qm::SetDefaultSettings();
  return RUN_ALL_TESTS();
}
