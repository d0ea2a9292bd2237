// The emoji sequences of a run's code list (entries such as
// "$1F469+$200D+$1F33E", from a text file's grapheme clusters): which stay
// one entry, drawn as one glyph and named by their code points, and which
// fall apart into their codes.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "batch/code_list.h"
#include "batch/code_step.h"
#include "batch/export_mode.h"
#include "batch/run_options.h"

namespace glyphory {

// A descriptor that packs an atlas cannot hold sequences: it names each glyph
// by one code point, and an atlas glyph that no descriptor names is lost.
// The error keeps how many sequences the run has.
class ESequencesInAtlas : public std::runtime_error {
 public:
  explicit ESequencesInAtlas(std::size_t count);
  [[nodiscard]] std::size_t Count() const { return count_; }

 private:
  std::size_t count_;
};

// How many entries of the list are sequences.
[[nodiscard]] std::size_t CountSequences(const CodeList& entries);

// The list with every sequence that the run does not draw as one glyph
// replaced by its codes. A run draws a sequence as one glyph when it is a
// PNG run of code points (a BMP run numbers its files through the character
// map, which holds single codes), every code of the sequence is a drawable
// code point, and one of its faces (main, then fallbacks) shapes the code
// points into one glyph. Its codes come as a list of single codes from the
// same text gives them: a code of such a sequence is left out where the list
// has it before, and so is a later single entry of a code such a sequence
// gave. A list without sequences is returned as it is.
[[nodiscard]] CodeList ResolveSequences(CodeList entries, ExportMode mode, CodeKind kind, const RunFaces& faces);

// Throws ESequencesInAtlas when the list holds sequences and the run writes a
// descriptor with atlas pages.
void CheckSequencesLayout(const CodeList& entries, ExportMode mode, const MetricsOptions& metrics);

// A sequence's PNG file name: its code points in lower-case hexadecimal
// joined by "-", as emoji sets name their images ("1f469-200d-1f33e.png").
// The PNG name format and offset, which number single codes, do not apply.
[[nodiscard]] std::string SequenceFileName(const std::u32string& sequence);

// How messages show a sequence: "U+1F469 U+200D U+1F33E".
[[nodiscard]] std::string SequenceLabel(const std::u32string& sequence);

// The sequence of an entry as code points; empty for an entry that is no
// sequence.
[[nodiscard]] std::u32string SequenceOfEntry(const std::string& entry);

}  // namespace glyphory
