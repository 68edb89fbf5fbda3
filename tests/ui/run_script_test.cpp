// SPDX-License-Identifier: Apache-2.0
// The start script's package check: with everything installed, a start
// touches no package tool.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace qm::test {
namespace {

// Writes an executable stand-in for a package tool that notes its call.
void WriteRecorder(const QString& folder, const QString& tool, const QString& log) {
  QFile script(folder + "/" + tool);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(
      QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\nexit 1\n").arg(tool, log).toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(InstallDepsTest, WithEverythingInstalledNoPackageToolRuns) {
  QTemporaryDir fakeTools;
  ASSERT_TRUE(fakeTools.isValid());
  const QString log = fakeTools.filePath("calls.log");
  for (const char* tool : {"apt-get", "apt", "sudo"}) {
    WriteRecorder(fakeTools.path(), QString::fromLatin1(tool), log);
  }
  QProcess script;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", fakeTools.path() + ":" + env.value("PATH"));
  script.setProcessEnvironment(env);
  // The test suite itself was built after this very check ran, so every
  // package it names is installed here.
  script.start(QStringLiteral(QM_SOURCE_DIR "/tools/install-deps"), {});
  ASSERT_TRUE(script.waitForFinished(60000));
  EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardOutput().toStdString()
                                  << script.readAllStandardError().toStdString();
  EXPECT_FALSE(QFile::exists(log)) << "called: " << [&] {
    QFile f(log);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }();
}

}  // namespace
}  // namespace qm::test
