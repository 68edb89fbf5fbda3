// SPDX-License-Identifier: Apache-2.0
#include "output/file_save.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace qm {

namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CannotWrite(const std::string& path, int error) {
  return "The file " + path + " cannot be written: " + std::strerror(error) + ".";
}

std::string NotRegular(const std::string& path, mode_t mode) {
  const char* what = S_ISDIR(mode)                    ? "a folder"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISFIFO(mode)                 ? "a named pipe (FIFO)"
                     : S_ISSOCK(mode)                 ? "a socket"
                                                      : "not a regular file";
  return "The file " + path + " cannot be written: it is " + what +
         ", and only regular files are saved.";
}

class FileDescriptor {
 public:
  FileDescriptor() = default;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  void reset(int fd) {
    Close();
    fd_ = fd;
  }
  // Closes now and returns the error close reported, or 0.
  int Close() {
    if (fd_ < 0) return 0;
    int result = close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return result;
  }

 private:
  int fd_ = -1;
};

// Where the bytes finally go: the name a chain of symbolic links ends at.
struct Target {
  std::string folder;
  std::string name;
  bool exists = false;
  struct stat status {};
};

// Whether a link in that folder, with that owner, may be followed: not in a
// sticky folder anyone may write, unless the link is the person's own or
// the folder owner's (as the kernel's protected_symlinks rule has it).
bool MayFollow(const std::string& folder, const struct stat& link) {
  struct stat dir {};
  if (stat(folder.c_str(), &dir) != 0) return true;
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

std::string ResolveTarget(const std::string& path, bool followLinks, Target& target) {
  if (path.empty()) return "No file name was given.";
  struct stat own {};
  if (!followLinks && lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
    // The link gives way to the file; whatever it named is not touched.
    target.folder = FolderOf(path);
    target.name = BaseName(path);
    target.exists = false;
    return {};
  }
  // What the name ends at, links followed by the kernel: this also sees
  // through the links of /proc (/dev/stdout and the like), whose text is
  // no path.
  struct stat followed {};
  if (stat(path.c_str(), &followed) == 0 && !S_ISREG(followed.st_mode)) {
    return NotRegular(path, followed.st_mode);
  }
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0) {
      // A new file, or a link that names no file yet: the file is made
      // under the name the chain ends at. A missing folder is reported
      // when it is opened.
      if (errno != ENOENT) return CannotWrite(path, errno);
      target.exists = false;
      break;
    }
    if (!S_ISLNK(status.st_mode)) {
      if (!S_ISREG(status.st_mode)) return NotRegular(path, status.st_mode);
      target.exists = true;
      target.status = status;
      break;
    }
    if (hops == kMaxLinks) return CannotWrite(path, ELOOP);
    if (!MayFollow(FolderOf(current), status)) {
      return "The file " + path +
             " is a symbolic link of another user's in a folder that everyone may write;"
             " it is not followed.";
    }
    std::string link(PATH_MAX, '\0');
    ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length < 0) return CannotWrite(path, errno);
    if (static_cast<size_t>(length) >= link.size()) return CannotWrite(path, ENAMETOOLONG);
    link.resize(static_cast<size_t>(length));
    current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
  }
  target.folder = FolderOf(current);
  target.name = BaseName(current);
  if (target.name.empty() || target.name == "." || target.name == "..") {
    return "The file name " + path + " names a folder, not a file.";
  }
  return {};
}

// A short random name for a temporary beside the target: whatever the
// target's name, it stays far below NAME_MAX.
std::string TemporaryName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = ".qm-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// The named temporaries of the saves in progress, which SIGINT and SIGTERM
// remove before the program ends. The handler is in place only while at
// least one is registered; it then restores the handler it replaced and
// raises the signal again, so the program ends (or handles the signal) as
// it would have without us.
namespace interrupt {

// One for every save that may run at once: a batch has at most 1024
// workers, each saving one file at a time.
constexpr int kSlots = 1024;
constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};

struct Slot {
  std::atomic<bool> claimed{false};
  std::atomic<int> folder{-1};
  char name[NAME_MAX + 1] = {};
};

