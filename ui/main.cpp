// quellmark: the desktop program.
#include <QApplication>

#include "ui/main_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qm::ui::CMainApp theApp;
  return theApp.InitInstance();
}
