// quellmark-render: draws one symbol with the program's renderers and saves
// it as a TIFF file, without the desktop window.
#include <QGuiApplication>
#include <QString>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/options.h"
#include "core/settings.h"
#include "output/tiff_export.h"

namespace {

// Qt's own notices (a missing runtime folder and the like) would break the
// promise of one line on standard error; keep only fatal ones.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg || type == QtCriticalMsg) {
    std::fprintf(stderr, "quellmark-render: %s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietMessages);
  // Fonts need a GUI application, but no window is ever shown: the
  // off-screen platform always, whatever platform the environment names
  // (a display that is not there would abort the program).
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  qm::SetDefaultSettings();
  qm::CliRequest request;
  std::string error = qm::ParseCommandLine(argc, argv, request);
  if (request.help) {
    std::fputs(qm::kCliUsage, stdout);
    return 0;
  }
  if (error.empty()) error = qm::ApplyRequest(request);
  if (error.empty()) error = qm::SaveSymbolTiff(request.output, request.resolution);
  if (!error.empty()) {
    std::fprintf(stderr, "quellmark-render: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
