// SPDX-License-Identifier: Apache-2.0
// The faces one run resolved are used by the next without fontconfig, and
// only while nothing they depend on has changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace qm {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FaceCache : public ::testing::Test {
 protected:
  // One EAN-13 with its digits, the cache in our own folder; its bytes.
  std::string Label(const std::string& name) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CACHE_HOME", dir_.path());
    env.remove("QUELLMARK_FACE_CACHE");
    QProcess process;
    process.setProcessEnvironment(env);
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    process.start(QStringLiteral(QM_RENDER_PATH), {"--type", "ean13", "--data", "590123412345",
                                                   "-o", QString::fromStdString(path)});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return ReadAll(path);
  }
  std::string CachePath() const { return dir_.filePath("quellmark/faces").toStdString(); }

  QTemporaryDir dir_;
};

TEST_F(FaceCache, AnswersUntilADependencyChanges) {
  const std::string other = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  struct stat st {};
  if (stat(other.c_str(), &st) != 0) GTEST_SKIP() << "no " << other;

  const std::string first = Label("first.png");
  ASSERT_FALSE(first.empty());
  const std::string kept = ReadAll(CachePath());
  const std::regex face("face\tArial\t([^\t]+)\t[^\n]*");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(kept, m, face)) << kept;
  ASSERT_NE(m[1].str(), other) << "the test needs Arial to resolve to another face";
  EXPECT_EQ(Label("again.png"), first);

  // The kept answer is what the next run draws with: no fontconfig asked.
  const std::string planted =
      std::regex_replace(kept, face, "face\tArial\t" + other + "\t0\tDejaVu Sans\t1");
  std::ofstream(CachePath(), std::ios::trunc) << planted;
  const std::string fromCache = Label("planted.png");
  EXPECT_NE(fromCache, first);

  // One dependency that is not as it was, and fontconfig answers again.
  const std::string changed = dir_.filePath("changed.conf").toStdString();
  std::ofstream(changed) << "new";
  std::ofstream(CachePath(), std::ios::app) << "dep\t1:2:3.4:5\t" << changed << "\n";
  EXPECT_EQ(Label("stale.png"), first);
  EXPECT_EQ(ReadAll(CachePath()).find(other), std::string::npos);
}

TEST_F(FaceCache, ADifferentEnvironmentIsAnotherCache) {
  const std::string first = Label("first.png");
  // A cache from another environment (here: a header this program never
  // writes) is not read, and is written anew.
  std::ofstream(CachePath(), std::ios::trunc) << "quellmark-faces 1\nenv\tsomewhere else\n"
                                              << "face\tArial\t/nonexistent.ttf\t0\tNone\t1\n";
  EXPECT_EQ(Label("second.png"), first);
  EXPECT_EQ(ReadAll(CachePath()).find("/nonexistent.ttf"), std::string::npos);
}

}  // namespace
}  // namespace qm
