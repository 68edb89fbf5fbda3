// SPDX-License-Identifier: Apache-2.0
// quellmark: the desktop program.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "quellmark/version.h"
#include "ui/main_app.h"

namespace {

constexpr const char* kUsage =
    "usage: quellmark [--help | --version] [Qt options]\n"
    "Opens the Quellmark window: pick a symbology, type the data, and copy,\n"
    "save or print the symbol at its true size.\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "Qt's own options (-platform NAME, -style NAME, -display DISPLAY, ...) are\n"
    "passed to Qt. quellmark-render(1) makes symbols without the window.\n"
    "Exit status: 0 when the window was closed or the help or version was\n"
    "printed, 2 for an option the program does not know.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window system is reached, so they work without a
  // display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("quellmark %s\n", QUELLMARK_VERSION);
      return 0;
    }
  }
  QApplication app(argc, argv);
  // Qt has taken the options it knows out of argv; anything left is ours,
  // and the window takes no arguments.
  if (argc > 1) {
    std::fprintf(stderr, "quellmark: unknown option %s (see --help)\n", argv[1]);
    return 2;
  }
  qm::ui::CMainApp theApp;
  return theApp.InitInstance();
}
