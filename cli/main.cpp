// SPDX-License-Identifier: Apache-2.0
// quellmark-render: draws symbols with the program's renderers and saves
// them as TIFF, PNG, SVG, PDF or EPS files, or writes one to standard
// output, without the desktop window and without Qt. One symbol is made
// through the library's public API (quellmark/quellmark.h), as any other
// program would make it; the command line itself and the batch are the
// program's own.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "cli/batch.h"
#include "cli/options.h"
#include "core/settings.h"
#include "core/symbology.h"
#include "engine/records.h"
#include "output/export.h"
#include "quellmark/quellmark.h"
#include "quellmark/version.h"
#include "verify/verify.h"

namespace {

// The file's bytes on standard output, all of them, or why not.
qm::CliResult WriteStandardOutput(const std::string& bytes) {
  // A reader that goes away early is reported, not a silent death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      return qm::SystemError(std::string("standard output cannot be written: ") +
                             std::strerror(n < 0 ? errno : EIO));
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

// The library's statuses are the command line's exit statuses.
qm::CliResult FromLibrary(quellmark::Result result) {
  return {static_cast<qm::CliExit>(result.status), std::move(result.message)};
}

// One symbol: its options by name on a quellmark::Symbol, the dry run that
// says why data is refused, then the file or standard output.
qm::CliResult RenderOne(const qm::CliRequest& request) {
  qm::ExportOptions file;
  if (qm::CliResult chosen = qm::ChooseExport(request, file); !chosen.ok()) return chosen;
  // The library words its messages for a program ("the option rows"); a
  // usage error here names the flag as typed, so the request is tried on
  // records of our own first.
  {
    qm::SymbolRecords scratch;
    if (qm::CliResult applied = qm::ApplyRequestToRecords(request, scratch); !applied.ok())
      return applied;
  }
  quellmark::Symbol symbol;
  for (const auto& [name, value] : request.symbolOptions) {
    if (quellmark::Result set = symbol.SetOption(name, value); !set) return FromLibrary(set);
  }
  const std::string format = qm::FormatName(file.format);
  const int dpi = request.resolution;
  if (quellmark::Result checked = symbol.Check(format, dpi); !checked) return FromLibrary(checked);
  std::string chosen;
  if (request.verbose) {
    if (quellmark::Result described = symbol.Describe(dpi, chosen); !described)
      return FromLibrary(described);
  }
  // The line names a symbol that was written, so it follows the file.
  auto tell = [&](qm::CliResult done) {
    if (done.ok() && request.verbose)
      std::fprintf(stderr, "quellmark-render: %s\n", chosen.c_str());
    // --verify passes what no reader here reads; the person is told so.
    if (done.ok() && request.verify.value_or(false) && !qm::IsVerifiedSymbology(request.codeType))
      std::fprintf(stderr,
                   "quellmark-render: --verify: no reader here reads %s; written unverified\n",
                   std::string(qm::FindSymbology(request.codeType)->label).c_str());
    return done;
  };
  // The dry run has drawn the symbol already, so what the export reports is
  // the file or the system, not the data.
  if (request.output == "-") {
    std::string bytes;
    quellmark::Result made = symbol.RenderFile(format, dpi, bytes, file.bits);
    if (made.status == quellmark::Status::kNotVerified) return FromLibrary(made);
    if (!made) return qm::SystemError(std::move(made.message));
    return tell(WriteStandardOutput(bytes));
  }
  quellmark::Result saved = symbol.Save(request.output, format, dpi, file.bits);
  if (saved.status == quellmark::Status::kNotVerified) return FromLibrary(saved);
  if (!saved) return qm::SystemError(std::move(saved.message));
  return tell({});
}

int Finish(const qm::CliResult& result) {
  if (!result.ok()) std::fprintf(stderr, "quellmark-render: %s\n", result.message.c_str());
  return static_cast<int>(result.exit);
}

int Run(int argc, char** argv) {
  qm::SetDefaultSettings();
  qm::CliRequest request;
  const qm::CliResult parsed = qm::ParseCommandLine(argc, argv, request);
  if (request.help) {
    // The help is longer than the buffer: a failed write shows in the error
    // flag, which the final flush alone would not report.
    const bool written = std::fputs(qm::CliUsage().c_str(), stdout) >= 0;
    return written && std::fflush(stdout) == 0 && std::ferror(stdout) == 0
               ? 0
               : static_cast<int>(qm::CliExit::kSystem);
  }
  if (request.version) {
    std::printf("quellmark-render %s\n", QUELLMARK_VERSION);
    return std::fflush(stdout) == 0 ? 0 : static_cast<int>(qm::CliExit::kSystem);
  }
  if (!parsed.ok()) return Finish(parsed);
  int status = 0;
  if (request.batch) {
    status = qm::RunBatchCommand(request);
  } else {
    status = Finish(RenderOne(request));
  }
  return status;
}

}  // namespace

// Running out of memory anywhere (a huge symbol under a memory limit) is
// one line and the system's exit status, never an abort.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  std::fputs("quellmark-render: There is not enough memory for the image.\n", stderr);
  return static_cast<int>(qm::CliExit::kSystem);
}