Slot slots[kSlots];
std::mutex mutex;
int users = 0;
struct sigaction previous[kSignals.size()];
bool installed[kSignals.size()] = {};
std::atomic<int> interruptions{0};

extern "C" void RemoveTemporaries(int signal) {
  const int savedErrno = errno;
  for (Slot& slot : slots) {
    int folder = slot.folder.load();
    if (folder >= 0) unlinkat(folder, slot.name, 0);
  }
  interruptions.fetch_add(1);
  for (size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] == signal && installed[i]) sigaction(signal, &previous[i], nullptr);
  }
  // Blocked until the handler returns, then delivered to the handler that
  // was there before.
  raise(signal);
  errno = savedErrno;
}

void Install() {
  std::lock_guard<std::mutex> lock(mutex);
  if (users++ > 0) return;
  for (size_t i = 0; i < kSignals.size(); ++i) {
    installed[i] = false;
    if (sigaction(kSignals[i], nullptr, &previous[i]) != 0) continue;
    // A signal the program ignores stays ignored.
    if (!(previous[i].sa_flags & SA_SIGINFO) && previous[i].sa_handler == SIG_IGN) continue;
    struct sigaction ours {};
    ours.sa_handler = RemoveTemporaries;
    sigfillset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    installed[i] = sigaction(kSignals[i], &ours, nullptr) == 0;
  }
}

void Uninstall() {
  std::lock_guard<std::mutex> lock(mutex);
  if (--users > 0) return;
  for (size_t i = 0; i < kSignals.size(); ++i) {
    if (!installed[i]) continue;
    struct sigaction current {};
    // Someone who replaced our handler in the meantime keeps theirs.
    if (sigaction(kSignals[i], nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == RemoveTemporaries) {
      sigaction(kSignals[i], &previous[i], nullptr);
    }
    installed[i] = false;
  }
}

// Keeps one temporary name registered for as long as it lives.
class Guard {
 public:
  Guard() { Install(); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  ~Guard() {
    Forget();
    Uninstall();
  }

  void Remember(int folder, const std::string& name) {
    Forget();
    if (name.size() > NAME_MAX) return;
    for (int i = 0; i < kSlots; ++i) {
      bool expected = false;
      if (slots[i].claimed.compare_exchange_strong(expected, true)) {
        std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
        slots[i].folder.store(folder);
        slot_ = i;
        return;
      }
    }
  }

  void Forget() {
    if (slot_ < 0) return;
    slots[slot_].folder.store(-1);
    slots[slot_].claimed.store(false);
    slot_ = -1;
  }

 private:
  int slot_ = -1;
};

}  // namespace interrupt

int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t chunk = std::min<size_t>(bytes.size() - done, size_t{1} << 30);
    ssize_t n = write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// The new file takes the place of `old`: same owner, group and mode. Where
// the owner cannot be given away (not running as root), the group is kept
// if it may be, and set-id bits are not carried over to a file of another
// owner.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  mode_t mode = old.st_mode & 07777;
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) mode &= ~S_ISGID;
    mode &= ~S_ISUID;
  }
  fchmod(fd, mode);
}

// Gives the open unnamed file the name `name` in the folder.
int LinkUnnamed(int fd, int folder, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  int error = errno;
  // Without /proc, the direct way (which needs more privilege).
  if (error == ENOENT && linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return error == ENOENT ? errno : error;
}

// The unnamed file replaces the target: it is linked under a temporary
// name, then renamed over the target in one step.
int ReplaceWithUnnamed(int fd, int folder, const std::string& name) {
  interrupt::Guard guard;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = TemporaryName();
    guard.Remember(folder, temporary);
    int error = LinkUnnamed(fd, folder, temporary);
    if (error == EEXIST) continue;
    if (error != 0) return error;
    if (renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
      error = errno;
      unlinkat(folder, temporary.c_str(), 0);
      return error;
    }
    return 0;
  }
  return EEXIST;
}

}  // namespace

