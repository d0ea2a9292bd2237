#include "cli/cli_run.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "batch/code_text.h"
#include "batch/export_code.h"
#include "batch/name_format.h"
#include "batch/output_folder.h"
#include "batch/stop_flag.h"
#include "cli/cli_host.h"
#include "cli/named_input.h"
#include "cli/parallel_export.h"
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

int ThreadCount(int requested) {
  if (requested > 0) {
    return requested;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

// The descriptor's name is checked before anything is written.
void CheckMetrics(const CliOptions& cli, const ResolvedRun& r) {
  if (cli.mode != ExportMode::Png || !r.metrics.Active()) {
    return;
  }
  try {
    CheckMetricsName(r.metrics.name);
  } catch (const EMetricsNameError& error) {
    throw EUsageError(std::string("--fnt-name: ") + error.what());
  }
}

// Writes the descriptor (and the atlas pages) of the glyphs written and puts
// their names into `files`; false with a message when that fails.
bool FinishMetrics(MetricsCollector& metrics, CliHost& host, ExportFolder& folder, int threads,
                   std::vector<std::string>& files, std::ostream& err) {
  try {
    files = metrics.Finish(host.FontRecord(), host.Options(), folder, threads);
    return true;
  } catch (const std::bad_alloc&) {
    err << kOutOfMemoryMessage << "\n";
  } catch (const std::exception& error) {
    err << MessageToUtf8(error.what()) << "\n";
  }
  return false;
}

// "a", "a and b", or for more atlas pages "3 pages (font_0.png to
// font_2.png) and font.fnt"; the descriptor comes last.
std::string FileListText(const std::vector<std::string>& files) {
  if (files.size() <= 2) {
    return files.empty() ? std::string() : files.size() == 1 ? files[0] : files[0] + " and " + files[1];
  }
  const std::size_t pages = files.size() - 1;
  return std::to_string(pages) + " pages (" + files.front() + " to " + files[pages - 1] + ") and " + files.back();
}

// What the export put into the folder: one file per code, or in the atlas
// layout the pages and the descriptor that hold the glyphs.
std::string WrittenText(std::size_t written, std::size_t total, const std::vector<std::string>& metricsFiles,
                        bool atlas, const std::string& folder) {
  const std::string counts = std::to_string(written) + " of " + std::to_string(total);
  if (atlas) {
    return metricsFiles.empty() ? "Packed " + counts + " glyphs, no page written to " + folder
                                : "Packed " + counts + " glyphs into " + FileListText(metricsFiles) + " in " + folder;
  }
  const std::string besides = metricsFiles.empty() ? std::string() : " and " + FileListText(metricsFiles);
  return "Wrote " + counts + " files" + besides + " to " + folder;
}

void EnsureFolder(const std::string& folder) {
  try {
    EnsureOutputFolder(folder);
  } catch (const EOutputFolderError& error) {
    throw EUsageError(std::string("--out: ") + error.what());
  }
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
      (void)FormatFileName(r.pngNameFormat, 0, ZeroFlag::Pads);
    } catch (const std::exception& error) {
      throw EUsageError(std::string("--png-name-format: ") + error.what());
    }
    return;
  }
  try {
    (void)FormatFileName(r.nameFormat, 0);
  } catch (const EOutputNameError& error) {
    throw EUsageError(std::string("--name-format: ") + error.what());
  } catch (const ENameFormatError&) {
  }
}

// Jobs left out because the face lacks their glyph.
std::size_t CountSkipped(const std::vector<Job>& jobs) {
  return static_cast<std::size_t>(
      std::count_if(jobs.begin(), jobs.end(), [](const Job& job) { return job.done && job.skippedMissing; }));
}

// The files that are really in place: every job that finished without an
// error (workers may have finished jobs that were not reported yet).
std::size_t CountWritten(const std::vector<Job>& jobs) {
  return static_cast<std::size_t>(
      std::count_if(jobs.begin(), jobs.end(),
                    [](const Job& job) { return job.done && job.error.empty() && !job.skippedMissing; }));
}

