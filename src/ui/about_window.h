// The about window `frmAbout`: the program's read-me in the interface
// language, its version and the files in use. It is non-modal, exists at
// most once and is destroyed when it is closed.
#pragma once

#include <QList>
#include <QWidget>
#include <string>
#include <string_view>

#include "settings/file_locations.h"
#include "ui/readme_view.h"

class QLabel;

namespace glyphory {

class TElidedLabel;

class TfrmAbout : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 506;
  static constexpr int kClientHeight = 398;

  // "readme.txt" is looked up in the data folders each time the window is
  // shown; the part of the read-me shown is the one of `language`, a section
  // of "lang.ini" (Windows-1251) whose Locale key names its language. Lines
  // below the version say which files are in use.
  TfrmAbout(FileLocations files, std::string language, QWidget* parent = nullptr);
  // The same for a portable program in `programFolder` (ending in "/").
  TfrmAbout(const std::string& programFolder, std::string language, QWidget* parent = nullptr);

  // Shows the read-me read last in another language.
  void SetLanguage(std::string language);

  [[nodiscard]] TReadmeView* memReadme() const { return memReadme_; }
  [[nodiscard]] QLabel* versionLabel() const { return versionLabel_; }
  // One line per place in use, in the order PlacesInUse gives them.
  [[nodiscard]] QList<TElidedLabel*> fileLabels() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void CreateFileLabels();
  void LoadReadme();
  void ShowReadme();
  [[nodiscard]] std::string ReadmeLanguage() const;
  void CentreOnDesktop();

  FileLocations files_;
  std::string language_;
  std::string readme_;  // the file's bytes as read when the window was shown
  TReadmeView* memReadme_ = nullptr;
  QLabel* versionLabel_ = nullptr;
  QWidget* filesBox_ = nullptr;
};

// The help button's action: shows the about window in `language` (a section
// of "lang.ini"), creating it on the first call; while it exists, a call
// switches it to `language` and brings it forward with the focus in the memo.
TfrmAbout* ShowAbout(const FileLocations& files, QWidget* parent, std::string_view language = {});
TfrmAbout* ShowAbout(const std::string& programFolder, QWidget* parent, std::string_view language = {});
// The about window, or nullptr while there is none (it clears itself when it
// is closed and destroyed).
[[nodiscard]] TfrmAbout* AboutWindow();

}  // namespace glyphory
