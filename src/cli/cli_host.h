// What glyphory-cli runs with: the settings file and the command line
// combined, the run host over those fixed values, and a font file registered
// for the time of a run.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "batch/metrics_export.h"
#include "batch/run_host.h"
#include "cli/cli_options.h"
#include "settings/font_files.h"

namespace glyphory::cli {

// A run's settings: the settings file's values with the command line's over
// them. ResolveRun fills every field; the key table holds the defaults.
struct ResolvedRun {
  std::string codes;
  std::string folder;
  std::string fontFile;  // empty: an installed face
  std::string faceName;
  bool bold{};
  bool italic{};
  int charsetRow{};
  GlyphOptions options;  // all but the bit depth
  int bitDepthItem{};    // the stored bit-depth item; -1: none
  std::int32_t offset{};
  std::string pngNameFormat;  // UTF-8
  bool skipMissing{};
  std::string nameFormat;
  bool allChars{};
  std::string charMapPath;
  std::string language;
  MetricsOptions metrics;
};

// Reads the settings file (a missing one gives the defaults) and lays the
// command line's options over it; a code list from a text file is read and
// converted here. Throws the conversion error for a stored colour that does
// not convert, EUsageError for a code-list file that cannot be read or gives
// no code list.
[[nodiscard]] ResolvedRun ResolveRun(const CliOptions& cli, const FileLocations& files);
// The same for a portable program in `programFolder` (ending in "/").
[[nodiscard]] ResolvedRun ResolveRun(const CliOptions& cli, const std::string& programFolder);

// The composed font: a font file's own face name (cut to what the record
// holds), else the chosen installed face; style and character set.
[[nodiscard]] LOGFONT ComposeRecord(const ResolvedRun& run);

// The run's source over a resolved run: every read is constant, so worker
// threads may share it; the command line reports by itself.
class CliHost final : public RunSource {
 public:
  CliHost(ResolvedRun run, LOGFONT record);

  std::string CodesText() override { return run_.codes; }
  LOGFONT FontRecord() override { return record_; }
  CodeKind KindOfCodes() override;
  // Throws the list-index error when no bit depth is stored.
  GlyphOptions Options() override;
  std::string OutputFolder() override { return run_.folder; }
  std::int32_t NameNumberOffset() override { return run_.offset; }
  std::string PngNameFormat() override { return run_.pngNameFormat; }
  bool SkipMissing() override { return run_.skipMissing; }
  std::string NameFormat() override { return run_.nameFormat; }
  bool AllChars() override { return run_.allChars; }
  std::string CharsetName() override { return charsetName_; }
  std::string CharMapPath() override { return run_.charMapPath; }

 private:
  ResolvedRun run_;
  LOGFONT record_;
  std::string charsetName_;
};

// False (with a message) when a font file was asked for and holds no usable
// font: drawing with some other face instead would pass a wrong result off
// as success.
[[nodiscard]] bool FontFileUsable(const FontFileRegistration& fontFile, std::ostream& err);

}  // namespace glyphory::cli
