#include "cli/cli_run.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "batch/code_list.h"
#include "batch/code_step.h"
#include "batch/code_text.h"
#include "batch/export_code.h"
#include "batch/error_messages.h"
#include "batch/export_run.h"
#include "batch/export_sinks.h"
#include "batch/fallback_faces.h"
#include "batch/glyph_pipeline.h"
#include "batch/name_format.h"
#include "batch/output_folder.h"
#include "batch/stop_flag.h"
#include "cli/cli_host.h"
#include "cli/named_input.h"
#include "cli/progress_line.h"
#include "platform/code_page.h"
#include "platform/font_registry.h"
#include "image/png_writer.h"
#include "platform/file_output.h"
#include "settings/charset_table.h"
#include "settings/ini_store.h"
#include "settings/language_table.h"

namespace glyphory::cli {

namespace {

constexpr const char* kOutOfMemoryText = "Out of memory.";

// An error's message as the terminal shows it: in the run's language where
// the language table words the error (`texts`).
std::string ErrorText(const std::exception& error, const std::optional<MessageTexts>& texts) {
  return IsOutOfMemory(error) ? kOutOfMemoryText : LanguageErrorText(error, texts);
}

// The message a usage error quotes: the error's in the run's language, or
// its own.
std::string QuotedMessage(const std::exception& error, const ResolvedRun& r) {
  std::optional<std::string> worded = WordedMessage(error, r.options.messageTexts);
  return worded ? std::move(*worded) : std::string(error.what());
}

// The distance field's settings, the descriptor's name, and the names of the
// files it lists, are checked before anything is written.
void CheckMetrics(const CliOptions& cli, const ResolvedRun& r) {
  if (cli.mode == ExportMode::Png) {
    try {
      CheckFieldOptions(r.options.glyph);
    } catch (const EFieldOptionsError& error) {
      throw EUsageError("--sdf: " + QuotedMessage(error, r));
    }
  }
  if (cli.mode != ExportMode::Png || !r.options.metrics.Active()) {
    return;
  }
  try {
    CheckMetricsName(r.options.metrics.name);
  } catch (const EMetricsNameError& error) {
    throw EUsageError("--fnt-name: " + QuotedMessage(error, r));
  }
  if (r.options.metrics.layout == GlyphLayout::Files) {
    try {
      CheckDescribedNameFormat(r.options.pngNameFormat);
    } catch (const EMetricsNameError& error) {
      throw EUsageError("--png-name-format: " + QuotedMessage(error, r));
    }
  }
}

// A fallback that gives no face is refused before anything is written.
void CheckFallbacks(const ResolvedRun& r) {
  if (r.options.fallbacks.empty()) {
    return;  // the main face's record (which reads its font file) is not needed
  }
  try {
    (void)FallbackFaces(r.options.fallbacks, ComposeRecord(r));
  } catch (const EFallbackFaceError& error) {
    throw EUsageError("--fallback-font: " + QuotedMessage(error, r));
  }
}

// "a", "a and b", or for more atlas pages "3 pages (font_0.png to
// font_2.png) and font.fnt".
std::string FileListText(const std::vector<std::string>& pages, const std::string& descriptor) {
  if (pages.size() <= 1) {
    return pages.empty() ? descriptor : pages[0] + " and " + descriptor;
  }
  return std::to_string(pages.size()) + " pages (" + pages.front() + " to " + pages.back() + ") and " + descriptor;
}

// What the export put into the folder: one file per code, or in the atlas
// layout the pages and the descriptor that hold the glyphs.
std::string WrittenText(const RunSummary& summary, bool atlas, const std::string& folder) {
  const std::string counts = std::to_string(summary.written) + " of " + std::to_string(summary.codes);
  const bool finished = !summary.descriptor.empty();
  if (atlas) {
    return finished ? "Packed " + counts + " glyphs into " + FileListText(summary.pages, summary.descriptor) + " in " +
                          folder
                    : "Packed " + counts + " glyphs, no page written to " + folder;
  }
  const std::string besides = finished ? " and " + summary.descriptor : std::string();
  return "Wrote " + counts + " files" + besides + " to " + folder;
}

void CheckNamedInputs(const CliOptions& cli) {
  if (cli.settingsNamed) {
    CheckNamedInput("--settings", cli.settingsPath);
  }
  if (cli.charMapPath) {
    CheckNamedInput("--charmap", *cli.charMapPath);
  }
}

// A name format whose names would leave the output folder is refused before
// anything is written (a BMP format of the wrong kind stays a per-code
// failure, as in the window). A PNG format is an extension with nothing to
// keep: a wrong kind is refused as well.
void CheckNameFormat(const CliOptions& cli, const ResolvedRun& r) {
  if (cli.mode == ExportMode::Png) {
    try {
      (void)FormatFileName(r.options.pngNameFormat, 0, ZeroFlag::Pads);
    } catch (const std::exception& error) {
      throw EUsageError("--png-name-format: " + QuotedMessage(error, r));
    }
    return;
  }
  try {
    (void)FormatFileName(r.options.bmpNameFormat, 0);
  } catch (const EOutputNameError& error) {
    throw EUsageError("--name-format: " + QuotedMessage(error, r));
  } catch (const ENameFormatError&) {
  }
}

// What the command line's run tells: each failed code on its own line, the
// progress on a terminal.
class TerminalReports final : public RunReports {
 public:
  TerminalReports(std::ostream& err, bool progress) : err_(err), progress_(err, 0, progress) {}

