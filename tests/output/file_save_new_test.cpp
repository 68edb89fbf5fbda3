// SPDX-License-Identifier: Apache-2.0
// The batch's quick save of a file it expects to be new, in a folder it
// keeps open: what is there already is dealt with as any save deals with
// it, and nothing but the file is left in the folder.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "output/file_save.h"
#include "tests/support/images.h"

namespace qm {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(dir);
  return names;
}

class SaveNewFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::TempPath(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    fd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override { close(fd_); }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
  int fd_ = -1;
};

constexpr SaveOptions kBatch{.durable = false, .followLinks = false};
// The command line's batch, which holds SIGINT and SIGTERM off: new files
// are made under their names at once.

TEST_F(SaveNewFile, MakesTheFileAndNothingElse) {
  const std::pair<const char*, SaveOptions> ways[] = {{"quick.png", kBatch},
                                                      {"durable.png", SaveOptions{}}};
  for (const auto& [name, options] : ways) {
    ASSERT_EQ(SaveNewFileContents(fd_, Path(name), name, options), "") << name;
    EXPECT_EQ(ReadAll(Path(name)), name);
  }
  // Without the folder's descriptor it is the ordinary save.
  ASSERT_EQ(SaveNewFileContents(-1, Path("plain.png"), "plain", kBatch), "");
  EXPECT_EQ(ReadAll(Path("plain.png")), "plain");
  EXPECT_EQ(Entries(folder_), (std::set<std::string>{"durable.png", "quick.png", "plain.png"}));
}

TEST_F(SaveNewFile, ReplacesAnOldFileKeepingItsMode) {
  const std::string path = Path("old.png");
  for (const SaveOptions& options : {kBatch}) {
    std::ofstream(path, std::ios::trunc) << "old contents, longer than the new";
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(SaveNewFileContents(fd_, path, "new", options), "");
    EXPECT_EQ(ReadAll(path), "new");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"old.png"});
  }
}

TEST_F(SaveNewFile, ALinkThereIsReplacedOrFollowedAsAsked) {
  const std::string aim = Path("aim.txt");
  std::ofstream(aim) << "keep me";
  struct stat st {};
  // A batch replaces the link, and the file it named is left alone.
  for (const SaveOptions& options : {kBatch}) {
    unlink(Path("link.png").c_str());
    ASSERT_EQ(symlink("aim.txt", Path("link.png").c_str()), 0);
    ASSERT_EQ(SaveNewFileContents(fd_, Path("link.png"), "label", options), "");
    ASSERT_EQ(lstat(Path("link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadAll(Path("link.png")), "label");
    EXPECT_EQ(ReadAll(aim), "keep me");
  }
  // A save that follows links writes the file a link names, even one that
  // names no file yet.
  ASSERT_EQ(symlink("made.txt", Path("dangling.png").c_str()), 0);
  ASSERT_EQ(SaveNewFileContents(fd_, Path("dangling.png"), "through", SaveOptions{}), "");
  ASSERT_EQ(lstat(Path("dangling.png").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadAll(Path("made.txt")), "through");
  EXPECT_EQ(Entries(folder_),
            (std::set<std::string>{"aim.txt", "link.png", "dangling.png", "made.txt"}));
}

TEST_F(SaveNewFile, RefusesWhatIsNoRegularFile) {
  ASSERT_EQ(mkdir(Path("folder.png").c_str(), 0755), 0);
  for (const SaveOptions& options : {kBatch}) {
    const std::string error = SaveNewFileContents(fd_, Path("folder.png"), "label", options);
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
  }
  EXPECT_EQ(Entries(Path("folder.png")), std::set<std::string>{});
  EXPECT_EQ(Entries(folder_), std::set<std::string>{"folder.png"});
}

// A write that fails (here: past the file size the process may write)
// leaves nothing under the name, however the file was made.
TEST_F(SaveNewFile, AFailedWriteLeavesNothing) {
  for (const SaveOptions& options : {kBatch}) {
    const std::string path = Path("big.png");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4, 4};
      setrlimit(RLIMIT_FSIZE, &limit);
      const std::string error = SaveNewFileContents(fd_, path, "more than four bytes", options);
      _exit(error.find("cannot be written") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no error said";
    EXPECT_EQ(Entries(folder_), std::set<std::string>{});
  }
}

}  // namespace
}  // namespace qm
