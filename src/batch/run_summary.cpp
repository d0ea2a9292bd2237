/*
 * Builds the UTF-8 line shown once an export ends. It picks a lead text from whether the run used
 * an atlas, whether it wrote its descriptor and whether it was stopped. Then it appends one ",
 * "-joined clause for each count above zero, and one clause for each fallback face. Every text is
 * converted from Windows-1251 before its placeholders are filled. One placeholder table serves the
 * lead and every clause, so any text may use any count.
 */
#include "batch/run_summary.h"

#include <array>
#include <span>
#include <string_view>

#include "platform/code_page.h"

namespace glyphory {

namespace {

using Placeholders = std::array<Placeholder, 11>;

// An atlas run's files: "font_0.png, font.fnt", or for more pages
// "font_00.png … font_17.png, font.fnt".
std::string AtlasFiles(const RunSummary& summary) {
  // With no pages the result is the descriptor name alone; with one page it is that page, ", ",
  // then the descriptor.
  std::string files;
  if (!summary.pages.empty()) {
    files = summary.pages.front();
    if (summary.pages.size() > 1) {
      // Exactly two pages are listed in full, joined by ", "; from three pages on, only the first
      // and last are named, with an ellipsis between them.
      files += (summary.pages.size() > 2 ? " \u2026 " : ", ") + summary.pages.back();
    }
    files += ", ";
  }
  return files + summary.descriptor;
}

// The line's first part: what the run put into the folder.
std::string_view LeadText(const RunEndTexts& texts, const RunSummary& summary) {
  // "Atlas done" needs the descriptor's name to be set. An atlas run that stopped before writing
  // it gets "atlas stopped", and an atlas run that neither stopped nor wrote a descriptor falls
  // through to the plain "done" text.
  if (summary.atlas && !summary.descriptor.empty()) {
    return texts.atlasDone;
  }
  if (summary.atlas && summary.stopped) {
    return texts.atlasStopped;
  }
  return summary.stopped ? texts.stopped : texts.done;
}

}  // namespace

std::string RunEndLine(const RunEndTexts& texts, const RunSummary& summary, const std::string& folder) {
  // "{ondisk}" is written minus overwritten. For example, 120 written with 5 overwritten gives 115
  // files in the folder.
  const Placeholders values = {{{"{written}", std::to_string(summary.written)},
                                {"{total}", std::to_string(summary.entries)},
                                {"{failed}", std::to_string(summary.failed)},
                                {"{skipped}", std::to_string(summary.skippedMissing)},
                                {"{pages}", std::to_string(summary.atlasPages)},
                                {"{undescribed}", std::to_string(summary.undescribed)},
                                {"{folder}", folder},
                                {"{files}", AtlasFiles(summary)},
                                {"{ondisk}", std::to_string(summary.written - summary.overwritten)},
                                {"{notinmap}", std::to_string(summary.notInMap)},
                                {"{sequences}", std::to_string(summary.sequencesFilesOnly)}}};
  std::string line = FillPlaceholders(Cp1251ToUtf8(std::string(LeadText(texts, summary))), values);
  // The on-disk clause is added only for the files layout, because atlas glyphs share pages rather
  // than files of their own.
  if (!summary.atlas && summary.overwritten > 0) {
    line += ", " + FillPlaceholders(Cp1251ToUtf8(texts.onDisk), values);
  }
  if (summary.failed > 0) {
    line += ", " + FillPlaceholders(Cp1251ToUtf8(texts.failed), values);
  }
  if (summary.skippedMissing > 0) {
    line += ", " + FillPlaceholders(Cp1251ToUtf8(texts.skipped), values);
  }
  if (summary.undescribed > 0) {
    line += ", " + FillPlaceholders(Cp1251ToUtf8(texts.undescribed), values);
  }
  if (summary.sequencesFilesOnly > 0) {
    line += ", " + FillPlaceholders(Cp1251ToUtf8(texts.sequencesFilesOnly), values);
  }
  if (summary.notInMap > 0) {
    line += ", " + FillPlaceholders(Cp1251ToUtf8(texts.notInMap), values);
  }
  // Every fallback entry adds a clause, whatever its count, in the fallbacks' order. Each clause
  // uses its own two-entry table, so only "{face}" and "{drawn}" are filled there.
  for (const auto& [face, drawn] : summary.fromFallback) {
    const std::array<Placeholder, 2> fallback = {{{"{face}", face}, {"{drawn}", std::to_string(drawn)}}};
    line += ", " + FillPlaceholders(Cp1251ToUtf8(texts.fromFallback), fallback);
  }
  return line;
}

}  // namespace glyphory
