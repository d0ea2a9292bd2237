// Glyphory: turns a font into one image per character code.
#include <QApplication>

#include <csignal>

#include "ui/dialogs.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  // A file-size limit makes a write fail with EFBIG, reported for that file,
  // instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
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
