// The export of a code list: for every entry that is a drawn code (32..255,
// or a code point under UNICODE) and, for BMP, in the character map unless
// all characters are asked for, one glyph image is built, composed and
// written; a failed code is reported and the run goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "batch/glyph_pipeline.h"
#include "batch/run_host.h"
#include "batch/run_summary.h"
#include "platform/file_output.h"

namespace glyphory {

// The cause reported for a code that ran out of memory.
inline constexpr const char* kOutOfMemoryMessage = "out of memory while drawing or writing the glyph";

// A finished code: its name in the output folder and the file's bytes.
struct EncodedFile {
  std::string name;
  std::string bytes;
};

// The code an entry stands for when the export writes it; nullopt when the
// entry is skipped (not a drawn code, or not in the character map). Throws the
// conversion error for an entry that is not integer text.
[[nodiscard]] std::optional<std::int32_t> SelectEntry(RunSource& host, ExportMode mode, const std::string& entry);

// The name of a code's file in the output folder: the PNG number is the code
// plus the name offset, formatted with the PNG name format; the BMP number comes from the character map and is
// formatted with the name format (which throws ENameFormatError when it takes
// no integer, EOutputNameError when the name would leave the folder).
[[nodiscard]] std::string OutputName(RunSource& host, ExportMode mode, const std::string& entry, std::int32_t code);

// The PNG file of a glyph composed already.
[[nodiscard]] std::string EncodeComposedPng(const TPNGFont& glyph);

// Composes a constructed glyph for its mode and returns the file's bytes.
[[nodiscard]] std::string EncodeGlyph(ExportMode mode, TPNGFont& glyph, const GlyphOptions& options);

// Creates or replaces the file in the opened folder, never leaving half a
// file; the file reaches the disk when the folder object goes (one sync for a
// whole export).
void WriteEncoded(const EncodedFile& file, ExportFolder& folder);

// The whole export as the window runs it: clears StopRequested, locks the
// controls, expands the code list, and for every entry builds, writes and
// reports, processes events, checks the stop request and moves the progress.
// A PNG run whose source asks for metrics hands every glyph to a collector
// and, unless stopped, writes the descriptor (and the atlas pages) last.
// Returns what it wrote. Conversion errors, construction failures, an empty
// list, a descriptor name that is no file name and a descriptor or page that
// cannot be written end the run (after the clean-up) by being thrown to the
// caller.
RunSummary RunExport(RunHost& host, ExportMode mode);

}  // namespace glyphory
