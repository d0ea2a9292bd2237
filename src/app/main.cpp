// Glyphory: turns a font into one image per character code.
#include <QApplication>

#include "ui/dialogs.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glyphory"));
  // The running binary's full path: its folder holds the data files, its
  // name gives the settings file's.
  const std::string executablePath = QApplication::applicationFilePath().toStdString();
  glyphory::QtDialogs dialogs;
  glyphory::TfrmMain frmMain(executablePath, dialogs);
  dialogs.SetParent(&frmMain);
  frmMain.show();
  return QApplication::exec();
}
