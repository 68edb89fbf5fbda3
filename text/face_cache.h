// SPDX-License-Identifier: Apache-2.0
// What fontconfig resolved a family to, kept on the disk between runs.
// Reading fontconfig's configuration (some fifty XML files here) takes
// longer than the whole of a symbol; a command that draws one label with
// its digits looks the family up here first and starts fontconfig only
// when the answer is not known or may have changed.
//
// An answer stands as long as nothing it could depend on has changed:
// every configuration file and folder fontconfig read, the places a
// person's own configuration and fonts would go (present or not), every
// font folder, the face's file, and the environment fontconfig reads.
// Any difference and the whole file is made anew.
#pragma once

#include <optional>
#include <string>

namespace qm::text {

struct FaceAnswer {
  std::string file;
  int index = 0;
  std::string family;  // as fontconfig names it
  int hintStyle = 1;
};

// The answer for the family (UTF-8, as asked) when the cache holds one
// that still stands. Never starts fontconfig. Not thread-safe: the caller
// holds its own lock.
std::optional<FaceAnswer> CachedFace(const std::string& family);

// Keeps fontconfig's answer for the family. Call with fontconfig
// initialised (its configuration is what the answer depends on). Best
// effort: a cache that cannot be written changes nothing else.
void RememberFace(const std::string& family, const FaceAnswer& answer);

// Where the cache lives ($XDG_CACHE_HOME/quellmark/faces, or under
// ~/.cache); empty when there is no such place, or when
// QUELLMARK_FACE_CACHE=0 turns the cache off.
std::string FaceCachePath();

}  // namespace qm::text
