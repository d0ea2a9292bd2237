// The one place that decides what a code of an export becomes. Planning
// turns an entry of the code list into a code and the name of its file (or
// skips it); the step draws and composes the code's glyph and returns a
// value: the image, its advance, origin and ink box, and the outcome. The
// step writes nothing; the run's sinks take the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/export_mode.h"
#include "batch/glyph_atlas.h"
#include "batch/run_options.h"
#include "glyph/png_font.h"
#include "platform/logfont.h"

namespace glyphory {

// The cause reported for a code that ran out of memory.
inline constexpr const char* kOutOfMemoryMessage = "out of memory while drawing or writing the glyph";

// A lack of memory, whether raised as such or as the image's out-of-resources
// error (whose text speaks of closing windows).
[[nodiscard]] bool IsOutOfMemory(const std::exception& error) noexcept;

// The cause a failed code reports for an error: kOutOfMemoryMessage for a
// lack of memory, else the error's message.
[[nodiscard]] const char* FailureCause(const std::exception& error) noexcept;
// The same in a front end's language: the error's message worded with
// `texts` (UTF-8) where the language table words the error (WordedMessage).
[[nodiscard]] std::string FailureCause(const std::exception& error, const std::optional<MessageTexts>& texts);

// An entry of the code list that the export draws.
struct PlannedCode {
  std::size_t entryIndex = 0;  // its place in the expanded list
  std::string entry;
  std::int32_t code = 0;  // a sequence's: its first code point
  // An emoji sequence's code points, drawn as one glyph; empty for a code.
  std::u32string sequence;
  std::string name;       // the file's name in the output folder
  std::string nameError;  // why there is no name: the code fails with it
};

// What entry `index` stands for: nothing when it is skipped (not a drawn
// code; for BMP, not in the character map unless all characters are asked
// for). A sequence entry ("$1F469+$200D+$1F33E") of a PNG run of code
// points is planned as one glyph named by its code points
// (SequenceFileName). Throws the conversion error for an entry that is not
// integer text (a sequence in another run included).
[[nodiscard]] std::optional<PlannedCode> PlanCode(ExportMode mode, const RunOptions& options, std::size_t index,
                                                  const std::string& entry);

// Whether a drawable entry is left out because the BMP character map does
// not hold it (BMP runs without "all characters").
[[nodiscard]] bool LeftOutByMap(ExportMode mode, const RunOptions& options, const std::string& entry);

// The name of a code's file: the PNG number is the code plus the name
// offset, formatted with the PNG name format; the BMP number comes from the
// character map and is formatted with the BMP name format. Throws
// ENameFormatError or EOutputNameError.
[[nodiscard]] std::string OutputName(ExportMode mode, const RunOptions& options, const std::string& entry,
                                     std::int32_t code);

enum class CodeOutcome {
  Written,         // drawn and composed: the sinks write it
  SkippedMissing,  // the face lacks the glyph and missing glyphs are left out
  Failed,          // this code fails with `cause`; the run goes on
  Fatal,           // the glyph could not be built at all: `error` ends the run
};

// The faces a run draws with: the main face's record, and the records of the
// faces tried in order for a code the main face lacks.
struct RunFaces {
  RunFaces(const LOGFONT& record) : main(record) {}  // NOLINT: a run without fallbacks
  RunFaces(const LOGFONT& record, std::vector<LOGFONT> others) : main(record), fallbacks(std::move(others)) {}

  LOGFONT main;
  std::vector<LOGFONT> fallbacks;
};

struct CodeResult {
  std::int32_t code = 0;
  std::u32string sequence;  // an emoji sequence's code points; empty for a code
  std::size_t face = 0;  // 0: the main face drew it; n: the n-th fallback
  CodeKind kind = CodeKind::Byte;
  std::string name;
  std::unique_ptr<TPNGFont> image;  // composed; set for Written
  std::int32_t advance = 0;         // the pen advance
  std::int32_t originX = 0;         // the column where the pen starts
  std::int32_t originY = 0;         // the row where the cell's top lies
  InkBox ink;                       // where the non-transparent pixels are (PNG)
  CodeOutcome outcome = CodeOutcome::Written;
  std::string cause;                // Failed and Fatal: the error's message
  std::exception_ptr error;         // Fatal: the error itself

  // Turns this result into a failure of its code; never throws.
  void Fail(const char* message) noexcept;
  // The same with the cause FailureCause gives `error` in the language of
  // `texts` (the error's own message when there is no memory to word it).
  void Fail(const std::exception& error, const std::optional<MessageTexts>& texts) noexcept;
};

// Draws and composes the planned code with the options and the run's faces:
// the main face, or the first fallback that has the code's glyph when the
// main face lacks it (on the main face's baseline). A sequence's glyph is the
// one its face shapes it into; a face has it when its shaping gives one
// glyph. Never throws: every failure is in the outcome.
[[nodiscard]] CodeResult RenderCode(ExportMode mode, const PlannedCode& plan, const RunOptions& options,
                                    const RunFaces& faces);

}  // namespace glyphory
