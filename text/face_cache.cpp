// SPDX-License-Identifier: Apache-2.0
#include "text/face_cache.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace qm::text {

namespace {

// Keeps fontconfig's answers in a tab-separated text file and decides whether they still hold. The
// first call of CachedFace or RememberFace that needs it loads the file into one State, and later
// lookups are answered from memory. Load accepts the file only when the header, the environment
// line and every dependency's stamp match; one difference drops it all. RememberFace then gathers
// the dependencies anew, adds its answer and rewrites the file. The State has no lock, so callers
// must take turns.
constexpr const char* kHeader = "quellmark-faces 1";

// What fontconfig reads from the environment: where its configuration and
// the person's files are, and the language that orders its families.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE",
                                        "FONTCONFIG_PATH",
                                        "FONTCONFIG_SYSROOT",
                                        "HOME",
                                        "XDG_CONFIG_HOME",
                                        "XDG_DATA_HOME",
                                        "XDG_CACHE_HOME",
                                        "LANG",
                                        "LC_ALL",
                                        "LC_CTYPE",
                                        "FC_LANG"};

struct State {
  // Set at the first attempt even when it fails, so the file is read at most once per run. Loaded
  // but not valid means the dependencies must be gathered again.
  bool loaded = false;
  bool valid = false;  // every dependency as it was when the answers were kept
  std::vector<std::pair<std::string, std::string>> dependencies;  // path, stamp
  std::map<std::string, FaceAnswer> answers;
};

State& TheState() {
  static State state;
  return state;
}

// What tells a changed file or folder from the one that was: its identity,
// time of change and size; "-" for a name with nothing there.
std::string Stamp(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link is stamped by its target. A missing path has a stamp too, so a
  // file that appears there later counts as a change.
  if (stat(path.c_str(), &st) != 0) return "-";
  std::ostringstream out;
  // The nanoseconds are not padded to nine digits; stamps are compared for equality and not read
  // as numbers.
  out << st.st_dev << ':' << st.st_ino << ':' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec
      << ':' << st.st_size;
  return out.str();
}

std::string Environment() {
  std::string text;
  for (const char* name : kEnvironment) {
    const char* value = std::getenv(name);
    text += name;
    // Tells unset from empty: an unset LANG is written "LANG!", an empty one "LANG=".
    text += value != nullptr ? "=" + std::string(value) : std::string("!");
    text += '\x1f';
  }
  return text;
}

// Refuses just the characters that give the file its structure, since nothing is escaped: a tab
// would split a field and a line break would end a record.
bool Printable(const std::string& text) {
  for (unsigned char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '\x1f') return false;
  }
  return true;
}

// Empty fields are kept, and a line without tabs gives one field. An answer for the empty family
// therefore still has the six fields Load expects.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

void Load(State& state) {
  state.loaded = true;
  const std::string path = FaceCachePath();
  if (path.empty()) return;
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return;
  // The whole environment line must match before any dependency is checked, so a changed HOME or
  // LANG rejects the file without a stat.
  if (!std::getline(in, line) || line != "env\t" + Environment()) return;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Split(line);
    if (f.size() == 3 && f[0] == "dep") {
      // One changed dependency and no answer stands.
      if (Stamp(f[2]) != f[1]) {
        state.dependencies.clear();
        state.answers.clear();
        return;
      }
      state.dependencies.emplace_back(f[2], f[1]);
    } else if (f.size() == 6 && f[0] == "face") {
      FaceAnswer answer;
      answer.file = f[2];
      answer.index = std::atoi(f[3].c_str());
      answer.family = f[4];
      answer.hintStyle = std::atoi(f[5].c_str());
      state.answers[f[1]] = std::move(answer);
    } else {
      // An unknown record or a wrong number of fields, a blank line included, discards everything
      // read so far.
      state.dependencies.clear();
      state.answers.clear();
      return;
    }
  }
  // Reached only when every line was accepted; each early return leaves `valid` false.
  state.valid = true;
}

void AddList(FcStrList* list, std::vector<std::string>& paths) {
  if (list == nullptr) return;
  while (FcChar8* item = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<char*>(item));
  FcStrListDone(list);
}

