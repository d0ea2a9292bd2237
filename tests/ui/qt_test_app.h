// The one Qt application object the window tests need, made on first use
// (or the one that exists already).
#pragma once

#include <QApplication>

namespace glyphory::test {

inline QApplication& TestApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return *existing;
  }
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at the process's exit the toolkit's own statics (the
  // font cache that the removal of application fonts touches) are gone first.
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

}  // namespace glyphory::test
