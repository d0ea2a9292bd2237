#include "batch/export_run.h"

#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/char_map.h"
#include "batch/code_list.h"
#include "batch/export_code.h"
#include "batch/metrics_export.h"
#include "platform/int_text.h"
#include "batch/stop_flag.h"
#include "image/bitmap.h"
#include "platform/file_output.h"
#include "image/png_writer.h"

namespace glyphory {

namespace {

// Puts the progress back to 0 and unlocks the controls however a run ends.
class RunCleanup {
 public:
  explicit RunCleanup(RunReports& host) : host_(host) {}
  ~RunCleanup() {
    try {
      host_.SetProgress(0);
      host_.UnlockControls();
    } catch (...) {  // a clean-up never replaces the error that ended the run
    }
  }
  RunCleanup(const RunCleanup&) = delete;
  RunCleanup& operator=(const RunCleanup&) = delete;

 private:
  RunReports& host_;
};

std::string EncodeBmp(const TPNGFont& glyph) {
  TBitmap bitmap;
  ConvertToBitmap(glyph, bitmap);
  std::ostringstream out(std::ios::binary);
  bitmap.SaveToStream(out);
  return std::move(out).str();
}

std::int32_t BmpNumber(RunSource& host, const std::string& entry, std::int32_t code) {
  const TIniStore map(host.CharMapPath());
  return CharMapNumber(map, host.CharsetName(), entry, code);
}

}  // namespace

std::string EncodeComposedPng(const TPNGFont& glyph) {
  std::ostringstream out(std::ios::binary);
  SavePNGToStream(glyph, out);
  return std::move(out).str();
}

std::optional<std::int32_t> SelectEntry(RunSource& host, ExportMode mode, const std::string& entry) {
  const std::int32_t code = StrToInt(entry);
  if (!IsDrawableCode(code, host.KindOfCodes())) {
    return std::nullopt;
  }
  if (mode == ExportMode::Bmp && !host.AllChars()) {
    const TIniStore map(host.CharMapPath());
    if (!CharMapSelects(map, host.CharsetName(), entry)) {
      return std::nullopt;
    }
  }
  return code;
}

std::string OutputName(RunSource& host, ExportMode mode, const std::string& entry, std::int32_t code) {
  if (mode == ExportMode::Png) {
    return PngName(code, host.NameNumberOffset(), host.PngNameFormat());
  }
  const std::int32_t number = BmpNumber(host, entry, code);
  return BmpName(number, host.NameFormat());
}

std::string EncodeGlyph(ExportMode mode, TPNGFont& glyph, const GlyphOptions& options) {
  if (mode == ExportMode::Png) {
    ComposePngGlyph(glyph, options);
    return EncodeComposedPng(glyph);
  }
  ComposeBmpGlyph(glyph, options);
  return EncodeBmp(glyph);
}

void WriteEncoded(const EncodedFile& file, ExportFolder& folder) { folder.Write(file.name, file.bytes); }

namespace {

enum class CodeOutcome { Written, Failed, SkippedMissing };

// Draws, encodes and writes one code into the run's folder, opened on first
// use and again when its text changes. A failure of this code alone is
// reported; other construction errors end the run.
// The bytes of a code's file; a PNG glyph is also handed to the collector
// (none in the atlas layout, where the pages hold the glyph).
std::string EncodeCode(ExportMode mode, TPNGFont& glyph, const GlyphOptions& options, std::int32_t code,
                       const std::string& name, MetricsCollector* metrics) {
  if (metrics == nullptr || mode != ExportMode::Png) {
    return EncodeGlyph(mode, glyph, options);
  }
  ComposePngGlyph(glyph, options);
  metrics->Add(code, glyph, name);
  return metrics->WritesGlyphFiles() ? EncodeComposedPng(glyph) : std::string();
}

void OpenFolder(RunSource& host, std::optional<ExportFolder>& folder) {
  const std::string folderText = host.OutputFolder();
  if (!folder || folder->Folder() != folderText) {
    folder.reset();
    folder.emplace(folderText);
  }
}

CodeOutcome ExportCode(RunHost& host, ExportMode mode, const LOGFONT& record, const std::string& entry,
                       std::int32_t code, std::optional<ExportFolder>& folder, MetricsCollector* metrics) {
  const GlyphOptions options = host.Options();
  const CodeKind kind = host.KindOfCodes();
  const std::string failure = CodeFailureMessage(code, kind);
  std::unique_ptr<TPNGFont> glyph;
  try {
    glyph = ConstructGlyph(record, options, CodeGlyphText(code, kind));
  } catch (const EGlyphTooWide& error) {
    host.ReportCodeFailure(failure, error.what());
    return CodeOutcome::Failed;
  } catch (const std::bad_alloc&) {
    host.ReportCodeFailure(failure, kOutOfMemoryMessage);
    return CodeOutcome::Failed;
  }
  if (host.SkipMissing() && LacksGlyph(*glyph)) {
    return CodeOutcome::SkippedMissing;
  }
  try {
    const std::string name = OutputName(host, mode, entry, code);
    std::string bytes = EncodeCode(mode, *glyph, options, code, name, metrics);
    OpenFolder(host, folder);
    if (metrics == nullptr || metrics->WritesGlyphFiles()) {
      WriteEncoded({name, std::move(bytes)}, *folder);
    }
    return CodeOutcome::Written;
  } catch (const std::bad_alloc&) {
    host.ReportCodeFailure(failure, kOutOfMemoryMessage);
  } catch (const std::exception& error) {
    host.ReportCodeFailure(failure, error.what());
  }
  return CodeOutcome::Failed;
}

// The metrics of a PNG run that asks for them, its name checked before any
// file is written; nullopt for the document's export alone.
std::optional<MetricsCollector> StartMetrics(RunSource& host, ExportMode mode) {
  if (mode != ExportMode::Png) {
    return std::nullopt;
  }
  MetricsOptions options = host.Metrics();
  if (!options.Active()) {
    return std::nullopt;
  }
  CheckMetricsName(options.name);
  options.kind = host.KindOfCodes();
  return std::optional<MetricsCollector>(std::in_place, std::move(options));
}

// Writes the descriptor (and the atlas pages) of the glyphs written into the
// run's last folder, the pages on every core; returns how many pages.
std::size_t FinishMetrics(RunSource& host, MetricsCollector& metrics, const LOGFONT& record,
                          std::optional<ExportFolder>& folder) {
  OpenFolder(host, folder);
  const unsigned cores = std::thread::hardware_concurrency();
  const std::vector<std::string> files =
      metrics.Finish(record, host.Options(), *folder, cores == 0 ? 1 : static_cast<int>(cores));
  return metrics.WritesGlyphFiles() || files.empty() ? 0 : files.size() - 1;  // the descriptor is last
}

}  // namespace

RunSummary RunExport(RunHost& host, ExportMode mode) {
  StopRequested = false;
  host.LockControls();
  const RunCleanup cleanup(host);
  // The folder is opened once and kept while its text stays the same, so a
  // folder swapped for a link mid-run receives nothing.
  std::optional<ExportFolder> folder;
  const CodeList entries = ExpandCodes(host.CodesText(), [&](const std::string& text) { host.ShowMessage(text); });
  if (entries.empty()) {
    throw EEmptyCodeList();
  }
  RunSummary summary;
  summary.entries = entries.size();
  host.SetProgressRange(static_cast<int>(entries.size()) - 1);
  host.SetProgress(0);
  const LOGFONT record = host.FontRecord();
  std::optional<MetricsCollector> metrics = StartMetrics(host, mode);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::optional<std::int32_t> code = SelectEntry(host, mode, entries[i]);
    if (!code) {
      continue;
    }
    switch (ExportCode(host, mode, record, entries[i], *code, folder, metrics ? &*metrics : nullptr)) {
      case CodeOutcome::Written:
        ++summary.written;
        break;
      case CodeOutcome::Failed:
        ++summary.failed;
        break;
      case CodeOutcome::SkippedMissing:
        ++summary.skippedMissing;
        break;
    }
    host.ProcessEvents();
    if (StopRequested) {
      summary.stopped = i + 1 < entries.size();
      break;
    }
    host.SetProgress(static_cast<int>(i));
  }
  if (metrics && !StopRequested) {
    summary.atlasPages = FinishMetrics(host, *metrics, record, folder);
  }
  return summary;
}

}  // namespace glyphory
