// The settings, one row each: where a setting is stored (section, key, kind,
// default), the range its value is brought into, the window control it drives
// and when the window reads and writes it, and the command-line option that
// overrides it with its help. The window's load and save, its spin and slider
// ranges, the command line's parsing, checks and help all come from the rows,
// so adding a setting is adding a row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "settings/ini_store.h"

namespace glyphory {

// How a value is stored and given on the command line. Texts are stored as
// Windows-1251; a Text option's UTF-8 argument is converted to it, a FileText
// (a folder, a font file, a file-name format) is a file-system name and stays
// UTF-8 on the command line, its stored text is converted to UTF-8 there. A
// Utf8Text is stored as UTF-8: a text of the program's own keys that may hold
// any character (the preview's text), which Windows-1251 could not keep.
enum class SettingKind { Text, FileText, Integer, Flag, Colour, Utf8Text };

// How a stored integer is brought into its control's range.
enum class SettingRange {
  None,        // taken as read
  Clamp,       // track bars and spin edits: into minimum..maximum
  RadioIndex,  // above the last item: the last item; below -1: -1
  ComboIndex,  // outside the items: -1 (no selection)
};

enum class SettingId {
  OutputFolder, FontSize, FontName, FontColor, EdgeWidth, EdgeColor, BgColor, Bold, Italic, Codes,
  FontAlpha, BitDepth, CustomFont, BgAlpha, EdgeAlpha, Filter, Compress, Charset, Correction, Smooth,
  ShowBmp, AllChars, Log, Language, Preview, UseCustomFont, NameNumberOffset, NameFormat,
  SkipMissing, PngNameFormat,
  MetricsFormat, MetricsName, MetricsIds, MetricsLayout, PageWidth, PageHeight, AtlasPadding, Kerning,
  Deflate, PreviewText, AlphaModel, PageBitDepth, PowerOfTwo, Hinting, Antialias, Fallbacks, FieldSpread,
};

// One item of an index setting's list: the name the list shows and the
// command line takes, and the value a run uses (a bit depth, a filter set, a
// format's number).
struct SettingChoice {
  std::string name;
  std::int32_t value = 0;
};

struct SettingKey {
  SettingId id;
  const char* section;
  const char* key;
  SettingKind kind;
  const char* defaultText = "";    // text kinds; colour kinds: its colour text
  std::int32_t defaultValue = 0;   // integer and flag kinds
  SettingRange range = SettingRange::None;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  // The items of an index setting (filter, bit depth, charset, ...), each
  // with its name and the value it stands for; null for other settings. The
  // command line takes a name for such an index.
  std::vector<SettingChoice> (*choices)() = nullptr;

  // The window: the objectName of the control the value drives ("" none; a
  // flag bound to a push button shows or hides it), whether the start-up
  // load sets it, and its place among the keys the window saves at close
  // (0: the window never writes it).
  const char* control = "";
  // A control that only changes what the window shows (the preview, the
  // BMP button), not what a run writes.
  bool viewOnly = false;
  bool loadedAtStart = false;
  int saveOrder = 0;
  // An extension's key: the window writes it only when its value is not the
  // default or the file holds it already, so the settings file of a user who
  // never touches the extension stays as the document's options make it.
  bool savedWhenSet = false;

  // A list of texts stored in one key, separated by kListSeparator: each
  // use of the option adds an item (the first replaces the stored list).
  bool repeatable = false;

  // The command line: the option that overrides the value ("" none), the
  // name of its argument (none for a flag) and its help text.
  const char* option = "";
  const char* argument = "";
  const char* help = "";
};

// What separates the items of a repeatable setting's text ("|": no face
// name holds it, and file names seldom do).
inline constexpr char kListSeparator = '|';

// The items of a repeatable setting's text, without empty ones.
[[nodiscard]] std::vector<std::string> ListItems(const std::string& text);

// Every setting, in the window's loading order.
[[nodiscard]] std::span<const SettingKey> SettingKeys();

[[nodiscard]] const SettingKey& SettingKeyOf(SettingId id);

// The names of an index setting's items, in item order.
[[nodiscard]] std::vector<std::string> ChoiceNames(const SettingKey& key);

// Whether a kind of value is a text (stored as text, shown in an edit).
[[nodiscard]] bool IsText(SettingKind kind);

// The value item `index` of an index setting stands for; nothing when the
// index selects no item (below 0 or past the last).
[[nodiscard]] std::optional<std::int32_t> ChoiceValue(const SettingKey& key, std::int32_t index);

// A value as read: `text` for text kinds, `number` for the others (a colour's
// 32-bit value, a flag as 0 or 1).
struct SettingValue {
  std::string text;
  std::int32_t number = 0;
};

// Where a front end reads its settings from: the stored file, the window's
// controls, or the command line laid over the file.
class SettingLookup {
 public:
  virtual ~SettingLookup() = default;
  // The row's value as its kind stores it (texts in Windows-1251).
  [[nodiscard]] virtual SettingValue Value(SettingId id) const = 0;
  // A FileText row's value as a file-system name (UTF-8).
  [[nodiscard]] virtual std::string FileText(SettingId id) const = 0;
};

// Reads one key with its default and brings it into its control's range. The
// output folder's default is `defaultOutputFolder` (FileLocations gives it).
// A colour that does not convert throws the conversion error.
[[nodiscard]] SettingValue ReadSetting(const TIniStore& store, const SettingKey& key,
                                       const std::string& defaultOutputFolder);

// Whether a value is the key's default (text kinds: the default text; the
// others: the default number).
[[nodiscard]] bool IsDefaultValue(const SettingKey& key, const SettingValue& value);

// Writes one value under its key, as its kind is stored.
void WriteSetting(TIniStore& store, const SettingKey& key, const SettingValue& value);

}  // namespace glyphory
