// Putting a finished file in place: every export (each image format, a
// batch of labels) hands its bytes here, so the rules for replacing a file
// live in one place.
#pragma once

#include <string>
#include <string_view>

namespace qm {

struct SaveOptions {
  // Flush the file and its folder before reporting success. A batch turns
  // this off per file and makes everything durable once at the end.
  bool durable = true;
};

// Writes `bytes` as the file at `path`, beside the target first and then
// moved into place, so a failed save leaves an existing file whole. Returns
// an empty string on success, or what went wrong in plain words.
std::string SaveFileContents(const std::string& path, std::string_view bytes,
                             const SaveOptions& options = {});

}  // namespace qm
