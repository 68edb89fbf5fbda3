// SPDX-License-Identifier: Apache-2.0
// Runs the command-line tool from a test. QM_RENDER_PATH is defined for
// every folder's tests.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <fstream>
#include <sstream>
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

// The tool run in `folder`, `input` on its standard input (closed after).
inline RunResult RunRenderIn(const QStringList& args, const QString& folder,
                             const std::string& input = {}) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(QM_RENDER_PATH), args);
  process.waitForStarted();
  if (!input.empty()) process.write(input.data(), static_cast<qint64>(input.size()));
  process.closeWriteChannel();
  process.waitForFinished(120000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardError().toStdString()};
}

inline void WriteFile(const QString& path, const std::string& text) {
  std::ofstream(path.toStdString(), std::ios::binary) << text;
}

inline std::string ReadBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace qm::test