  void ShowMessage(const std::string& text) override { err_ << Cp1251ToUtf8(text) << "\n"; }
  void ReportCodeFailure(const std::string& message, const std::string& cause) override {
    progress_.Finish();
    err_ << Cp1251ToUtf8(message) << " " << MessageToUtf8(cause) << "\n";
  }
  void ProcessEvents() override {}
  void LockControls() override {}
  void UnlockControls() override {}
  void SetProgressRange(int maximum) override { progress_.SetTotal(static_cast<std::size_t>(maximum) + 1); }
  void SetProgress(int position) override { progress_.Update(static_cast<std::size_t>(position) + 1); }

  ProgressLine& Progress() { return progress_; }

 private:
  std::ostream& err_;
  ProgressLine progress_;
};

// Why the code list could not be expanded: the item that is no range, or
// the list's size and the limit; a lack of memory otherwise.
[[noreturn]] void ThrowExpansionRefusal(CliSource& source, const CliOptions& cli) {
  const std::string refusal = CodeListRefusal(source.CodesText());
  if (refusal.empty()) {
    throw std::bad_alloc();
  }
  throw EUsageError((cli.codesFromPath ? "--codes-from: " : "--codes: ") + Cp1251ToUtf8(refusal));
}

// The run with the code list of every character its face has (the face's
// file registered).
ResolvedRun WithCodesOfFace(const ResolvedRun& r) {
  ResolvedRun run = r;
  run.codes = CodeListOfFace(ComposeRecord(r), KindOfCharsetRow(r.charsetRow));
  if (run.codes.empty()) {
    throw EUsageError("--codes-from-face: the face has no character of this character set");
  }
  return run;
}

// The code list's and the folder's refusals as usage errors.
RunSummary RunPlanned(CliSource& source, TerminalReports& reports, const CliOptions& cli) {
  try {
    return RunExport(source, reports, cli.mode, RunPolicy::CommandLine(cli.jobs));
  } catch (const EPlanError& error) {
    switch (error.WhatKind()) {
      case EPlanError::Kind::Expansion:
        ThrowExpansionRefusal(source, cli);
      case EPlanError::Kind::NotANumber:
        throw EUsageError(Cp1251ToUtf8(error.what()));
      case EPlanError::Kind::Empty:
        break;
    }
    throw EUsageError("--codes: the code list holds no codes to export");
  } catch (const EOutputFolderError& error) {
    throw EUsageError(std::string("--out: ") + error.what());
  }
}

int RunExportJobs(const CliOptions& cli, const ResolvedRun& r, std::ostream& err) {
  CheckNameFormat(cli, r);
  CheckMetrics(cli, r);
  CheckFallbacks(r);
  const FontFileRegistration fontFile(r.fontFile);
  CheckFontFileUsable(fontFile, r.fontFileOption);
  CliSource source(cli.codesFromFace ? WithCodesOfFace(r) : r);
  TerminalReports reports(err, !cli.quiet && isatty(STDERR_FILENO) != 0);
  const RunSummary summary = RunPlanned(source, reports, cli);
  reports.Progress().Finish();
  if (StopRequested && summary.codes == 0) {
    return kExitInterrupted;  // interrupted while planning: nothing was written
  }
  if (!summary.finishError.empty()) {
    err << MessageToUtf8(summary.finishError.c_str()) << "\n";
  }
  const bool atlas = cli.mode == ExportMode::Png && r.options.metrics.Active() &&
                     r.options.metrics.layout == GlyphLayout::Atlas;
  // Codes without a Unicode character stay off atlas pages that name glyphs
  // by it; the closing line says so.
  const std::size_t leftOut = atlas ? summary.undescribed : 0;
  if (!cli.quiet) {
    err << WrittenText(summary, atlas, r.options.folder) << " in " << std::fixed << std::setprecision(2)
        << reports.Progress().Elapsed() << " s";
    if (summary.failed != 0) {
      err << "; " << summary.failed << " failed";
    }
    for (const auto& [face, drawn] : summary.fromFallback) {
      err << "; " << drawn << " drawn from " << face;
    }
    if (summary.skippedMissing != 0) {
      err << "; " << summary.skippedMissing << " skipped: "
          << (summary.fromFallback.empty() ? "the face has no glyph" : "no face has the glyph");
    }
    if (summary.undescribed != 0) {
      err << "; " << summary.undescribed << " not described: no Unicode character";
    }
    if (summary.sequencesFilesOnly != 0) {
      err << "; " << summary.sequencesFilesOnly
          << " emoji sequences in files only: the descriptor names single code points";
    }
    const std::size_t accounted = summary.written + summary.failed + summary.skippedMissing + leftOut;
    if (!StopRequested && accounted < summary.codes) {
      err << "; " << summary.codes - accounted << " not drawn: the run ended at a glyph that could not be made";
    }
    err << "\n";
  }
  if (StopRequested) {
    return kExitInterrupted;
  }
  const bool allWritten = summary.written + summary.skippedMissing + leftOut == summary.codes;
  return summary.failed == 0 && allWritten && summary.finishError.empty() ? kExitOk : kExitCodesFailed;
}

int RunPreview(const CliOptions& cli, const ResolvedRun& r, const FileLocations& files, std::ostream& err) {
  const FontFileRegistration fontFile(r.fontFile);
  CheckFontFileUsable(fontFile, r.fontFileOption);
  const std::string sample =
      cli.previewText ? *cli.previewText : ReadPreviewSample(TIniStore(files.DataFile(kLanguageFileName)), r.language);
  if (sample.empty()) {
    // An empty text makes an image without width, which the image refuses
    // with a message about resizing; say what is really wrong.
    err << "The preview text is empty (the language's sample in lang.ini is empty; give one with --text).\n";
    return kExitCodesFailed;
  }
  const CodeKind kind = KindOfCharsetRow(r.charsetRow);
  try {
    // Under UNICODE a sample given on the command line is drawn as typed.
    const GlyphText text =
        cli.previewText && kind == CodeKind::CodePoint ? GlyphText::FromCodePoints(DecodeUtf8(cli.previewTextUtf8))
        : cli.previewText ? GlyphText(*cli.previewText)
                          : SampleGlyphText(sample, kind);
    const auto glyph = RenderPreview(ComposeRecord(r), r.options.glyph, text);
    if (!glyph) {
      err << "The preview could not be drawn.\n";
      return kExitCodesFailed;
    }
    SavePNGToFile(*glyph, cli.previewPath);
  } catch (const std::exception& error) {
    err << ErrorText(error, r.options.messageTexts) << "\n";
    return kExitCodesFailed;
  }
  return kExitOk;
}

}  // namespace

int RunCommandLine(const CliOptions& cli, const std::string& programFolder, std::ostream& out, std::ostream& err) {
  return RunCommandLine(cli, PortableLocations(programFolder + kWindowProgramName), out, err);
}

int RunCommandLine(const CliOptions& cli, const FileLocations& files, std::ostream& out, std::ostream& err) {
  switch (cli.action) {
    case Action::Help:
      out << UsageText(files);
      return kExitOk;
    case Action::Version:
      out << "glyphory-cli " << GLYPHORY_VERSION << "\n";
      return kExitOk;
    case Action::ListCharsets:
      for (const auto& row : CharsetTable) {
        out << row.name << "\n";
      }
      return kExitOk;
    case Action::ListFonts:
      for (const auto& family : FontRegistry::Instance().InstalledFamilies()) {
        out << family << "\n";
      }
      return kExitOk;
    case Action::Export:
    case Action::Preview:
      break;
  }
  std::optional<MessageTexts> messageTexts;  // the run's language, once it is known
  try {
    CheckNamedInputs(cli);
    const ResolvedRun resolved = ResolveRun(cli, files);
    messageTexts = resolved.options.messageTexts;
    return cli.action == Action::Preview ? RunPreview(cli, resolved, files, err) : RunExportJobs(cli, resolved, err);
  } catch (const EUsageError& error) {
    err << error.what() << "\n";
    return kExitUsage;
  } catch (const std::exception& error) {
    err << ErrorText(error, messageTexts) << "\n";
    return IsOutOfMemory(error) ? kExitCodesFailed : kExitUsage;
  }
}

}  // namespace glyphory::cli
