// The main window: every option control, the Start / Stop / Exit buttons, the
// live preview and the settings load and save. The exports themselves run in
// the core; the window answers their questions through RunHost.
#pragma once

#include <QTranslator>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "batch/export_mode.h"
#include "batch/run_host.h"
#include "batch/run_options.h"
#include "batch/run_summary.h"
#include "platform/text_service.h"
#include "platform/logfont.h"
#include "settings/file_locations.h"
#include "settings/language_table.h"
#include "settings/font_files.h"
#include "settings/ini_store.h"
#include "settings/settings_keys.h"
#include "ui/main_window_form.h"

namespace glyphory {

class Dialogs;
class TfrmPageView;

// The font file this program has registered and not yet unregistered (UTF-8
// path), or empty.
extern std::string RegisteredFontFile;

class TfrmMain : public QWidget, public RunHost {
  Q_OBJECT

 public:
  // `files` says where the settings, "log.ini" and the data files are
  // (LocateFiles for the running program).
  TfrmMain(FileLocations files, Dialogs& dialogs, QWidget* parent = nullptr);
  // A portable program: `executablePath` is its own full path, the settings
  // file is named after it with the extension replaced by ".ini" ("Glyph2"
  // keeps its settings in "Glyph2.ini"), and the data files lie beside it.
  TfrmMain(const std::string& executablePath, Dialogs& dialogs, QWidget* parent = nullptr);
  ~TfrmMain() override;
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  [[nodiscard]] const std::string& ProgramFolder() const { return files_.programFolder; }
  [[nodiscard]] const TIniStore& Settings() const { return ini_; }

  // Handlers, named after the control and event they serve.
  void FormShow();
  void FormClose();
  void LoadSettings();
  void SaveSettings();
  void bbtStartClick();
  void bbtStartBMPClick();
  void bbtStopClick();
  void bbtCloseClick();
  void bbtHelpClick();
  void FontListClick();
  void cbItalicClick();
  void cedFontColChange();
  void sedOkontChange();
  void tbFHalfTrChange();
  void tbEHalfTrChange();
  void tbBgHalfTrChange();
  void gbOtherFontCheckBoxClick();
  void edoFontButtonClick();
  void btedOutFolderButtonClick();
  void cbCharsetChange();
  void UpdateNamePreview();
  void UpdateMetricsControls();
  // Enables what applies to the alpha model and the distance field.
  void cbAlphaChange();
  void FallbackFileWanted();
  // Fills the code field with the code list of a chosen text file's characters.
  void btCodesFromClick();
  void btCodesFromFaceClick();
  void cbLangSelect();
  // Sets the 38 language places from a section (Windows-1251) of "lang.ini".
  void ApplyLanguage(const std::string& section);
  void UseToolkitLanguage(const std::string& locale);
  void rgPaintClick();
  void UpdatePreview();
  void LockControls() override;
  void UnlockControls() override;

  // RunHost: the options as the controls (and, for the settings without a
  // control, the settings file) hold them now.
  std::string CodesText() override;
  LOGFONT FontRecord() override { return composedFont_; }
  RunOptions Options() override;
  void ShowMessage(const std::string& text) override;
  void ReportCodeFailure(const std::string& message, const std::string& cause) override;
  void ProcessEvents() override;
  void SetProgressRange(int maximum) override;
  void SetProgress(int position) override;
  void SetPhase(RunPhase phase, int done, int total) override;

 public:
  // The first showing restores the window's placement before the window
  // manager sees the window, so that it frames it exactly there.
  void setVisible(bool visible) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ConnectHandlers();
  void ClearRunEndOnOptionChanges();

  // Runs a handler; an error escaping it goes to the error box.
  template <typename Handler>
  void Guarded(Handler handler);
  void ShowError(const std::exception& error);
  void RunExportGuarded(ExportMode mode);
  [[nodiscard]] std::string CharMapPath() const;
  void ShowRunEnd(const RunSummary& summary);
  void EndRunDisplay();
  void ClearRunEnd();
  [[nodiscard]] std::array<QWidget*, 10> RunLockedControls() const;

  void RestorePlacement();
  [[nodiscard]] SettingValue ReadKey(SettingId id) const;
  void SetComposedFace(const std::string& faceName);
  void RegisterCustomFont(const std::string& path);
  void RefuseFontFile(const std::string& path);
  [[nodiscard]] QString LanguageMessage(MessageText message) const;
  [[nodiscard]] GlyphText PreviewText(CodeKind kind) const;
  void UnregisterCustomFont();
  void FontListItemClicked();
  void UpdateCaption(QGroupBox* group, const QSlider* slider);
  void OpenLogWindow();
  void StartLanguage();
  void FillLanguages(const std::vector<std::string>& names);

  FileLocations files_;
  Dialogs& dialogs_;
  TIniStore ini_;
  TIniStore lini_;
  bool centre_ = true;
  bool placed_ = false;
  bool shown_ = false;
  std::optional<FontFileRegistration> customFont_;  // RegisteredFontFile with the text service
  int appFontId_ = -1;  // RegisteredFontFile in the toolkit's font database
  LOGFONT composedFont_;
  QTranslator toolkitTexts_;  // Qt's own texts in the interface language
  // The run phases' names in the interface language (the built-in ones until
  // a language is applied), read once per language, not per page written.
  PhaseTexts phaseTexts_ = ReadPhaseTexts(TIniStore(""), "");
  // The messages in the interface language, read with the run phases' names:
  // the window's own, and those of the export's errors its runs report.
  MessageTexts messageTexts_ = ReadMessageTexts(TIniStore(""), "");
  // A run that takes its options once is under way: the Start buttons are
  // locked too, since a run nested in it would clear its stop request.
  bool runTakesOptionsOnce_ = false;

  MainWindowForm ui_;  // the controls, owned by Qt's parent chain
  TfrmPageView* pageView_ = nullptr;  // the live atlas page view, a child window
};

}  // namespace glyphory
