// SPDX-License-Identifier: Apache-2.0
// Putting files in place: what is refused, what is kept of a replaced file,
// and what a full disk or an interrupted save leaves behind.
#include "output/file_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "core/settings.h"
#include "core/text_codec.h"
#include "output/tiff_export.h"
#include "tests/support/images.h"

namespace qm {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The names in a folder, "." and ".." left out.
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

// A fresh empty folder for one test.
std::string NewFolder(const std::string& name) {
  std::string folder = test::TempPath(name);
  EXPECT_EQ(mkdir(folder.c_str(), 0755), 0) << folder;
  return folder;
}

struct stat StatOf(const std::string& path) {
  struct stat s {};
  EXPECT_EQ(stat(path.c_str(), &s), 0) << path;
  return s;
}

// Both ways a temporary is made: unnamed where the file system has them,
// and the named one others get.
constexpr SaveOptions kUnnamed{true, true};
constexpr SaveOptions kNamed{true, false};

struct Way {
  const char* what;
  SaveOptions options;
};
constexpr Way kWays[] = {{"unnamed temporary", kUnnamed}, {"named temporary", kNamed}};

TEST(SaveFileContents, WritesNewFilesAndReplacesOldOnes) {
  const mode_t oldMask = umask(022);
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.what);
    const std::string folder =
        NewFolder(std::string("plain-") + std::to_string(way.options.unnamedTemporary));
    const std::string path = folder + "/label.tiff";
    ASSERT_EQ(SaveFileContents(path, "first", way.options), "");
    EXPECT_EQ(ReadAll(path), "first");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0644u);  // 0666 less the umask
    ASSERT_EQ(SaveFileContents(path, std::string(100000, 'x'), way.options), "");
    EXPECT_EQ(ReadAll(path), std::string(100000, 'x'));
    ASSERT_EQ(SaveFileContents(path, "", way.options), "");
    EXPECT_EQ(ReadAll(path), "");
    EXPECT_EQ(Entries(folder), std::set<std::string>{"label.tiff"});

    // A bare name lands in the working folder.
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    EXPECT_EQ(SaveFileContents("bare.tiff", "bare", way.options), "");
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_EQ(ReadAll(folder + "/bare.tiff"), "bare");
  }
  umask(oldMask);
}

TEST(SaveFileContents, KeepsTheModeOwnerAndGroupOfAReplacedFile) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.what);
    const std::string folder =
        NewFolder(std::string("keep-") + std::to_string(way.options.unnamedTemporary));
    const std::string path = folder + "/private.tiff";
    WriteAll(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    }
    const struct stat before = StatOf(path);

    ASSERT_EQ(SaveFileContents(path, "new", way.options), "");
    const struct stat after = StatOf(path);
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
      EXPECT_EQ(after.st_uid, 1234u);
      EXPECT_EQ(after.st_gid, 5678u);
    }
    ASSERT_EQ(chmod(path.c_str(), 0754), 0);
    ASSERT_EQ(SaveFileContents(path, "newer", way.options), "");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0754u);
  }
}

TEST(SaveFileContents, WritesThroughSymbolicLinks) {
  const std::string folder = NewFolder("links");
  const std::string real = folder + "/real.tiff";
  WriteAll(real, "old");
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
  // An absolute link, and a relative one that names the first from another
  // folder: a chain of two.
  ASSERT_EQ(symlink(real.c_str(), (folder + "/absolute").c_str()), 0);
  ASSERT_EQ(symlink("../absolute", (folder + "/sub/relative").c_str()), 0);

  ASSERT_EQ(SaveFileContents(folder + "/sub/relative", "through two links"), "");
  EXPECT_EQ(ReadAll(real), "through two links");
  EXPECT_EQ(StatOf(real).st_mode & 07777, 0640u);
  struct stat link {};
  ASSERT_EQ(lstat((folder + "/sub/relative").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  ASSERT_EQ(lstat((folder + "/absolute").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));

  // A link that names no file yet makes that file, and stays a link.
  ASSERT_EQ(symlink("made.tiff", (folder + "/dangling").c_str()), 0);
  ASSERT_EQ(SaveFileContents(folder + "/dangling", "made"), "");
  EXPECT_EQ(ReadAll(folder + "/made.tiff"), "made");
  ASSERT_EQ(lstat((folder + "/dangling").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));

  // A loop is refused with the system's reason.
  ASSERT_EQ(symlink("loop-b", (folder + "/loop-a").c_str()), 0);
  ASSERT_EQ(symlink("loop-a", (folder + "/loop-b").c_str()), 0);
  const std::string error = SaveFileContents(folder + "/loop-a", "x");
  EXPECT_NE(error.find(std::strerror(ELOOP)), std::string::npos) << error;
}

TEST(SaveFileContents, WritesOnlyRegularFiles) {
  const std::string folder = NewFolder("special");
  ASSERT_EQ(mkdir((folder + "/dir").c_str(), 0755), 0);
  ASSERT_EQ(symlink("dir", (folder + "/to-dir").c_str()), 0);
  ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0644), 0);
  // A reader waits at the FIFO: a save that opened it would hand it bytes.
  const int reader = open((folder + "/fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  // A device of our own (the null device's numbers) where we may make one;
  // otherwise /dev/null itself, whose folder an ordinary user cannot change.
  std::string device = folder + "/null";
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) device = "/dev/null";

  const std::string socketPath = folder + "/socket";
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  // A pipe named through /proc, as /dev/stdout names standard output.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const std::string pipePath = "/proc/self/fd/" + std::to_string(pipeEnds[1]);

  struct Case {
    std::string path;
    const char* says;
    mode_t type;
  };
  const Case cases[] = {
      {pipePath, "FIFO", S_IFIFO},
      {folder + "/dir", "folder", S_IFDIR},
      {folder + "/to-dir", "folder", S_IFDIR},
      {folder + "/dir/", "folder", S_IFDIR},
      {folder + "/missing/", "folder", 0},
      {folder + "/fifo", "FIFO", S_IFIFO},
      {device, "device", S_IFCHR},
      {socketPath, "socket", S_IFSOCK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string error = SaveFileContents(c.path, "bytes");
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    struct stat s {};
    if (c.type != 0) {
      ASSERT_EQ(stat(c.path.c_str(), &s), 0);
      EXPECT_EQ(s.st_mode & S_IFMT, c.type);
    } else {
      EXPECT_NE(stat(c.path.c_str(), &s), 0);
    }
  }
  char buffer[8];
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 0);  // no writer ever came
  close(pipeEnds[1]);
  EXPECT_EQ(read(pipeEnds[0], buffer, sizeof buffer), 0);
  close(pipeEnds[0]);
  close(reader);
  close(sock);
  EXPECT_EQ(Entries(folder + "/dir"), std::set<std::string>{});
  std::set<std::string> expected{"dir", "to-dir", "fifo", "socket"};
  if (device != "/dev/null") expected.insert("null");
  EXPECT_EQ(Entries(folder), expected);
}

TEST(SaveFileContents, TakesNamesOfEveryLengthTheFileSystemTakes) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.what);
    const std::string folder =
        NewFolder(std::string("long-") + std::to_string(way.options.unnamedTemporary));
    const std::string name(NAME_MAX, 'n');
    const std::string path = folder + "/" + name;
    ASSERT_EQ(SaveFileContents(path, "new", way.options), "");
    ASSERT_EQ(SaveFileContents(path, "replaced", way.options), "");
    EXPECT_EQ(ReadAll(path), "replaced");
    EXPECT_EQ(Entries(folder), std::set<std::string>{name});
    const std::string error = SaveFileContents(path + "n", "too long", way.options);
    EXPECT_NE(error.find(std::strerror(ENAMETOOLONG)), std::string::npos) << error;
  }
}

