// SPDX-License-Identifier: Apache-2.0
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
  // Write through an unnamed temporary file (O_TMPFILE) where the file
  // system has them. Turned off only to exercise the named temporary that
  // file systems without them get.
  bool unnamedTemporary = true;
  // Follow a symbolic link at `path` to the file it names (the person named
  // the link). A batch turns this off: a link it finds where a label goes
  // is replaced by the label, and what it pointed at is left alone.
  bool followLinks = true;
};

// Writes `bytes` as the file at `path`. Returns an empty string on success,
// or what went wrong in plain words (the system's reason included).
//
// - A symbolic link is followed to the file it names; a link that names no
//   file yet makes that file (as the shell's `>` does). A link in a sticky
//   folder that anyone may write (/tmp), owned by neither the person nor the
//   folder's owner, is not followed: someone else may have planted it.
//   Without options.followLinks the link itself is replaced.
// - Only regular files are written: a directory, device, FIFO or socket is
//   refused without being opened.
// - The bytes go into a temporary file beside the target, which then takes
//   the target's place in one step, so a failed or interrupted save leaves
//   an existing file whole. The temporary is unnamed where the file system
//   allows it; a named one is removed when SIGINT or SIGTERM ends the
//   program during the save.
// - A replaced file's mode, owner and group are kept.
// - With options.durable the file, and then its folder, are flushed to the
//   disk before success is reported.
std::string SaveFileContents(const std::string& path, std::string_view bytes,
                             const SaveOptions& options = {});

// The same save of a file the caller expects to be new, in a folder it
// keeps open (`folder`, an O_DIRECTORY descriptor of the folder of `path`;
// `path` is what messages name). Nothing is looked up first: the bytes go
// into an unnamed file that is then linked under the name, which fails when
// anything (a file, a link, a folder) is there already; then, and on file
// systems without unnamed files, this is SaveFileContents(path, ...) with
// its every rule.
std::string SaveNewFileContents(int folder, const std::string& path, std::string_view bytes,
                                const SaveOptions& options = {});

}  // namespace qm
