// SPDX-License-Identifier: Apache-2.0
// Test entry point: a GUI application (offscreen) so that fonts, images and
// the clipboard work, then GoogleTest.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "core/settings.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  qm::SetDefaultSettings();
  return RUN_ALL_TESTS();
}
