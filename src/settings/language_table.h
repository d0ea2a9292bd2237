// The interface-language table "lang.ini": one section per language, named
// with the language's display name, whose keys hold the texts of the main
// window's places. Every text a section does not define falls back to the
// built-in Russian text. All texts are Windows-1251 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/ini_store.h"

namespace glyphory {

// Which property of a control a row of the table sets.
enum class LanguageProperty {
  Caption,  // the control's visible text (title, label, button or tab text)
  Hint,     // the base text an opacity group builds its caption from
  ToolTip,  // the control's tool tip
  Items,    // a list's item texts, in item order, separated by commas
};

// One place of the window: the key read from the language's section, the
// objectName of the control it feeds, the property set and the built-in text.
struct LanguageRow {
  const char* key;
  const char* control;
  LanguageProperty property;
  const char* builtIn;
};

inline constexpr std::size_t kLanguageRowCount = 38;

// The places in the order they are applied. Some keys feed several places
// (`HalfTr`, `lbEdgColor`) and some are named after another control than the
// one they set (`lbDir` sets `gbDir`).
extern const std::array<LanguageRow, kLanguageRowCount> kLanguageRows;

// The places the extensions add to the window. Their keys follow the
// document's 38 places and the end-of-run texts in each section.
inline constexpr std::size_t kExtensionRowCount = 44;
extern const std::array<LanguageRow, kExtensionRowCount> kExtensionLanguageRows;
using ExtensionTexts = std::array<std::string, kExtensionRowCount>;

// The file name of the table in the program folder.
inline constexpr const char* kLanguageFileName = "lang.ini";

// The key of the preview's sample text. Keys are matched without regard to
// letter case, so this is the same entry as the first row's `FontPrev`; only
// the built-in texts differ.
inline constexpr const char* kPreviewSampleKey = "fontPrev";
extern const char* const kBuiltInPreviewSample;  // "As_Бё 32 (*)"

// The texts of the line a finished run leaves on the progress bar. They are
// further keys of each language's section, after the 38 places; "{written}",
// "{total}", "{failed}" and "{folder}" stand for the run's figures.
struct RunEndTexts {
  std::string done;     // a run that went through its list
  std::string stopped;  // a run ended by Stop
  std::string failed;   // added when codes failed
  std::string skipped;  // added when codes were left out for a missing glyph
  // added when codes were left out of the descriptor: no Unicode character
  // ("{undescribed}")
  std::string undescribed{};
  // An atlas run names its files: the glyphs drawn ("{written}") went into
  // the pages and descriptor listed as "{files}" ...
  std::string atlasDone{};
  // ... or none was written ("{written}" of "{total}" drawn).
  std::string atlasStopped{};
  // added when fewer files are in the folder than codes were written (codes
  // that share a file name): "{ondisk}"
  std::string onDisk{};
  // added when a BMP run's character map left codes out: "{notinmap}"
  std::string notInMap{};
  // added for each fallback face: the codes it drew ("{drawn}") and its
  // name ("{face}")
  std::string fromFallback{};
  // added when emoji sequences went to files of their own that the
  // descriptor does not list: "{sequences}"
  std::string sequencesFilesOnly{};
};
inline constexpr const char* kRunDoneKey = "RunDone";
inline constexpr const char* kRunStoppedKey = "RunStopped";
inline constexpr const char* kRunFailedKey = "RunFailed";
inline constexpr const char* kRunSkippedKey = "RunSkipped";
inline constexpr const char* kRunUndescribedKey = "RunUndescribed";
inline constexpr const char* kRunAtlasDoneKey = "RunAtlasDone";
inline constexpr const char* kRunAtlasStoppedKey = "RunAtlasStopped";
inline constexpr const char* kRunOnDiskKey = "RunOnDisk";
inline constexpr const char* kRunNotInMapKey = "RunNotInMap";
inline constexpr const char* kRunFromFallbackKey = "RunFromFallback";
inline constexpr const char* kRunSequencesKey = "RunSequencesFilesOnly";
// The built-in (Russian) texts.
extern const RunEndTexts kBuiltInRunEndTexts;

// The names of a run's phases, shown on the progress bar while a run that
// writes a descriptor goes through them: drawing, packing, describing (the
// kerning), writing pages. Keys "PhaseDrawing", "PhasePacking",
// "PhaseDescribing", "PhaseWritingPages" of each language's section.
inline constexpr std::size_t kPhaseTextCount = 4;
extern const std::array<LanguageRow, kPhaseTextCount> kPhaseTextRows;
using PhaseTexts = std::array<std::string, kPhaseTextCount>;
[[nodiscard]] PhaseTexts ReadPhaseTexts(const TIniStore& table, std::string_view section);

// The tool tips of the window's controls: what each does. The window adds
// the settings key and the command-line option of the control's row (any
// place with the ToolTip property gets them). Keys "<control>Hint" of each
// language's section.
inline constexpr std::size_t kToolTipCount = 48;
extern const std::array<LanguageRow, kToolTipCount> kToolTipRows;
using ToolTipTexts = std::array<std::string, kToolTipCount>;
[[nodiscard]] ToolTipTexts ReadToolTipTexts(const TIniStore& table, std::string_view section);

// Messages of the window's extensions and of the export's errors that reach
// the user, keys of each language's section: "{path}", "{folder}" stand for
// paths, "{format}" and "{name}" for a name format and a name, "{count}",
// "{max}", "{length}", "{width}", "{height}", "{pagewidth}" and
// "{pageheight}" for numbers. An error's English text is the error's own
// message (the command line prints that where the table offers no language).
enum class MessageText {
  NoUsableFace,      // a font file holds no face the program can draw with
  CodeListTooLong,   // "{count}" codes, more than "{max}"
  EmptyCodeList,     // a run whose list holds no code
  NoFaceCharacters,  // the face has no character for the code list
  FolderBusy,        // an export of another process writes into "{folder}"
  FntNameNotPlain,   // the descriptor name "{name}" is no plain file name
  FntNameTooLong,    // the descriptor name of "{length}" bytes passes "{max}" with its page names
  PngNamesNotDescribable,  // the PNG name format gives names a descriptor cannot hold
  KerningTooManyPairs,     // kerning would list more than "{max}" pairs
  KerningTooManyShapes,    // kerning would shape more than "{max}" pairs
  GlyphLargerThanPage,     // "{width}" x "{height}", larger than a page of "{pagewidth}" x "{pageheight}"
  NameFormatInvalid,       // the name format "{format}" takes no single integer
  NameOutsideFolder,       // the name format "{format}" gives "{name}", no file name inside the folder
  SequencesInAtlas,        // "{count}" emoji sequences, which an atlas cannot hold
  FieldSpread,  // the distance field's spread "{spread}" is outside "{min}".."{max}"
  FieldMonochrome,  // a distance field with antialiasing off
  FieldNotStraight,  // a distance field in an alpha model other than straight
  ColourGlyphField,  // a colour glyph in a distance-field run
  ColourGlyphMonochrome,  // a colour glyph with antialiasing off
  FallbackNotAFace,  // the fallback "{face}" is neither a font file nor an installed face
  FallbackNoUsableFace,  // the fallback font file "{path}" holds no usable face
};
inline constexpr std::size_t kMessageTextCount = 21;
extern const std::array<LanguageRow, kMessageTextCount> kMessageTextRows;
using MessageTexts = std::array<std::string, kMessageTextCount>;
[[nodiscard]] std::string ReadMessageText(const TIniStore& table, std::string_view section, MessageText message);
// Every message of `section`, in MessageText order, each with its built-in
// text as default.
[[nodiscard]] MessageTexts ReadMessageTexts(const TIniStore& table, std::string_view section);

// A placeholder of a table text ("{count}") and the value it stands for.
using Placeholder = std::pair<std::string_view, std::string>;

// `text` with each placeholder replaced by its value, scanning once from left
// to right, so that a value that itself looks like a placeholder (a folder
// named "{total}") stays as it is; any other text (braces included) is kept.
[[nodiscard]] std::string FillPlaceholders(std::string_view text, std::span<const Placeholder> values);

// The line the command line prints for a code it could not make, before the
// error's cause; "{char}" stands for the character (a code point as
// "U+XXXX"). The built-in text is the window's own message of a failed code,
// "Ошибка генерации символа "{char}"!"; the English one is the command line's
// when the table offers no language for its user.
inline constexpr const char* kCodeFailedKey = "CodeFailed";
extern const char* const kBuiltInCodeFailed;
extern const char* const kEnglishCodeFailed;  // "Error generating character "{char}"!"
inline constexpr const char* kCodeFailedCharacter = "{char}";

// The key of a section that names the language its texts are in as locale
// names give it ("ru" for ru_RU.UTF-8, "en").
inline constexpr const char* kLocaleLanguageKey = "Locale";

// Where the chosen language is kept in the settings file, and its default.
inline constexpr const char* kLanguageSettingSection = "common";
inline constexpr const char* kLanguageSettingKey = "lang";
extern const char* const kDefaultLanguage;  // "русский"

// The texts of the 38 places, in row order.
using LanguageTexts = std::array<std::string, kLanguageRowCount>;


// The languages the table offers: its section names in file order. No file
// gives an empty list.
[[nodiscard]] std::vector<std::string> LanguageNames(const TIniStore& table);

// The index of the first name equal to `wanted` without regard to letter case;
// -1 when there is none (an empty `wanted` included, unless a section is
// named with the empty text).
[[nodiscard]] int FindLanguage(const std::vector<std::string>& names, std::string_view wanted);

// The language stored in the settings file, "русский" when the key is missing.
[[nodiscard]] std::string StoredLanguage(const TIniStore& settings);

// Reads every row's key from `section` with its built-in text as default, one
// file read per row. An empty or unknown section gives the built-in texts.
[[nodiscard]] LanguageTexts ReadLanguageTexts(const TIniStore& table, std::string_view section);

// The extension places' texts of `section`, each with its built-in text as
// default.
[[nodiscard]] ExtensionTexts ReadExtensionTexts(const TIniStore& table, std::string_view section);

// The preview's sample text for `section`.
[[nodiscard]] std::string ReadPreviewSample(const TIniStore& table, std::string_view section);

// The language part of a locale name: "ru" for "ru_RU.UTF-8", "sr" for
// "sr_RS@latin"; empty for "C", "POSIX" (with any encoding) and "".
[[nodiscard]] std::string LocaleLanguage(std::string_view locale);

// The section whose Locale key names the language of `locale` (letter case
// ignored), else the one naming "en"; empty when the table has neither.
[[nodiscard]] std::string LanguageForLocale(const TIniStore& table, std::string_view locale);

// The failed-code line of `section` (with the built-in text as default); the
// English text for the empty section, which stands for no language of the
// table.
[[nodiscard]] std::string ReadCodeFailedText(const TIniStore& table, std::string_view section);

// The end-of-run texts of `section`, each with its built-in text as default.
[[nodiscard]] RunEndTexts ReadRunEndTexts(const TIniStore& table, std::string_view section);

}  // namespace glyphory
