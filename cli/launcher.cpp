// quellmark-render: the common case, one symbol without text saved as a
// 24-bit TIFF file, is made here with the grey raster and the PackBits
// writer, which need no Qt, so the run does not pay for loading the Qt
// libraries. Every other request (text, other formats, standard output,
// batches, help) runs quellmark-render-qt, the whole program, in this
// process's place, with the same arguments. Both make the same bytes.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/options.h"
#include "core/settings.h"
#include "output/active_symbol.h"
#include "output/file_save.h"
#include "output/gray_raster.h"
#include "output/tiff_packbits.h"

namespace {

constexpr const char* kWholeProgram = "quellmark-render-qt";

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  std::string p(path);
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

// Runs the whole program in this process's place; returns only on failure.
[[noreturn]] void RunWholeProgram(char** argv) {
  const std::string folder = ExecutableFolder();
  // Beside this program in the build tree, in libexec once installed.
  for (const std::string& candidate :
       {folder + "/" + kWholeProgram, folder + "/" QM_LIBEXEC_RELATIVE "/" + kWholeProgram}) {
    execv(candidate.c_str(), argv);
  }
  std::fprintf(stderr, "quellmark-render: %s cannot be started: %s\n", kWholeProgram,
               std::strerror(errno));
  std::exit(static_cast<int>(qm::CliExit::kSystem));
}

int Finish(const qm::CliResult& result) {
  if (!result.ok()) std::fprintf(stderr, "quellmark-render: %s\n", result.message.c_str());
  return static_cast<int>(result.exit);
}

}  // namespace

int main(int argc, char** argv) {
  qm::SetDefaultSettings();
  qm::CliRequest request;
  const qm::CliResult parsed = qm::ParseCommandLine(argc, argv, request);
  qm::ExportOptions file;
  const bool simple = parsed.ok() && !request.help && !request.version && !request.batch &&
                      request.output != "-" && qm::ChooseExport(request, file).ok() &&
                      file.format == qm::FileFormat::kTiff && file.bits == 24 &&
                      request.resolution > 0 && request.resolution <= 32767 &&
                      !qm::DrawsText(request, qm::linearSettings, qm::pdf417Settings,
                                     qm::dataMatrixSettings, qm::qrCodeSettings);
  if (!simple) RunWholeProgram(argv);

  qm::CliResult result = qm::ApplyRequest(request);
  if (!result.ok()) return Finish(result);
  qm::GrayRaster raster;
  qm::RefusalReason refusal;
  std::string error;
  const int32_t dpi = request.resolution;
  switch (qm::RenderSymbolRaster(
      dpi, qm::renderTarget.margin,
      [](qm::RenderTarget& target) { return qm::RenderSymbol(target, qm::ActiveSymbolSettings()); },
      raster, refusal, error)) {
    case qm::RasterOutcome::kDrawn:
      break;
    case qm::RasterOutcome::kHasText:
      RunWholeProgram(argv);
    case qm::RasterOutcome::kRefused:
      return Finish(qm::Refused(qm::RefusalMessage(refusal, qm::linearSettings.codeType, dpi)));
    case qm::RasterOutcome::kTooLarge:
      return Finish(qm::Refused(error));
  }
  std::string bytes;
  error = qm::EncodeTiffPackBits(raster, dpi, bytes);
  if (error.empty()) error = qm::SaveFileContents(request.output, bytes);
  if (!error.empty()) return Finish(qm::SystemError(std::move(error)));
  return 0;
}
