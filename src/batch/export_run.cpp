#include "batch/export_run.h"

#include <new>
#include <sstream>

#include "batch/char_map.h"
#include "batch/code_list.h"
#include "batch/export_code.h"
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
CodeOutcome ExportCode(RunHost& host, ExportMode mode, const LOGFONT& record, const std::string& entry,
                       std::int32_t code, std::optional<ExportFolder>& folder) {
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
    std::string bytes = EncodeGlyph(mode, *glyph, options);
    const std::string folderText = host.OutputFolder();
    if (!folder || folder->Folder() != folderText) {
      folder.reset();
      folder.emplace(folderText);
    }
    WriteEncoded({OutputName(host, mode, entry, code), std::move(bytes)}, *folder);
    return CodeOutcome::Written;
  } catch (const std::bad_alloc&) {
    host.ReportCodeFailure(failure, kOutOfMemoryMessage);
  } catch (const std::exception& error) {
    host.ReportCodeFailure(failure, error.what());
  }
  return CodeOutcome::Failed;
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
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::optional<std::int32_t> code = SelectEntry(host, mode, entries[i]);
    if (!code) {
      continue;
    }
    switch (ExportCode(host, mode, record, entries[i], *code, folder)) {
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
  return summary;
}

}  // namespace glyphory
