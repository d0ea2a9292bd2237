// What glyphory-cli runs with: the settings file and the command line
// combined into the run's options, the run's source over those fixed values,
// and a font file registered for the time of a run.
#pragma once

#include <string>
#include <utility>

#include "batch/run_host.h"
#include "cli/cli_options.h"
#include "settings/font_files.h"

namespace glyphory::cli {

// A run's settings: the settings file's values with the command line's over
// them, as the run options every export takes, and what makes the font
// record and the preview.
struct ResolvedRun {
  std::string codes;
  std::string fontFile;  // empty: an installed face
  std::string fontFileOption;  // where the font file was named: "--font-file" or "[font/CustomFont]"
  std::string faceName;
  bool bold{};
  bool italic{};
  int charsetRow{};
  std::string language;  // the language table's section the run speaks; empty: English
  RunOptions options;
};

// Reads the settings file (a missing one gives the defaults) and lays the
// command line's options over it; a code list from a text file is read and
// converted here. The language is the one the settings name, else the
// language table's section for `cli.messageLocale` (English when it has
// none); the failed-code line and the messages of the errors the table words
// are that section's. Throws the conversion error for a stored colour that
// does not convert, EUsageError for a code-list file that cannot be read or
// gives no code list, and for a font file that is not a regular file to read.
[[nodiscard]] ResolvedRun ResolveRun(const CliOptions& cli, const FileLocations& files);
// The same for a portable program in `programFolder` (ending in "/").
[[nodiscard]] ResolvedRun ResolveRun(const CliOptions& cli, const std::string& programFolder);

// The composed font: a font file's own face name (cut to what the record
// holds), else the chosen installed face; style and character set.
[[nodiscard]] LOGFONT ComposeRecord(const ResolvedRun& run);

// The run's source over a resolved run: every read is constant.
class CliSource final : public RunSource {
 public:
  explicit CliSource(ResolvedRun run) : run_(std::move(run)), record_(ComposeRecord(run_)) {}

  std::string CodesText() override { return run_.codes; }
  LOGFONT FontRecord() override { return record_; }
  RunOptions Options() override { return run_.options; }

 private:
  ResolvedRun run_;
  LOGFONT record_;
};

// Throws EUsageError ("<option>: '<path>' holds no usable font") when a font
// file was asked for and holds no usable font (an empty file, one that is no
// font): drawing with some other face instead would pass a wrong result off
// as success.
void CheckFontFileUsable(const FontFileRegistration& fontFile, const std::string& option);

}  // namespace glyphory::cli
