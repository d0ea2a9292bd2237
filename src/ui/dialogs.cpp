/*
 * Implements the Qt side of the dialog seam: each message is a modal QMessageBox titled with the
 * application name and shown as plain text, and each picker is a modal dialog whose cancel becomes
 * an empty optional. QtDialogs keeps only the parent widget the dialogs open over, which SetParent
 * can change between calls.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace glyphory {

// Only a trailing full stop is checked: "Failed." stays, "Failed" becomes "Failed.", and an empty
// message becomes a lone ".".
QString ErrorBoxText(const QString& message) {
  if (message.endsWith(QLatin1Char('.'))) {
    return message;
  }
  return message + QLatin1Char('.');
}

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);  // texts may come from files: never rich text
  box.exec();
}

}  // namespace

// A filter of patterns alone shows them as its name.
QStringList FontFileFilters() {
  // The font filter comes first, so the picker opens with it selected.
  return {QStringLiteral("*.ttf *.otf *.ttc *.otc *.woff *.woff2"), QStringLiteral("All files (*)")};
}

void QtDialogs::Message(const QString& text) { ShowBox(parent_, QMessageBox::NoIcon, text); }

// Unlike ErrorMessage, the text goes through ErrorBoxText first.
void QtDialogs::ErrorBox(const QString& message) { ShowBox(parent_, QMessageBox::Critical, ErrorBoxText(message)); }

void QtDialogs::ErrorMessage(const QString& text) { ShowBox(parent_, QMessageBox::Critical, text); }

// OK goes on with the next code; the second button (also Escape) stops the run.
bool QtDialogs::CodeFailure(const QString& text, const QString& stopCaption) {
  // Built by hand rather than with a static helper so a second button with its own caption can be
  // added.
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok, parent_);
  box.setTextFormat(Qt::PlainText);
  QPushButton* stop = box.addButton(stopCaption, QMessageBox::RejectRole);
  // The object name lets the button be found with findChild.
  stop->setObjectName(QStringLiteral("stopButton"));
  box.setDefaultButton(QMessageBox::Ok);
  // Escape clicks the stop button, so clickedButton reports it and the run stops; closing with OK
  // or Enter returns false.
  box.setEscapeButton(stop);
  box.exec();
  return box.clickedButton() == stop;
}

std::optional<QString> QtDialogs::ChooseFolder(const QString& start) {
  const QString folder = QFileDialog::getExistingDirectory(parent_, QString(), start);
  // An empty result means the picker was cancelled.
  if (folder.isEmpty()) {
    return std::nullopt;
  }
  return folder;
}

std::optional<QString> QtDialogs::ChooseFontFile() {
  QFileDialog dialog(parent_);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(FontFileFilters());
  // The suffix is only added to a name typed without one.
  dialog.setDefaultSuffix(QStringLiteral("ttf"));
  // A rejected dialog or an empty selection gives nothing; otherwise the first selected file is
  // returned, the only one in ExistingFile mode.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().front();
}

std::optional<QString> QtDialogs::ChooseTextFile() {
  QFileDialog dialog(parent_);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("*.txt (*.txt)"), QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().front();
}

}  // namespace glyphory
