// SPDX-License-Identifier: Apache-2.0
// quellmark-render --batch: one symbol a line of a text or CSV/TSV file,
// rendered on several workers, each with its own settings and render state.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "cli/options.h"

namespace qm {

struct BatchConfig {
  // Options from the command line: every line starts from them; `output` is
  // the pattern of names (see cli/batch_names.h) unless the input has an
  // output column.
  CliRequest base;
  // Relative names are put in this folder when it is not empty.
  std::string folder;
  // Whether an output column may name a file outside the labels' folder
  // (an absolute name, or one with ".."): --allow-outside; never in the
  // window.
  bool allowOutside = false;
  // Lines of the input before this one are skipped (--start-line): a run
  // that was stopped goes on where it stopped.
  long startLine = 0;
};

struct BatchProgress {
  long done = 0;  // lines finished, written or failed
  long failed = 0;
  long total = -1;  // lines in the input, when known
  double seconds = 0;
};

struct BatchHooks {
  // A line that failed, or a reason the batch could not start, in one line.
  std::function<void(const std::string&)> message;
  // Called on the calling thread now and then while the batch runs.
  std::function<void(const BatchProgress&)> progress;
  // Set from anywhere to stop handing out lines.
  const std::atomic<bool>* cancel = nullptr;
};

struct BatchResult {
  bool started = false;     // false: nothing was written (see the message)
  bool inputError = false;  // the input could not be opened or read
  long written = 0;
  long failed = 0;
  long unverified = 0;  // lines --verify kept back: the image read as other than the data
  bool cancelled = false;
  long lastLine = 0;  // the input line of the last symbol finished, in order
  long total = -1;    // the symbols of the input, when they were counted
  double seconds = 0;
};

BatchResult RunBatch(const BatchConfig& config, const BatchHooks& hooks);

// The whole of `quellmark-render --batch` with its progress bar on standard
// error (when it is a terminal) and its summary line; returns the exit
// status: 0 when every line was written.
int RunBatchCommand(const CliRequest& request);

}  // namespace qm