std::string SaveNewFileContents(int folder, const std::string& path, std::string_view bytes,
                                const SaveOptions& options) {
  const std::string name = BaseName(path);
  if (folder < 0 || !options.unnamedTemporary || name.empty() || name == "." || name == "..") {
    return SaveFileContents(path, bytes, options);
  }
  // The bytes go into an unnamed file that takes its name only when it is
  // whole: a label is never seen half written under its name, not even
  // after a crash (writing straight under the name would be a little
  // faster, and would leave a torn label behind a SIGKILL).
  FileDescriptor file;
  file.reset(openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (file.get() < 0) return SaveFileContents(path, bytes, options);
  int error = WriteAll(file.get(), bytes);
  // The data first, so that the name never stands for a file half on the
  // disk; the folder once the name is in it.
  if (error == 0 && options.durable && fdatasync(file.get()) != 0) error = errno;
  if (error != 0) return CannotWrite(path, error);
  error = LinkUnnamed(file.get(), folder, name);
  file.Close();
  // Something is there (or the link cannot be made this way): the careful
  // road decides whether and how it is replaced.
  if (error != 0) return SaveFileContents(path, bytes, options);
  if (options.durable && fsync(folder) != 0 && errno != EINVAL && errno != EBADF) {
    return "The file " + path + " was written, but its folder could not be flushed to the disk: " +
           std::strerror(errno) + ".";
  }
  return {};
}

std::string SaveFileContents(const std::string& path, std::string_view bytes,
                             const SaveOptions& options) {
  Target target;
  if (std::string error = ResolveTarget(path, options.followLinks, target); !error.empty()) {
    return error;
  }
  const int interruptionsBefore = interrupt::interruptions.load();

  FileDescriptor folder;
  bool folderSyncable = true;
  folder.reset(open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0 && errno == EACCES) {
    // A folder we may write but not list: it can take the file, but
    // cannot be flushed.
    folder.reset(open(target.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    folderSyncable = false;
  }
  if (folder.get() < 0) return CannotWrite(path, errno);

  FileDescriptor file;
  if (options.unnamedTemporary) {
    file.reset(openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    // These say the file system has no unnamed files; anything else is the
    // real reason.
    if (file.get() < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return CannotWrite(path, errno);
    }
  }
  const bool unnamed = file.get() >= 0;

  std::optional<interrupt::Guard> guard;
  std::string temporary;
  if (!unnamed) {
    guard.emplace();
    for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
      temporary = TemporaryName();
      guard->Remember(folder.get(), temporary);
      // 0666 less the umask, as any new file.
      file.reset(
          openat(folder.get(), temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
      if (file.get() < 0 && errno != EEXIST) return CannotWrite(path, errno);
    }
    if (file.get() < 0) return CannotWrite(path, EEXIST);
  }

  int error = WriteAll(file.get(), bytes);
  if (error == 0 && target.exists) KeepOwnerAndMode(file.get(), target.status);
  // A new file's data and size are all a later read needs; a replacing
  // file's owner and mode are flushed with it.
  if (error == 0 && options.durable &&
      (target.exists ? fsync(file.get()) : fdatasync(file.get())) != 0) {
    error = errno;
  }
  if (unnamed) {
    if (error == 0 && !target.exists) {
      error = LinkUnnamed(file.get(), folder.get(), target.name);
      // Someone made the file meanwhile: replace it like any other.
      if (error == EEXIST) error = ReplaceWithUnnamed(file.get(), folder.get(), target.name);
    } else if (error == 0) {
      error = ReplaceWithUnnamed(file.get(), folder.get(), target.name);
    }
    file.Close();
  } else {
    int closeError = file.Close();
    if (error == 0) error = closeError;
    if (error == 0 &&
        renameat(folder.get(), temporary.c_str(), folder.get(), target.name.c_str()) != 0) {
      error = errno;
    }
    if (error != 0) unlinkat(folder.get(), temporary.c_str(), 0);
  }
  guard.reset();
  if (error != 0) return CannotWrite(path, error);
  if (interrupt::interruptions.load() != interruptionsBefore) {
    return "The save of " + path + " was interrupted.";
  }
  if (options.durable && folderSyncable && fsync(folder.get()) != 0 && errno != EINVAL) {
    return "The file " + path + " was written, but its folder could not be flushed to the disk: " +
           std::strerror(errno) + ".";
  }
  return {};
}

}  // namespace qm
