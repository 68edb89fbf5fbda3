// SPDX-License-Identifier: Apache-2.0
// Where a batch's files land: which names are the same file, the folders
// a pattern needs, and the names a list may give.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The identity of the file a name writes, for telling two lines that write
// one file apart from two that do not, whatever the spelling ("b.png",
// "x/../b.png", an absolute name, a path through a link to the same
// folder): the device and inode of the deepest folder of the name that
// exists, then the rest of the name as written. The folders looked up are
// kept, so each is looked up once.
class FileIdentities {
 public:
  std::string Of(const std::string& path);

 private:
  std::map<std::string, std::string> folders_;  // folder as written -> its identity
};

// Whether the name leaves the folder it is relative to: an absolute name,
// or a ".." among its parts.
bool LeavesFolder(std::string_view name);

// The folder part of a path ("labels/a/x.png" -> "labels/a"), empty when
// the path has none.
std::string FolderPart(std::string_view path);

// Makes the folder and every missing folder above it, as mkdir -p does;
// the folders made are appended to `created`. Returns an empty string or
// why not.
std::string MakeFolders(const std::string& folder, std::vector<std::string>& created);

}  // namespace qm
