// quellmark-render: draws symbols with the program's renderers and saves
// them as TIFF files, without the desktop window.
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/batch.h"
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

int qtArgc = 1;
std::unique_ptr<QGuiApplication> app;

// Text needs fonts, and fonts need a GUI application (no window is ever
// shown). A symbol without text needs neither, and starting them is most
// of what a short run costs, so they start only when a symbol needs them.
void StartFonts(char** argv) {
  if (app) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  app = std::make_unique<QGuiApplication>(qtArgc, argv);
}

int Finish(const qm::CliResult& result) {
  if (!result.ok()) std::fprintf(stderr, "quellmark-render: %s\n", result.message.c_str());
  return static_cast<int>(result.exit);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietMessages);
  qm::SetDefaultSettings();
  qm::CliRequest request;
  const qm::CliResult parsed = qm::ParseCommandLine(argc, argv, request);
  if (request.help) {
    std::fputs(qm::CliUsage().c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : static_cast<int>(qm::CliExit::kSystem);
  }
  if (request.version) {
    std::printf("quellmark-render %s\n", QUELLMARK_VERSION);
    return std::fflush(stdout) == 0 ? 0 : static_cast<int>(qm::CliExit::kSystem);
  }
  if (!parsed.ok()) return Finish(parsed);
  int status = 0;
  if (request.batch) {
    status = qm::RunBatchCommand(request, [argv] { StartFonts(argv); });
  } else {
    if (qm::DrawsText(request, qm::linearSettings, qm::pdf417Settings, qm::dataMatrixSettings,
                      qm::qrCodeSettings)) {
      StartFonts(argv);
    }
    // The dry run inside ApplyRequest has drawn the symbol already, so what
    // the save reports is the file or the system, not the data.
    qm::CliResult result = qm::ApplyRequest(request);
    if (result.ok()) {
      std::string error = qm::SaveSymbolTiff(request.output, request.resolution);
      if (!error.empty()) result = qm::SystemError(std::move(error));
    }
    status = Finish(result);
  }
  app.reset();
  return status;
}
