// quellmark-render: draws one symbol with the program's renderers and saves
// it as a TIFF file, without the desktop window.
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <string>

#include "cli/options.h"
#include "core/settings.h"
#include "output/tiff_export.h"
#include "quellmark/version.h"

namespace {

// Qt's own notices (a missing runtime folder and the like) would break the
// promise of one line on standard error; keep only fatal ones.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg || type == QtCriticalMsg) {
    std::fprintf(stderr, "quellmark-render: %s\n", message.toLocal8Bit().constData());
  }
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
  if (request.help) {
    std::fputs(qm::kCliUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : static_cast<int>(qm::CliExit::kSystem);
  }
  if (request.version) {
    std::printf("quellmark-render %s\n", QUELLMARK_VERSION);
    return std::fflush(stdout) == 0 ? 0 : static_cast<int>(qm::CliExit::kSystem);
  }
  if (!parsed.ok()) return Finish(parsed);

  qInstallMessageHandler(QuietMessages);
  // Fonts need a GUI application; no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  // The dry run inside ApplyRequest has drawn the symbol already, so what
  // the save reports is the file or the system, not the data.
  qm::CliResult result = qm::ApplyRequest(request);
  if (result.ok()) {
    std::string error = qm::SaveSymbolTiff(request.output, request.resolution);
    if (!error.empty()) result = qm::SystemError(std::move(error));
  }
  return Finish(result);
}
