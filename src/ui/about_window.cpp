#include "ui/about_window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "settings/ini_store.h"
#include "settings/language_table.h"
#include "ui/elided_label.h"
#include "ui/form_placement.h"
#include "ui/readme_text.h"
#include "ui/readme_view.h"

namespace glyphory {

namespace {

constexpr const char* kReadmeFileName = "readme.txt";
constexpr const char* kVersionPlaceholder = "#VERSION";
constexpr double kOpacity = 220.0 / 255.0;

QPointer<TfrmAbout>& AboutSlot() {
  static QPointer<TfrmAbout> window;
  return window;
}

// The whole file; empty when it is missing or unreadable.
std::string ReadFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TfrmAbout::TfrmAbout(const std::string& programFolder, std::string language, QWidget* parent)
    : TfrmAbout(PortableLocations(programFolder + kWindowProgramName), std::move(language), parent) {}

TfrmAbout::TfrmAbout(FileLocations files, std::string language, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      files_(std::move(files)),
      language_(std::move(language)) {
  setObjectName("frmAbout");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("Для справки..."));
  setWindowOpacity(kOpacity);
  setFixedSize(kClientWidth, kClientHeight);
  CreateControls();
}

void TfrmAbout::CreateControls() {
  // The children are owned by the window.
  memReadme_ = new TReadmeView(this);
  memReadme_->setObjectName("memReadme");
  memReadme_->setGeometry(8, 8, 489, 281);
  memReadme_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  versionLabel_ = new QLabel(QString("Glyphory v") + kVersionPlaceholder, this);
  versionLabel_->setObjectName("RzLabel3");
  versionLabel_->setTextFormat(Qt::PlainText);
  versionLabel_->move(16, 296);

  CreateFileLabels();

  auto* okButton = new QPushButton("OK", this);
  okButton->setObjectName("BitBtn1");
  okButton->setGeometry(384, 360, 113, 25);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QWidget::close);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

// Which files are in use, a line each, left of the OK button: each path is
// cut in its middle to the room there is, its tool tip holds all of it.
void TfrmAbout::CreateFileLabels() {
  filesBox_ = new QWidget(this);
  filesBox_->setObjectName("lbFiles");
  filesBox_->setGeometry(16, 314, 360, 80);
  auto* lines = new QVBoxLayout(filesBox_);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(1);
  for (const PlaceInUse& place : PlacesInUse(files_)) {
    lines->addWidget(new TElidedLabel(QString::fromStdString(place.caption + ": "),
                                      QString::fromStdString(place.where), filesBox_));
  }
  lines->addStretch(1);
}

QList<TElidedLabel*> TfrmAbout::fileLabels() const {
  return filesBox_->findChildren<TElidedLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

void TfrmAbout::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LoadReadme();
  versionLabel_->setText(versionLabel_->text().replace(kVersionPlaceholder, GLYPHORY_VERSION));
  versionLabel_->adjustSize();
  CentreOnDesktop();
}

void TfrmAbout::SetLanguage(std::string language) {
  if (language != language_) {
    language_ = std::move(language);
    ShowReadme();
  }
}

void TfrmAbout::LoadReadme() {
  readme_ = ReadFile(files_.DataFile(kReadmeFileName));
  ShowReadme();
}

void TfrmAbout::ShowReadme() { memReadme_->SetReadme(ReadmeText(ReadmePart(readme_, ReadmeLanguage()))); }

// The language the interface's section of "lang.ini" names; empty when it
// names none.
std::string TfrmAbout::ReadmeLanguage() const {
  if (language_.empty()) {
    return {};
  }
  const TIniStore languages(files_.DataFile(kLanguageFileName));
  return languages.ReadString(language_, kLocaleLanguageKey, "");
}

void TfrmAbout::CentreOnDesktop() {
  if (const QScreen* desktop = screen()) {
    move(CentredIn(desktop->availableGeometry(), frameGeometry().size()).topLeft());
  }
}

TfrmAbout* ShowAbout(const std::string& programFolder, QWidget* parent, std::string_view language) {
  return ShowAbout(PortableLocations(programFolder + kWindowProgramName), parent, language);
}

TfrmAbout* ShowAbout(const FileLocations& files, QWidget* parent, std::string_view language) {
  QPointer<TfrmAbout>& slot = AboutSlot();
  if (slot) {
    slot->SetLanguage(std::string(language));
  } else {
    // Qt owns the window: it deletes itself when closed (or goes with its
    // parent), and the guarded reference then clears itself.
    slot = new TfrmAbout(files, std::string(language), parent);
    slot->show();
  }
  // The window takes the keyboard at once, so Escape closes it.
  slot->raise();
  slot->activateWindow();
  slot->memReadme()->setFocus();
  return slot;
}

TfrmAbout* AboutWindow() { return AboutSlot().data(); }

}  // namespace glyphory
