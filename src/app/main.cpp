// Glyphory: turns a font into one image per character code.
#include <QApplication>
#include <QIcon>

#include <csignal>

#include "settings/file_locations.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace {

// The desktop entry's name (without ".desktop"): the desktop matches the
// window to its menu entry and icon by it.
constexpr const char* kDesktopFileName = "org.glyphory.Glyphory";
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon compiled into the program, in the hicolor theme's sizes.
QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : kIconSizes) {
    icon.addFile(QStringLiteral(":/icons/%1x%1/glyphory.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A file-size limit makes a write fail with EFBIG, reported for that file,
  // instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glyphory"));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
  QApplication::setWindowIcon(ProgramIcon());
  // The running binary's full path: beside it lie the data files of a
  // portable program; an installed one uses the XDG folders.
  const std::string executablePath = QApplication::applicationFilePath().toStdString();
  const glyphory::FileLocations files = glyphory::LocateFiles(executablePath, glyphory::CurrentXdgEnvironment());
  glyphory::PrepareConfigFolder(files);
  glyphory::QtDialogs dialogs;
  glyphory::TfrmMain frmMain(files, dialogs);
  dialogs.SetParent(&frmMain);
  frmMain.show();
  return QApplication::exec();
}
