// SPDX-License-Identifier: Apache-2.0
// Runs the command-line tool from a test. QM_RENDER_PATH is defined for
// every folder's tests.
#pragma once

#include <QProcess>
#include <QStringList>
#include <string>

namespace qm::test {

struct RunResult {
  int exitCode;  // -1 when the process did not end normally
  std::string err;
};

inline RunResult RunRender(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(QM_RENDER_PATH), args);
  process.waitForFinished(60000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardError().toStdString()};
}

}  // namespace qm::test
