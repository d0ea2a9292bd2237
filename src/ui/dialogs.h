// The window's modal dialogs behind one seam: message box, error box and the
// two pickers. The program uses the Qt dialogs; tests put a recorder in their
// place, so no test ever blocks on a dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace glyphory {

// The error box's text: the message, with a full stop appended when it does
// not end in one.
[[nodiscard]] QString ErrorBoxText(const QString& message);

// The font file picker's filters: the font files the text service reads
// ("*.ttf" first, then OpenType, collections and web fonts), then all files.
[[nodiscard]] QStringList FontFileFilters();

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Modal message with one OK button, titled with the application title.
  virtual void Message(const QString& text) = 0;
  // The application's error box: ErrorBoxText, error icon, one OK button.
  virtual void ErrorBox(const QString& message) = 0;
  // A message with the error icon and one OK button, text as given.
  virtual void ErrorMessage(const QString& text) = 0;
  // The message of a code that failed during a run, with OK and a second
  // button captioned `stopCaption`; true when the user chose that one.
  [[nodiscard]] virtual bool CodeFailure(const QString& text, const QString& stopCaption) = 0;
  // Folder picker opened on `start`; nothing when cancelled.
  virtual std::optional<QString> ChooseFolder(const QString& start) = 0;
  // Font file picker (FontFileFilters); nothing when cancelled.
  virtual std::optional<QString> ChooseFontFile() = 0;
  // Text file picker ("*.txt" or all files) for a code list from text;
  // nothing when cancelled.
  virtual std::optional<QString> ChooseTextFile() = 0;
};

// The real dialogs, over QMessageBox and QFileDialog.
class QtDialogs final : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Message(const QString& text) override;
  void ErrorBox(const QString& message) override;
  void ErrorMessage(const QString& text) override;
  bool CodeFailure(const QString& text, const QString& stopCaption) override;
  std::optional<QString> ChooseFolder(const QString& start) override;
  std::optional<QString> ChooseFontFile() override;
  std::optional<QString> ChooseTextFile() override;

 private:
  QWidget* parent_;
};

}  // namespace glyphory
