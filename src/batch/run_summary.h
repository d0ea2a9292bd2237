// What a finished export did, and the line the window shows for it once the
// run is over.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "settings/language_table.h"

namespace glyphory {

// How an export that went through its list, or was stopped, ended.
struct RunSummary {
  std::size_t entries = 0;  // entries of the expanded code list
  std::size_t written = 0;  // codes whose file was written (or whose glyph went to the atlas)
  std::size_t failed = 0;   // codes reported as failed
  bool stopped = false;     // ended by the stop request before its list was done
  std::size_t skippedMissing = 0;  // codes left out: the face lacks their glyph
  std::size_t atlasPages = 0;      // pages the atlas layout wrote (none in the files layout)
  std::vector<std::string> pages{};  // their names, in page order
  std::string descriptor{};          // the descriptor's name, once written
  std::string finishError{};         // why the pages or the descriptor were not written
  std::size_t codes = 0;             // entries the run was to draw (planned, or reached)
  // Codes left out of the descriptor (and of the atlas pages) because they
  // stand for no Unicode character and the descriptor names glyphs by it.
  std::size_t undescribed = 0;
  bool atlas = false;      // the glyphs go into atlas pages rather than files of their own
  // Codes written to a file that a later code of the run wrote again (codes
  // that share a name): the folder holds `written - overwritten` files.
  std::size_t overwritten = 0;
  // BMP codes left out because the character map does not hold them.
  std::size_t notInMap = 0;
  // Each fallback face's name (UTF-8) and the written codes it drew, in the
  // fallbacks' order.
  std::vector<std::pair<std::string, std::size_t>> fromFallback{};
  // Emoji sequences written to files of their own that the descriptor does
  // not list: it names glyphs by one code point.
  std::size_t sequencesFilesOnly = 0;
};

// The end-of-run line (UTF-8): the "done" text with the output folder, or the
// "stopped" text with the count of the list's entries (an atlas run: the
// "atlas done" text naming its pages and descriptor, or "atlas stopped");
// then, each after ", ", the "on disk" text when codes shared files, the
// "failed" text when codes failed, the "skipped" text when codes were left
// out for a missing glyph, and the "undescribed" text when codes were left
// out of the descriptor, the "sequences" text when emoji sequences went to
// files the descriptor does not list, and the "not in map" text when a BMP
// run's character map left codes out. The texts are Windows-1251, `folder` is UTF-8;
// "{written}", "{total}", "{failed}", "{skipped}", "{pages}",
// "{undescribed}", "{sequences}", "{files}", "{ondisk}", "{notinmap}" and "{folder}" are
// replaced, any other text (braces included) is kept as it is.
[[nodiscard]] std::string RunEndLine(const RunEndTexts& texts, const RunSummary& summary, const std::string& folder);

}  // namespace glyphory