TEST(SaveFileContents, SaysWhyAndKeepsTheOldFile) {
  EXPECT_NE(SaveFileContents("", "x"), "");
  std::string error = SaveFileContents(test::TempPath("no-such-folder") + "/x.tiff", "x");
  EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;

  // A disk that is full: a 64 KiB file system holding a small file.
  const std::string mountPoint = NewFolder("full-disk");
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
  }
  // Unmounted however the test ends.
  struct Unmount {
    std::string path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{mountPoint};
  const std::string path = mountPoint + "/label.tiff";
  WriteAll(path, "old contents");
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.what);
    error = SaveFileContents(path, std::string(1 << 20, 'x'), way.options);
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), "old contents");
    EXPECT_EQ(Entries(mountPoint), std::set<std::string>{"label.tiff"});
  }
  // The TIFF export says the same when the disk is full to the last byte.
  SetDefaultSettings();
  StoreLinearText(linearSettings, u"1234567", u"");
  {
    std::ofstream filler(mountPoint + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
  }
  error = SaveSymbolTiff(path, 300);
  EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
  EXPECT_EQ(ReadAll(path), "old contents");
}

// True once the process has the save's temporary open: a new name in the
// folder (named), or an open file of the folder's that has no name yet.
bool SaveUnderWay(pid_t pid, const std::string& folder, bool unnamed) {
  if (!unnamed) return Entries(folder).size() > 1;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const std::string& fd : Entries(fds)) {
    char target[PATH_MAX + 1] = {};
    ssize_t n = readlink((fds + "/" + fd).c_str(), target, PATH_MAX);
    if (n > 0 && std::string(target, n).rfind(folder + "/#", 0) == 0) return true;
  }
  return false;
}

TEST(SaveFileContents, AnInterruptedSaveLeavesTheOldFileAndNothingElse) {
  struct Case {
    int signal;
    Way way;
  };
  const Case cases[] = {
      {SIGKILL, kWays[0]}, {SIGINT, kWays[0]}, {SIGINT, kWays[1]}, {SIGTERM, kWays[1]},
      // A SIGKILL cannot be caught, so only the unnamed temporary survives
      // it without a trace.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + ", " + c.way.what);
    const std::string folder = NewFolder("interrupted-" + std::to_string(c.signal) + c.way.what[0]);
    const std::string path = folder + "/label.tiff";
    WriteAll(path, "old contents");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const struct stat before = StatOf(path);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Large enough that writing and flushing it outlasts the parent's
      // look at the folder many times over.
      const std::string bytes(size_t{256} << 20, 'x');
      std::string error = SaveFileContents(path, bytes, c.way.options);
      _exit(error.empty() ? 0 : 3);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool underWay = false;
    while (!underWay && std::chrono::steady_clock::now() < deadline) {
      underWay = SaveUnderWay(child, folder, c.way.options.unnamedTemporary);
      if (!underWay) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(underWay);
    kill(child, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child ended by the signal, not after finishing the save.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);

    EXPECT_EQ(ReadAll(path), "old contents");
    EXPECT_EQ(Entries(folder), std::set<std::string>{"label.tiff"});
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
  }
}

TEST(SaveFileContents, RestoresTheSignalHandlersItReplaced) {
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &before), 0);
  ASSERT_EQ(SaveFileContents(test::TempPath("handlers.tiff"), "x", kNamed), "");
  struct sigaction after {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace qm
