// quellmark-render: draws one symbol with the program's renderers and saves
// it as a TIFF, PNG, SVG, PDF or EPS file, or writes it to standard output,
// without the desktop window.
#include <unistd.h>

#include <QGuiApplication>
#include <QString>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/options.h"
#include "core/settings.h"
#include "output/export.h"

namespace {

// Qt's own notices (a missing runtime folder and the like) would break the
// promise of one line on standard error; keep only fatal ones.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg || type == QtCriticalMsg) {
    std::fprintf(stderr, "quellmark-render: %s\n", message.toLocal8Bit().constData());
  }
}

// The file's bytes on standard output, all of them or a reason.
std::string WriteStandardOutput(const qm::ExportOptions& options) {
  std::string bytes;
  std::string error = qm::RenderSymbolFile(options, bytes);
  if (!error.empty()) return error;
  // A reader that goes away early is reported, not a silent death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::string("standard output cannot be written: ") + std::strerror(errno);
    done += static_cast<size_t>(n);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietMessages);
  // Fonts need a GUI application; no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  qm::SetDefaultSettings();
  qm::CliRequest request;
  std::string error = qm::ParseCommandLine(argc, argv, request);
  if (request.help) {
    std::fputs(qm::kCliUsage, stdout);
    return 0;
  }
  qm::ExportOptions exportOptions;
  if (error.empty()) error = qm::ChooseExport(request, exportOptions);
  if (error.empty()) error = qm::ApplyRequest(request);
  if (error.empty()) {
    error = request.output == "-" ? WriteStandardOutput(exportOptions)
                                  : qm::SaveSymbolFile(request.output, exportOptions);
  }
  if (!error.empty()) {
    std::fprintf(stderr, "quellmark-render: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