int RunExportJobs(const CliOptions& cli, const ResolvedRun& r, std::ostream& err) {
  CheckNameFormat(cli, r);
  CheckMetrics(cli, r);
  const FontFileRegistration fontFile(r.fontFile);
  if (!FontFileUsable(fontFile, err)) {
    return kExitCodesFailed;
  }
  CliHost host(r, ComposeRecord(r));
  std::vector<Job> jobs = PlanJobs(host, cli.mode);
  if (StopRequested) {
    return kExitInterrupted;
  }
  EnsureFolder(r.folder);
  ExportFolder folder(r.folder);
  ProgressLine progress(err, jobs.size(), !cli.quiet && isatty(STDERR_FILENO) != 0);
  std::size_t failed = 0;
  std::size_t done = 0;
  ParallelExport exporter(host, cli.mode, host.FontRecord(), jobs, folder);
  MetricsCollector metrics(r.metrics);
  const bool withMetrics = cli.mode == ExportMode::Png && r.metrics.Active();
  if (withMetrics) {
    exporter.CollectMetrics(metrics);
  }
  exporter.Run(ThreadCount(cli.jobs), [&](const Job& job) {
    if (!job.error.empty()) {
      progress.Finish();
      err << Cp1251ToUtf8(CodeFailureMessage(job.code, host.KindOfCodes())) << " " << MessageToUtf8(job.error)
          << "\n";
      ++failed;
    }
    progress.Update(++done);
    return !job.fatal && !StopRequested.load();
  });
  progress.Finish();
  bool metricsWritten = true;
  std::vector<std::string> metricsFiles;
  if (withMetrics && !StopRequested) {
    metricsWritten = FinishMetrics(metrics, host, folder, ThreadCount(cli.jobs), metricsFiles, err);
  }
  const std::size_t written = CountWritten(jobs);
  const std::size_t skipped = CountSkipped(jobs);
  if (!cli.quiet) {
    const bool atlas = withMetrics && !metrics.WritesGlyphFiles();
    err << WrittenText(written, jobs.size(), metricsFiles, atlas, r.folder) << " in " << std::fixed
        << std::setprecision(2) << progress.Elapsed() << " s";
    if (failed != 0) {
      err << "; " << failed << " failed";
    }
    if (skipped != 0) {
      err << "; " << skipped << " skipped: the face has no glyph";
    }
    err << "\n";
  }
  if (StopRequested) {
    return kExitInterrupted;
  }
  return failed == 0 && written + skipped == jobs.size() && metricsWritten ? kExitOk : kExitCodesFailed;
}

int RunPreview(const CliOptions& cli, const ResolvedRun& r, const FileLocations& files, std::ostream& err) {
  const FontFileRegistration fontFile(r.fontFile);
  if (!FontFileUsable(fontFile, err)) {
    return kExitCodesFailed;
  }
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
    const auto glyph = RenderPreview(ComposeRecord(r), r.options, text);
    if (!glyph) {
      err << "The preview could not be drawn.\n";
      return kExitCodesFailed;
    }
    SavePNGToFile(*glyph, cli.previewPath);
  } catch (const std::exception& error) {
    err << MessageToUtf8(error.what()) << "\n";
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
  try {
    CheckNamedInputs(cli);
    const ResolvedRun resolved = ResolveRun(cli, files);
    return cli.action == Action::Preview ? RunPreview(cli, resolved, files, err) : RunExportJobs(cli, resolved, err);
  } catch (const EUsageError& error) {
    err << error.what() << "\n";
    return kExitUsage;
  } catch (const std::exception& error) {
    err << MessageToUtf8(error.what()) << "\n";
    return kExitUsage;
  }
}

}  // namespace glyphory::cli