// Everything fontconfig's answers depend on, as it is configured now.
std::vector<std::string> CurrentDependencies() {
  std::vector<std::string> paths;
  FcConfig* config = FcConfigGetCurrent();
  AddList(FcConfigGetConfigFiles(config), paths);
  AddList(FcConfigGetFontDirs(config), paths);
  // The person's own configuration and fonts, which the system's
  // configuration reads when they are there: a new one changes answers.
  std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG path is treated as unset and the default under HOME is used. With HOME
  // missing too the result is empty and adds no paths.
  const std::string configs = configHome != nullptr && configHome[0] == '/'
                                  ? std::string(configHome)
                                  : (home.empty() ? std::string() : home + "/.config");
  const std::string data = dataHome != nullptr && dataHome[0] == '/'
                               ? std::string(dataHome)
                               : (home.empty() ? std::string() : home + "/.local/share");
  if (!configs.empty()) {
    // Added whether or not they exist: a missing one is stamped "-" and counts as changed once it
    // is created.
    for (const char* tail : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"}) {
      paths.push_back(configs + tail);
    }
  }
  if (!data.empty()) paths.push_back(data + "/fonts");
  if (!home.empty()) {
    for (const char* tail : {"/.fonts.conf", "/.fonts.conf.d", "/.fonts"}) {
      paths.push_back(home + tail);
    }
  }
  return paths;
}

void Write(const State& state) {
  const std::string path = FaceCachePath();
  if (path.empty()) return;
  const std::string folder = path.substr(0, path.rfind('/'));
  // Creates the last two levels, as for ~/.cache and then ~/.cache/quellmark. The results are
  // ignored because the folders usually exist; a real failure shows when the file cannot be
  // opened.
  mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  // The process id keeps two runs from writing the same temporary file, and staying in the same
  // folder keeps the rename within one file system.
  const std::string temporary = path + "." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << kHeader << "\nenv\t" << Environment() << '\n';
    for (const auto& [file, stamp] : state.dependencies) {
      out << "dep\t" << stamp << '\t' << file << '\n';
    }
    for (const auto& [asked, a] : state.answers) {
      out << "face\t" << asked << '\t' << a.file << '\t' << a.index << '\t' << a.family << '\t'
          << a.hintStyle << '\n';
    }
    // Buffered output may fail only when it reaches the disk, so it is flushed before the stream
    // is tested. The block then closes the file before the rename.
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return;
    }
  }
  // In one step, so that another run reads the old file or the new one.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
}

}  // namespace

// The result is either empty or absolute, so Write can rely on finding slashes in it. Only the
// exact value "0" turns the cache off.
std::string FaceCachePath() {
  const char* off = std::getenv("QUELLMARK_FACE_CACHE");
  if (off != nullptr && std::string(off) == "0") return {};
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/quellmark/faces";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/quellmark/faces";
  return {};
}

std::optional<FaceAnswer> CachedFace(const std::string& family) {
  State& state = TheState();
  if (!state.loaded) Load(state);
  if (!state.valid) return std::nullopt;
  auto found = state.answers.find(family);
  if (found == state.answers.end()) return std::nullopt;
  return found->second;
}

// Adds one answer and saves the whole file. When the loaded state is not valid, the dependencies
// are first rebuilt from fontconfig's current configuration, which is why it must be initialised
// by then.
void RememberFace(const std::string& family, const FaceAnswer& answer) {
  if (!Printable(family) || !Printable(answer.file) || !Printable(answer.family)) return;
  if (FaceCachePath().empty()) return;
  State& state = TheState();
  if (!state.loaded) Load(state);
  if (!state.valid) {
    state.dependencies.clear();
    state.answers.clear();
    for (std::string& path : CurrentDependencies()) {
      // A name the file cannot hold: no answer is kept rather than one
      // that would miss a change.
      if (!Printable(path)) {
        // `valid` stays false here, so the next call starts the gathering again.
        state.dependencies.clear();
        return;
      }
      std::string stamp = Stamp(path);
      state.dependencies.emplace_back(std::move(path), std::move(stamp));
    }
    state.valid = true;
  }
  bool known = false;
  for (const auto& dependency : state.dependencies)
    known = known || dependency.first == answer.file;
  // The font file itself is a dependency, so replacing it voids the answers. It is listed once
  // even when several families resolve to it.
  if (!known) state.dependencies.emplace_back(answer.file, Stamp(answer.file));
  state.answers[family] = answer;
  Write(state);
}

}  // namespace qm::text
