// The errors of an export that the language table words (its MessageText
// rows): a folder another export holds, a descriptor name or PNG name format
// that cannot be used, too much kerning, a glyph larger than an atlas page, a
// name format that gives no file name, emoji sequences in an atlas, settings
// a distance field or a colour glyph cannot be made with, a fallback that
// gives no face. Each error keeps the values its message names; a front end
// fills its language's text with them. The errors' own messages stay
// English: the command line prints them where the table offers no language,
// and they are what the texts' English rows say.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "batch/export_sinks.h"
#include "batch/fallback_faces.h"
#include "batch/glyph_atlas.h"
#include "batch/glyph_pipeline.h"
#include "batch/name_format.h"
#include "batch/sequence_entries.h"
#include "platform/folder_lock.h"
#include "platform/kerning.h"
#include "settings/language_table.h"

namespace glyphory {

// The table's message for an error and the values of its placeholders, as
// the error keeps them (UTF-8, or Windows-1251 where the error quotes 8-bit
// input).
struct ErrorWording {
  MessageText message;
  std::vector<Placeholder> values;
};

[[nodiscard]] ErrorWording WordingOf(const EFolderBusy& error);
[[nodiscard]] ErrorWording WordingOf(const EMetricsNameError& error);
[[nodiscard]] ErrorWording WordingOf(const EKerningTooLarge& error);
[[nodiscard]] ErrorWording WordingOf(const EGlyphLargerThanPage& error);
[[nodiscard]] ErrorWording WordingOf(const ENameFormatError& error);
[[nodiscard]] ErrorWording WordingOf(const EOutputNameError& error);
[[nodiscard]] ErrorWording WordingOf(const EFieldOptionsError& error);
[[nodiscard]] ErrorWording WordingOf(const EColourGlyphOptionsError& error);
[[nodiscard]] ErrorWording WordingOf(const EFallbackFaceError& error);
[[nodiscard]] ErrorWording WordingOf(const ESequencesInAtlas& error);
// The wording of any of the errors above; nothing for another error.
[[nodiscard]] std::optional<ErrorWording> WordingOf(const std::exception& error);

// The message of `error` in the language of `texts` (a front end's
// ReadMessageTexts), UTF-8, its placeholders filled; nothing without texts
// or for an error the table does not word.
[[nodiscard]] std::optional<std::string> WordedMessage(const std::exception& error,
                                                       const std::optional<MessageTexts>& texts);

// What a front end shows for an error (UTF-8): its worded message, else the
// error's own (MessageToUtf8).
[[nodiscard]] std::string LanguageErrorText(const std::exception& error, const std::optional<MessageTexts>& texts);

}  // namespace glyphory
