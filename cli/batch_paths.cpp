// SPDX-License-Identifier: Apache-2.0
#include "cli/batch_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace qm {

namespace {

// Works out where names land on disk and makes the folders they need. FileIdentities::Of splits
// off the folder with FolderPart, climbs to the nearest existing folder, and joins its device and
// inode to the missing parts as Resolved tidies them. The answer is kept for each spelling of a
// folder and is not refreshed, so names to be compared should be looked up before MakeFolders
// changes what exists.
std::string Identity(const struct stat& st) {
  return std::to_string(static_cast<uintmax_t>(st.st_dev)) + ":" +
         std::to_string(static_cast<uintmax_t>(st.st_ino));
}

}  // namespace

// The parts of a name that does not exist yet, "." dropped and ".."
// taking away the part before it: nothing there can be a link, so this is
// what the kernel will make of them.
std::string Resolved(const std::vector<std::string>& parts) {
  std::vector<std::string> kept;
  for (const std::string& part : parts) {
    if (part.empty() || part == ".") continue;
    if (part == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
    } else {
      kept.push_back(part);
    }
  }
  std::string out;
  for (const std::string& part : kept) out += "/" + part;
  return out;
}

std::string FileIdentities::Of(const std::string& path) {
  std::string folder = FolderPart(path);
  const std::string leaf = folder.empty() ? path : path.substr(path.rfind('/') + 1);
  if (folder.empty()) folder = ".";
  auto found = folders_.find(folder);
  if (found == folders_.end()) {
    // The deepest folder that exists stands for the start of the name.
    std::string existing = folder;
    std::vector<std::string> missing;  // innermost last
    struct stat st {};
    // With only "labels" existing, "labels/new/sub" climbs twice and leaves "new" and "sub" as
    // missing. A plain file in the way counts as missing too. The climb ends at "." or "/" at the
    // latest, where a failed lookup leaves a zeroed identity.
    while (stat(existing.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      if (existing == "." || existing == "/") {
        st = {};
        break;
      }
      const size_t cut = existing.rfind('/');
      missing.insert(missing.begin(),
                     cut == std::string::npos ? existing : existing.substr(cut + 1));
      existing = cut == std::string::npos ? "." : cut == 0 ? "/" : existing.substr(0, cut);
    }
    found = folders_.emplace(folder, Identity(st) + Resolved(missing)).first;
  }
  return found->second + "/" + leaf;
}

bool LeavesFolder(std::string_view name) {
  if (!name.empty() && name.front() == '/') return true;
  size_t i = 0;
  while (i <= name.size()) {
    size_t slash = name.find('/', i);
    if (slash == std::string_view::npos) slash = name.size();
    // Whole parts are compared, so "a..b" passes, while "a/../b" counts as leaving although it
    // ends up inside.
    if (name.substr(i, slash - i) == "..") return true;
    i = slash + 1;
  }
  return false;
}

std::string FolderPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string MakeFolders(const std::string& folder, std::vector<std::string>& created) {
  if (folder.empty()) return {};
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return "the folder " + folder + " cannot be made: a file of that name is in the way";
  }
  const std::string parent = FolderPart(folder);
  // The folder part of "/" is "/" itself, so without the second test the recursion would not end
  // there.
  if (!parent.empty() && parent != folder) {
    if (std::string error = MakeFolders(parent, created); !error.empty()) return error;
  }
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    return "the folder " + folder + " cannot be made: " + std::strerror(errno);
  }
  // Parents are appended before their children, so removing the folders again has to go from the
  // back. Entries added before a failure stay in the list.
  created.push_back(folder);
  return {};
}

}  // namespace qm
