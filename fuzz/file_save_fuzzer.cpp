// SPDX-License-Identifier: Apache-2.0
// Saving files with any names, over any mix of files, folders and links
// planted first: a save either reports why it failed or leaves exactly its
// bytes at the file the name reaches; nothing ever lands outside the
// scratch folder, and no temporary is left behind.
//
// Input: operations of 3 bytes (kind, name, target) planting files,
// folders and links in a scratch folder, then a NUL, then the path to save
// (taken below the scratch folder), then the bytes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "output/file_save.h"

namespace {

using qm::fuzz::Fail;

const char* const kNames[] = {"a", "b", "d/a", "d", "d/e", "..", ".", "d/..", "x.svg"};
constexpr int kNameCount = sizeof kNames / sizeof kNames[0];

void RemoveTree(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") RemoveTree(path + "/" + name);
      }
      closedir(dir);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

bool HasTemporary(const std::string& path) {
  bool found = false;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name.rfind(".qm-", 0) == 0) found = true;
      if (name != "." && name != ".." && e->d_type == DT_DIR)
        found = found || HasTemporary(path + "/" + name);
    }
    closedir(dir);
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm;
  static const std::string root = [] {
    char folder[] = "/tmp/qm-fuzz-save-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    return std::string(folder);
  }();
  const std::string scratch = root + "/s";
  RemoveTree(scratch);
  RemoveTree(root + "/outside");
  mkdir(scratch.c_str(), 0700);
  mkdir((root + "/outside").c_str(), 0700);

  size_t i = 0;
  for (; i + 3 <= size && data[i] != 0; i += 3) {
    const std::string name = scratch + "/" + kNames[data[i + 1] % kNameCount];
    const std::string target = kNames[data[i + 2] % kNameCount];
    switch (data[i] % 4) {
      case 0:
        mkdir(name.c_str(), 0700);
        break;
      case 1:
        std::ofstream(name) << "planted";
        break;
      case 2:
        symlink(target.c_str(), name.c_str());
        break;
      default:
        // A link out of the scratch folder: a save through it must not
        // leave bytes there unless the name itself was the link.
        symlink("../outside/victim", name.c_str());
        break;
    }
  }
  if (i < size) ++i;
  std::string_view rest(reinterpret_cast<const char*>(data + i), size - i);
  const size_t nul = rest.find('\0');
  std::string relative(rest.substr(0, std::min<size_t>(nul, 64)));
  const std::string_view bytes =
      nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  // Names stay below the scratch folder: no "..", no absolute names.
  if (relative.find("..") != std::string::npos) relative = "x.svg";
  // A name of the temporaries' own form would be taken for one left behind.
  if (relative.find(".qm-") != std::string::npos) relative = "x.svg";
  const std::string path = scratch + "/" + relative;

  // Planting may itself have written through a link (a file op on a name
  // that is a link): what the save does is judged from here.
  unlink((root + "/outside/victim").c_str());

  SaveOptions options;
  options.durable = false;
  options.followLinks = (size % 2) == 0;
  const std::string error = SaveFileContents(path, bytes, options);
  if (error.empty()) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    if (s.str() != bytes) Fail("a save reported success without its bytes at the name");
  }
  struct stat st {};
  if (!options.followLinks && stat((root + "/outside/victim").c_str(), &st) == 0) {
    Fail("a save that replaces links wrote through one");
  }
  if (HasTemporary(scratch)) Fail("a temporary was left behind");
  return 0;
}
