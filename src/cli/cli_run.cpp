#include "cli/cli_run.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <thread>
#include <vector>

#include "batch/name_format.h"
#include "batch/output_folder.h"
#include "batch/stop_flag.h"
#include "cli/cli_host.h"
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

// Writes the descriptor (and the atlas pages) of the glyphs written; false
// with a message when that fails.
bool FinishMetrics(MetricsCollector& metrics, CliHost& host, TOutputFolder& folder, int threads, std::ostream& err) {
  try {
    metrics.Finish(host.FontRecord(), host.Options(), folder, threads);
    return true;
  } catch (const std::bad_alloc&) {
    err << kOutOfMemoryMessage << "\n";
  } catch (const std::exception& error) {
    err << MessageToUtf8(error.what()) << "\n";
  }
  return false;
}

void EnsureFolder(const std::string& folder) {
  try {
    EnsureOutputFolder(folder);
  } catch (const EOutputFolderError& error) {
    throw EUsageError(std::string("--out: ") + error.what());
  }
}

// A BMP name format whose names would leave the output folder is refused
// before anything is written (a format of the wrong kind stays a per-code
// failure, as in the window).
void CheckNameFormat(const CliOptions& cli, const ResolvedRun& r) {
  if (cli.mode != ExportMode::Bmp) {
    return;
  }
  try {
    (void)FormatFileName(r.nameFormat, 0);
  } catch (const EOutputNameError& error) {
    throw EUsageError(std::string("--name-format: ") + error.what());
  } catch (const ENameFormatError&) {
  }
}

// The files that are really in place: every job that finished without an
// error (workers may have finished jobs that were not reported yet).
std::size_t CountWritten(const std::vector<Job>& jobs) {
  return static_cast<std::size_t>(
      std::count_if(jobs.begin(), jobs.end(), [](const Job& job) { return job.done && job.error.empty(); }));
}

int RunExportJobs(const CliOptions& cli, const ResolvedRun& r, std::ostream& err) {
  CheckNameFormat(cli, r);
  CheckMetrics(cli, r);
  const ScopedFontFile fontFile(r.fontFile);
  if (!fontFile.Usable(err)) {
    return kExitCodesFailed;
  }
  CliHost host(r, ComposeRecord(r));
  std::vector<Job> jobs = PlanJobs(host, cli.mode);
  if (StopRequested) {
    return kExitInterrupted;
  }
  EnsureFolder(r.folder);
  TOutputFolder folder(r.folder);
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
      err << Cp1251ToUtf8(CodeFailureMessage(job.code)) << " " << MessageToUtf8(job.error) << "\n";
      ++failed;
    }
    progress.Update(++done);
    return !job.fatal && !StopRequested.load();
  });
  progress.Finish();
  bool metricsWritten = true;
  if (withMetrics && !StopRequested) {
    metricsWritten = FinishMetrics(metrics, host, folder, ThreadCount(cli.jobs), err);
  }
  const std::size_t written = CountWritten(jobs);
  if (!cli.quiet) {
    err << "Wrote " << written << " of " << jobs.size() << " files to " << r.folder << " in " << std::fixed
        << std::setprecision(2) << progress.Elapsed() << " s";
    if (failed != 0) {
      err << "; " << failed << " failed";
    }
    err << "\n";
  }
  if (StopRequested) {
    return kExitInterrupted;
  }
  return failed == 0 && written == jobs.size() && metricsWritten ? kExitOk : kExitCodesFailed;
}

int RunPreview(const CliOptions& cli, const ResolvedRun& r, const std::string& programFolder, std::ostream& err) {
  const ScopedFontFile fontFile(r.fontFile);
  if (!fontFile.Usable(err)) {
    return kExitCodesFailed;
  }
  const std::string text =
      cli.previewText ? *cli.previewText : ReadPreviewSample(TIniStore(LanguageFilePath(programFolder)), r.language);
  try {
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
  switch (cli.action) {
    case Action::Help:
      out << UsageText();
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
    const ResolvedRun resolved = ResolveRun(cli, programFolder);
    return cli.action == Action::Preview ? RunPreview(cli, resolved, programFolder, err) : RunExportJobs(cli, resolved, err);
  } catch (const EUsageError& error) {
    err << error.what() << "\n";
    return kExitUsage;
  } catch (const std::exception& error) {
    err << MessageToUtf8(error.what()) << "\n";
    return kExitUsage;
  }
}

}  // namespace glyphory::cli
