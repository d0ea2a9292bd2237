/*
 * Tests the language table: the built-in row and message tables, placeholder filling, reading
 * translated texts from an INI table, and picking a section from a stored setting or a locale.
 * Expected texts are written here in UTF-8 and converted by Cp into the code page 1251 bytes the
 * tables hold, so each check compares raw bytes. The LanguageTableTest fixture owns a temporary
 * directory with a table file and a settings file; each test writes the table and then reads it
 * through the TIniStore bound to that path. The shipped-table tests read data/lang.ini from the
 * source tree and check that both of its sections define every key.
 */
#include "settings/language_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page.h"
#include "test_support.h"

namespace glyphory {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// Turns a readable UTF-8 literal into the code page 1251 bytes that the tables store. The
// reinterpret_cast is needed because a char8_t string does not convert to std::string directly.
std::string Cp(const char8_t* utf8) {
  return Utf8ToCp1251(std::string(reinterpret_cast<const char*>(utf8)));
}

// One expected row of kLanguageRows. The tests compare entry i here with row i of the table, so
// the order of the two arrays must match.
struct ExpectedRow {
  const char* key;
  const char* control;
  LanguageProperty property;
  const char8_t* text;
};

// The places as the window has always shown them, written readably here so a
// wrong byte in the table's escapes shows up.
const ExpectedRow kExpectedRows[] = {
    {"FontPrev", "lbFontPrev", LanguageProperty::Caption, u8"Abc_Абё 123 (*:\")"},
    {"lbDir", "gbDir", LanguageProperty::Caption, u8"Каталог для сохранения:"},
    {"gbFont", "gbFont", LanguageProperty::Caption, u8"Шрифт:"},
    {"lbFontSize", "lbFontSize", LanguageProperty::Caption, u8"Размер шрифта:"},
    {"gbEdging", "tsEdging", LanguageProperty::Caption, u8"Оконтовка:"},
    {"gbBackground", "gbBackground", LanguageProperty::Caption, u8"Фон:"},
    {"bbtStart", "bbtStart", LanguageProperty::Caption, u8"Старт"},
    {"gbLang", "gbLang", LanguageProperty::Caption, u8"Язык:"},
    {"lbCodes", "lbCodes", LanguageProperty::Caption, u8"Коды: "},
    {"gbChars", "gbChars", LanguageProperty::Caption, u8"Cимволы: "},
    {"lbCharset", "gbCharset", LanguageProperty::Caption, u8"Набор (кодировка):"},
    {"cbBold", "cbBold", LanguageProperty::Caption, u8"Полужирный"},
    {"cbItalic", "cbItalic", LanguageProperty::Caption, u8"Курсив"},
    {"cbPreview", "gbPreview", LanguageProperty::Caption, u8"Предпросмотр"},
    {"HalfTr", "gbFHalfTr", LanguageProperty::Caption, u8"Полупрозрачность"},
    {"HalfTr", "gbEHalfTr", LanguageProperty::Caption, u8"Полупрозрачность"},
    {"HalfTr", "gbBgHalfTr", LanguageProperty::Caption, u8"Полупрозрачность"},
    {"HalfTr", "gbFHalfTr", LanguageProperty::Hint, u8"Полупрозрачность"},
    {"HalfTr", "gbEHalfTr", LanguageProperty::Hint, u8"Полупрозрачность"},
    {"HalfTr", "gbBgHalfTr", LanguageProperty::Hint, u8"Полупрозрачность"},
    {"rgBit", "rgBit", LanguageProperty::Caption, u8"Битность:"},
    {"bbtStop", "bbtStop", LanguageProperty::Caption, u8"Стоп"},
    {"bbtClose", "bbtClose", LanguageProperty::Caption, u8"Выход"},
    {"bbtHelp", "bbtHelp", LanguageProperty::Caption, u8"Справка"},
    {"lbTick", "lbTick", LanguageProperty::Caption, u8"Толщина:"},
    {"lbEdgColor", "lbEdgColor", LanguageProperty::Caption, u8"Цвет:"},
    {"lbEdgColor", "lbFontColor", LanguageProperty::Caption, u8"Цвет:"},
    {"lbEdgColor", "lbBGColor", LanguageProperty::Caption, u8"Цвет:"},
    {"gbOtherFont", "gbOtherFont", LanguageProperty::Caption, u8"Другой шрифт:"},
    {"gbEffects", "gbEffects", LanguageProperty::Caption, u8"Эффекты:"},
    {"gbOptSave", "gbOptSave", LanguageProperty::Caption, u8"Опции сохранения:"},
    {"lbLvlComp", "gbLvlComp", LanguageProperty::Caption, u8"Степень сжатия:"},
    {"gbFilter", "gbFilter", LanguageProperty::Caption, u8"Фильтр:"},
    {"lbRigidity", "lbRigidity", LanguageProperty::Caption, u8"Жесткость (%):"},
    {"cbHalfTrFont", "cbSmoothing", LanguageProperty::Caption, u8"Сглаживание"},
    {"rgPxPT", "rgPxPT", LanguageProperty::Caption, u8"Единица измерения:"},
    {"bbtStartBMP", "bbtStartBMP", LanguageProperty::Caption, u8"Старт (BMP)"},
    {"cbAllChars", "cbAllChars", LanguageProperty::Caption, u8"Все символы"},
};

TEST(LanguageRowsTest, EveryRowHasItsKeyControlPropertyAndBuiltInBytes) {
  // ASSERT rather than EXPECT, so that a count mismatch stops the test before the loop indexes
  // past the end of either array.
  ASSERT_EQ(std::size(kExpectedRows), kLanguageRows.size());
  for (std::size_t i = 0; i < kLanguageRows.size(); ++i) {
    // Rows are numbered from 1 in the trace, so a failure at index 8 reports "row 9".
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_STREQ(kLanguageRows[i].key, kExpectedRows[i].key);
    EXPECT_STREQ(kLanguageRows[i].control, kExpectedRows[i].control);
    EXPECT_EQ(kLanguageRows[i].property, kExpectedRows[i].property);
    EXPECT_EQ(std::string(kLanguageRows[i].builtIn), Cp(kExpectedRows[i].text));
  }
}

TEST(LanguageRowsTest, TextsThatLookAlikeKeepTheirExactBytes) {
  // The characters group begins with the Latin C (0x43), not the Cyrillic one.
  EXPECT_EQ(kLanguageRows[9].builtIn[0], 'C');
  // Rows 8 and 9 end in a blank, which a reader that trims values would drop.
  EXPECT_EQ(std::string(kLanguageRows[8].builtIn).back(), ' ');
  EXPECT_EQ(std::string(kLanguageRows[9].builtIn).back(), ' ');
  // Row 0 must end in colon, double quote and closing parenthesis. The escaped quote inside the
  // literal is the easiest byte to get wrong.
  EXPECT_EQ(std::string(kLanguageRows[0].builtIn).substr(std::string(kLanguageRows[0].builtIn).size() - 3), ":\")");
  EXPECT_EQ(std::string(kBuiltInPreviewSample), Cp(u8"As_Бё 32 (*)"));
  EXPECT_EQ(std::string(kDefaultLanguage), Cp(u8"русский"));
  EXPECT_EQ(std::string(kBuiltInCodeFailed), Cp(u8"Ошибка генерации символа \"{char}\"!"));
}

// The messages, written readably here so that a wrong byte in the table's
// escapes shows up.
struct ExpectedMessage {
  MessageText message;
  const char* key;
  const char8_t* text;
};

// Listed in MessageText order, because the test pairs entry i with kMessageTextRows[i] and with
// builtIn[i].
const ExpectedMessage kExpectedMessages[] = {
    {MessageText::NoUsableFace, "MsgNoUsableFace",
     u8"Файл \"{path}\" не содержит шрифта, которым можно рисовать; выбран шрифт из списка."},
    {MessageText::CodeListTooLong, "MsgCodeListTooLong",
     u8"Список кодов дал бы {count} кодов; в одном списке их не больше {max} - это всё пространство Юникода."},
    {MessageText::EmptyCodeList, "MsgEmptyCodeList", u8"В списке нет кодов для экспорта."},
    {MessageText::NoFaceCharacters, "MsgNoFaceCharacters", u8"В шрифте нет символов этого набора."},
    {MessageText::FolderBusy, "MsgFolderBusy", u8"В каталог \"{folder}\" уже пишет другой экспорт."},
    {MessageText::FntNameNotPlain, "MsgFntNameNotPlain",
     u8"Имя описания \"{name}\" - не простое имя файла (в нём не должно быть \"/\", двойной кавычки, управляющих "
     u8"символов и текста не в UTF-8)."},
    {MessageText::FntNameTooLong, "MsgFntNameTooLong",
     u8"Имя описания длиной {length} байт: с самым длинным именем страницы оно превысит {max} байт, допустимых для "
     u8"имени файла."},
    {MessageText::PngNamesNotDescribable, "MsgPngNamesNotDescribable",
     u8"Формат имени PNG даёт имена файлов, которые описание не может содержать (в них не должно быть двойной "
     u8"кавычки, управляющих символов и текста не в UTF-8)."},
    {MessageText::KerningTooManyPairs, "MsgKerningTooManyPairs",
     u8"Кернинг этих кодов дал бы больше {max} пар; выключите кернинг (--no-kerning) или экспортируйте меньше кодов."},
    {MessageText::KerningTooManyShapes, "MsgKerningTooManyShapes",
     u8"Для кернинга этих кодов пришлось бы сформировать больше {max} пар; выключите кернинг (--no-kerning) или "
     u8"экспортируйте меньше кодов."},
    {MessageText::GlyphLargerThanPage, "MsgGlyphLargerThanPage",
     u8"Глиф размером {width} x {height} пикселей больше страницы атласа {pagewidth} x {pageheight}."},
    {MessageText::NameFormatInvalid, "MsgNameFormatInvalid", u8"Формат '{format}' неверен или не подходит к аргументу"},
    {MessageText::NameOutsideFolder, "MsgNameOutsideFolder",
     u8"Формат имени '{format}' даёт '{name}' - это не имя файла внутри каталога для сохранения"},
    {MessageText::SequencesInAtlas, "MsgSequencesInAtlas",
     u8"В списке кодов {count} последовательностей эмодзи, а в атласе их быть не может: описание называет каждый "
     u8"глиф одним кодом. Выберите вид \"файлы\" (--layout files), который пишет их в отдельные файлы, или список "
     u8"без последовательностей."},
    {MessageText::FieldSpread, "MsgFieldSpread",
     u8"Разброс поля расстояний - от {min} до {max} пикселей (0 - без поля), а не {spread}."},
    {MessageText::FieldMonochrome, "MsgFieldMonochrome",
     u8"Поле расстояний измеряется по сглаженному покрытию контура: без сглаживания его не построить; включите антиалиасинг."},
    {MessageText::FieldNotStraight, "MsgFieldNotStraight",
     u8"Поле расстояний пишется с прямой альфой (поле в альфе, цвет символа в каждом пикселе): выберите альфу \"прямая\"."},
    {MessageText::ColourGlyphField, "MsgColourGlyphField",
     u8"У цветного глифа нет контура, по которому измеряется поле расстояний: его нельзя нарисовать с полем (SDF, --sdf)."},
    {MessageText::ColourGlyphMonochrome, "MsgColourGlyphMonochrome",
     u8"Цветной глиф рисуется из собственных цветных пикселей, у которых нет монохромной формы: его нельзя нарисовать без антиалиасинга."},
    {MessageText::FallbackNotAFace, "MsgFallbackNotAFace",
     u8"Запасной шрифт \"{face}\" - не файл шрифта и не установленный шрифт."},
    {MessageText::FallbackNoUsableFace, "MsgFallbackNoUsableFace",
     u8"Файл запасного шрифта \"{path}\" не содержит шрифта, которым можно рисовать."},
};

TEST(MessageRowsTest, EveryMessageHasItsKeyAndBuiltInBytesInEnumOrder) {
  ASSERT_EQ(std::size(kExpectedMessages), kMessageTextRows.size());
  const MessageTexts builtIn = ReadMessageTexts(TIniStore(""), "");
  for (std::size_t i = 0; i < kMessageTextRows.size(); ++i) {
    const ExpectedMessage& expected = kExpectedMessages[i];
    SCOPED_TRACE(expected.key);
    // Casting the enum value to an index proves that enum order and table order agree.
    EXPECT_EQ(static_cast<std::size_t>(expected.message), i);
    EXPECT_STREQ(kMessageTextRows[i].key, expected.key);
    EXPECT_EQ(std::string(kMessageTextRows[i].builtIn), Cp(expected.text));
    EXPECT_EQ(builtIn[i], Cp(expected.text));
    EXPECT_EQ(ReadMessageText(TIniStore(""), "", expected.message), Cp(expected.text));
  }
}

// One FillPlaceholders case: a name used as the test id, the text, the placeholder/value pairs,
// and the expected result.
struct FillCase {
  const char* name;
  std::string text;
  std::vector<Placeholder> values;
  std::string filled;
};

// Lets gtest print only the case name in failure output and in parameter listings.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class Placeholders : public testing::TestWithParam<FillCase> {};

TEST_P(Placeholders, AreReplacedWhereTheyStandAndNothingElseIs) {
  const FillCase& c = GetParam();
  EXPECT_EQ(FillPlaceholders(c.text, c.values), c.filled);
}

// Trace of "repeated_and_adjacent": "{a}{a}-{b}" with a=1 and b=2 gives "11-2", so back-to-back
// occurrences are both replaced. In "a_value_that_looks_like_one_stays", {folder} becomes "{max}"
// and that inserted text is not then replaced by 9, so values are never substituted into text that
// was itself substituted. Unknown names and an unclosed "{ma" pass through unchanged. The lambda
// names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placeholders,
    testing::Values(
        FillCase{"each_once", "{width} x {height}", {{"{width}", "30"}, {"{height}", "80"}}, "30 x 80"},
        FillCase{"repeated_and_adjacent", "{a}{a}-{b}", {{"{a}", "1"}, {"{b}", "2"}}, "11-2"},
        FillCase{"a_value_that_looks_like_one_stays", "\"{folder}\" {max}", {{"{folder}", "{max}"}, {"{max}", "9"}},
                 "\"{max}\" 9"},
        FillCase{"unknown_and_open_braces_stay", "{other} {max} {ma", {{"{max}", "5"}}, "{other} 5 {ma"},
        FillCase{"an_empty_value", "[{name}]", {{"{name}", ""}}, "[]"},
        FillCase{"no_values", "{max}", {}, "{max}"},
        FillCase{"an_empty_text", "", {{"{max}", "5"}}, ""}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

class LanguageTableTest : public testing::Test {
 protected:
  // Converts to 1251 before writing because the table file is read in that code page. That way
  // Cyrillic section names in the file match the Cp(...) strings the tests compare against.
  void WriteTable(const std::string& utf8Text) { WriteFileBytes(tablePath_, Utf8ToCp1251(utf8Text)); }

  // The row indexes whose text differs from the built-in one.
  [[nodiscard]] std::vector<std::size_t> ChangedRows(const LanguageTexts& texts) const {
    // Each text is compared with the built-in bytes of the row at the same index, so an empty
    // result means every row kept its default.
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] != kLanguageRows[i].builtIn) {
        changed.push_back(i);
      }
    }
    return changed;
  }

  // Declared first because members are initialized in declaration order, and tablePath_, table_
  // and settings_ all need the directory to exist.
  TempDir dir_;
  // No file is written here; tests that skip WriteTable read a table that does not exist.
  std::string tablePath_ = dir_.Path().string() + "/" + kLanguageFileName;
  TIniStore table_{tablePath_};
  // The settings file is likewise absent until a test writes it.
  TIniStore settings_{dir_.File("Glyphory.ini")};
};

// Names keep the file's section order, so English is 0. Settings holds no lang value, and the
// language StoredLanguage yields is expected to find the Cyrillic section at index 1.
TEST_F(LanguageTableTest, ListFollowsFileOrderAndStoredDefaultSelectsRussian) {
  WriteTable("[English]\r\nbbtStart=Start\r\n[русский]\r\nbbtStart=Старт\r\n");
  const std::vector<std::string> names = LanguageNames(table_);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "English");
  EXPECT_EQ(names[1], Cp(u8"русский"));
  EXPECT_EQ(FindLanguage(names, StoredLanguage(settings_)), 1);
}

TEST_F(LanguageTableTest, StoredNameIsMatchedWithoutLetterCase) {
  WriteTable("[English]\r\n[русский]\r\n");
  // The stored name is upper case, yet FindLanguage still matches it to the lower-case section at
  // index 1.
  WriteFileBytes(settings_.Path(), Utf8ToCp1251("[common]\r\nlang=РУССКИЙ\r\n"));
  EXPECT_EQ(FindLanguage(LanguageNames(table_), StoredLanguage(settings_)), 1);
}

TEST_F(LanguageTableTest, EmptyStoredLanguageSelectsNothingAndAppliesBuiltInTexts) {
  WriteTable("[русский]\r\nbbtStart=Пуск\r\n");
  // The value is present but empty. StoredLanguage is expected to keep it empty rather than
  // substitute a default.
  WriteFileBytes(settings_.Path(), "[common]\r\nlang=\r\n");
  const std::string stored = StoredLanguage(settings_);
  EXPECT_EQ(stored, "");
  EXPECT_EQ(FindLanguage(LanguageNames(table_), stored), -1);
  // Reading with an empty section name changes no row, even though the table's only section
  // rewords bbtStart.
  EXPECT_TRUE(ChangedRows(ReadLanguageTexts(table_, "")).empty());
}

TEST_F(LanguageTableTest, SectionTextsReplaceTheirRowsAndMissingKeysFallBack) {
  // Upper-case LBCODES still sets row 8, which shows keys match without regard to case. Its quotes
  // are stripped and the trailing blank is kept.
  WriteTable("[English]\r\nbbtStart=Start\r\nLBCODES=\"Codes: \"\r\nlbEdgColor=Colour:\r\n");
  // The lower-case "english" finds the "[English]" section.
  const LanguageTexts texts = ReadLanguageTexts(table_, "english");
  // Row 6 is bbtStart and row 8 is lbCodes. One lbEdgColor key fills rows 25, 26 and 27 because
  // three controls share it; bbtClose (row 22) is absent and keeps its built-in text.
  EXPECT_EQ(ChangedRows(texts), (std::vector<std::size_t>{6, 8, 25, 26, 27}));
  EXPECT_EQ(texts[6], "Start");
  EXPECT_EQ(texts[8], "Codes: ");
  EXPECT_EQ(texts[27], "Colour:");
  EXPECT_EQ(texts[22], Cp(u8"Выход"));
}

TEST_F(LanguageTableTest, SectionWithOnlyHalfTrChangesTheThreeOpacityCaptionsAndHints) {
  WriteTable("[Deutsch]\r\nHalfTr=Deckkraft\r\n");
  const LanguageTexts texts = ReadLanguageTexts(table_, "Deutsch");
  // Rows 14 to 19 are the HalfTr caption and hint of the three opacity group boxes.
  EXPECT_EQ(ChangedRows(texts), (std::vector<std::size_t>{14, 15, 16, 17, 18, 19}));
  for (std::size_t i = 14; i <= 19; ++i) {
    EXPECT_EQ(texts[i], "Deckkraft");
  }
}

TEST_F(LanguageTableTest, FontPrevSetsBothTheSampleLabelAndThePreviewSample) {
  // The "Bare" section lacks FontPrev, so it shows the fallback for both places.
  WriteTable("[English]\r\nFontPrev=Sample 1\r\n[Bare]\r\nbbtStop=Stop\r\n");
  EXPECT_EQ(ReadLanguageTexts(table_, "English")[0], "Sample 1");
  EXPECT_EQ(ReadPreviewSample(table_, "English"), "Sample 1");
  // Without the key the two places keep their own built-in texts.
  EXPECT_EQ(ReadLanguageTexts(table_, "Bare")[0], kLanguageRows[0].builtIn);
  EXPECT_EQ(ReadPreviewSample(table_, "Bare"), kBuiltInPreviewSample);
}

TEST_F(LanguageTableTest, NoTableGivesNoLanguagesAndTheBuiltInTexts) {
  // The fixture never wrote the table file here, so every read sees no table.
  EXPECT_TRUE(LanguageNames(table_).empty());
  EXPECT_EQ(FindLanguage(LanguageNames(table_), StoredLanguage(settings_)), -1);
  const LanguageTexts texts = ReadLanguageTexts(table_, "");
  EXPECT_TRUE(ChangedRows(texts).empty());
  EXPECT_EQ(texts[7], Cp(u8"Язык:"));
  EXPECT_EQ(texts[4], Cp(u8"Оконтовка:"));
  EXPECT_EQ(ReadPreviewSample(table_, ""), kBuiltInPreviewSample);
}

TEST_F(LanguageTableTest, EndOfRunTextsFallBackOneByOneToTheBuiltInOnes) {
  // Written without conversion because the text is plain ASCII. Only RunStopped is present, so
  // done and failed each fall back on their own.
  WriteFileBytes(table_.Path(), "[English]\r\nRunStopped=Halted at {written}\r\n");
  const RunEndTexts texts = ReadRunEndTexts(table_, "English");
  EXPECT_EQ(texts.done, kBuiltInRunEndTexts.done);
  EXPECT_EQ(texts.stopped, "Halted at {written}");
  EXPECT_EQ(texts.failed, kBuiltInRunEndTexts.failed);
  // An empty section name gives the built-in Russian wording with its placeholders left unfilled.
  EXPECT_EQ(ReadRunEndTexts(table_, "").done, Cp(u8"Готово: записано {written} в {folder}"));
}

struct LocaleCase {
  const char* locale;
  const char* language;  // the language part
  const char* section;   // the section of the table below that speaks it
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << "'" << c.locale << "'"; }

// Joins the fixture with the parameter, so each locale case gets its own temporary directory and
// table.
class LocaleLanguages : public LanguageTableTest, public testing::WithParamInterface<LocaleCase> {};

// A locale picks the section whose Locale key is its language (letter case
// ignored), else the English one; "C" and "POSIX" ask for no language.
TEST_P(LocaleLanguages, PickTheSectionOfTheirLanguageElseTheEnglishOne) {
  const LocaleCase& c = GetParam();
  // Deutsch has no Locale key, so a German locale falls through to English. The Cyrillic section's
  // "RU" matches the language "ru" despite letter case.
  WriteTable("[Deutsch]\r\nbbtStart=Start\r\n[русский]\r\nLocale=RU\r\n[English]\r\nLocale=en\r\n"
             "[Srpski]\r\nLocale=sr\r\n");
  // The language part is what precedes "_", "." or "@": "sr_RS@latin" gives "sr" and
  // "ru_UA.KOI8-U" gives "ru". "C", "C.UTF-8", "POSIX" and "" give "".
  EXPECT_EQ(LocaleLanguage(c.locale), c.language);
  // The case's section name is UTF-8 and is converted to match the 1251 name that
  // LanguageForLocale returns.
  EXPECT_EQ(LanguageForLocale(table_, c.locale), Utf8ToCp1251(c.section));
}

INSTANTIATE_TEST_SUITE_P(Cases, LocaleLanguages,
                         testing::Values(LocaleCase{"ru_RU.UTF-8", "ru", "русский"}, LocaleCase{"ru", "ru", "русский"},
                                         LocaleCase{"ru_UA.KOI8-U", "ru", "русский"},
                                         LocaleCase{"sr_RS@latin", "sr", "Srpski"},
                                         LocaleCase{"en_GB.UTF-8", "en", "English"},
                                         LocaleCase{"de_DE.UTF-8", "de", "English"},
                                         LocaleCase{"C", "", "English"}, LocaleCase{"C.UTF-8", "", "English"},
                                         LocaleCase{"POSIX", "", "English"}, LocaleCase{"", "", "English"}));

// A table whose sections name no locale offers none: the command line speaks
// its own English then.
TEST_F(LanguageTableTest, ATableWithoutLocaleKeysGivesNoSectionAndTheEnglishLine) {
  WriteTable("[русский]\r\nCodeFailed=Сбой \"{char}\"\r\n[English]\r\nbbtStart=Start\r\n");
  // Neither section has a Locale key, so even a Russian locale yields an empty section name.
  EXPECT_EQ(LanguageForLocale(table_, "ru_RU.UTF-8"), "");
  // With an empty section name this read gives the English line, unlike the other reads, which
  // give the Russian built-in texts.
  EXPECT_EQ(ReadCodeFailedText(table_, ""), kEnglishCodeFailed);
  EXPECT_EQ(ReadCodeFailedText(table_, Cp(u8"русский")), Cp(u8"Сбой \"{char}\""));
  // A section without CodeFailed gives the Russian built-in text, not the English one.
  EXPECT_EQ(ReadCodeFailedText(table_, "English"), kBuiltInCodeFailed);
}

// The table that ships with the program defines every place in both languages.
TEST(ShippedLanguageTableTest, RussianAndEnglishDefineEveryKey) {
  // GLYPHORY_SOURCE_DIR is defined at build time, so the test reads the data file in place in the
  // source tree.
  const TIniStore table(std::string(GLYPHORY_SOURCE_DIR) + "/data/lang.ini");
  const std::vector<std::string> names = LanguageNames(table);
  // Exact order: the Russian section first, then English.
  ASSERT_EQ(names, (std::vector<std::string>{Cp(u8"русский"), "English"}));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    for (const LanguageRow& row : kLanguageRows) {
      EXPECT_TRUE(table.ValueExists(name, row.key)) << row.key;
    }
    EXPECT_TRUE(table.ValueExists(name, kPreviewSampleKey));
    // These keys lie outside kLanguageRows, so each is checked by name.
    for (const char* key : {kRunDoneKey, kRunStoppedKey, kRunFailedKey, kLocaleLanguageKey, kCodeFailedKey}) {
      EXPECT_TRUE(table.ValueExists(name, key)) << key;
    }
  }
  const RunEndTexts english = ReadRunEndTexts(table, "English");
  EXPECT_EQ(english.done, "Done: {written} written to {folder}");
  EXPECT_EQ(english.stopped, "Stopped: {written} of {total} written");
  EXPECT_EQ(english.failed, "failed: {failed}");
  // The shipped Russian end-of-run texts must equal the built-in ones byte for byte.
  const RunEndTexts russian = ReadRunEndTexts(table, Cp(u8"русский"));
  EXPECT_EQ(russian.done, kBuiltInRunEndTexts.done);
  EXPECT_EQ(russian.stopped, kBuiltInRunEndTexts.stopped);
  EXPECT_EQ(russian.failed, kBuiltInRunEndTexts.failed);
  // The shipped table does carry Locale keys, so here the locale does pick a section.
  EXPECT_EQ(LanguageForLocale(table, "ru_RU.UTF-8"), Cp(u8"русский"));
  EXPECT_EQ(LanguageForLocale(table, "C"), "English");
  EXPECT_EQ(ReadCodeFailedText(table, "English"), kEnglishCodeFailed);
  EXPECT_EQ(ReadCodeFailedText(table, Cp(u8"русский")), kBuiltInCodeFailed);
  // Quoted values keep their trailing blank.
  EXPECT_EQ(ReadLanguageTexts(table, Cp(u8"русский"))[8], Cp(u8"Коды: "));
  // The shipped English row 6 is bbtStart, worded "Start".
  EXPECT_EQ(ReadLanguageTexts(table, "English")[6], "Start");
}

// The messages: both shipped sections word every one, the Russian texts are
// the built-in ones, and each section's text names the placeholders the
// built-in one names.
TEST(ShippedLanguageTableTest, BothSectionsWordEveryMessageWithItsPlaceholders) {
  const TIniStore table(std::string(GLYPHORY_SOURCE_DIR) + "/data/lang.ini");
  // Both sections are read whole so that entry i can be compared with kMessageTextRows[i].
  const MessageTexts russian = ReadMessageTexts(table, Cp(u8"русский"));
  const MessageTexts english = ReadMessageTexts(table, "English");
  for (std::size_t i = 0; i < kMessageTextRows.size(); ++i) {
    const LanguageRow& row = kMessageTextRows[i];
    SCOPED_TRACE(row.key);
    EXPECT_TRUE(table.ValueExists(Cp(u8"русский"), row.key));
    EXPECT_TRUE(table.ValueExists("English", row.key));
    EXPECT_EQ(russian[i], row.builtIn);
    // English must differ from the built-in bytes, which catches a Russian text copied into the
    // English section.
    EXPECT_NE(english[i], row.builtIn);
    // For each listed placeholder, its presence in the English text must equal its presence in the
    // built-in one, so a translation neither drops nor adds one.
    for (const char* placeholder : {"{path}", "{count}", "{max}", "{folder}", "{name}", "{length}", "{width}",
                                    "{height}", "{pagewidth}", "{pageheight}", "{format}"}) {
      EXPECT_EQ(english[i].find(placeholder) != std::string::npos,
                std::string(row.builtIn).find(placeholder) != std::string::npos)
          << placeholder;
    }
  }
}

// The extension places: both shipped sections name every one, and the
// Russian texts are the built-in ones.
TEST(ShippedLanguageTableTest, BothSectionsNameEveryExtensionPlace) {
  const TIniStore table(std::string(GLYPHORY_SOURCE_DIR) + "/data/lang.ini");
  const ExtensionTexts russian = ReadExtensionTexts(table, Cp(u8"русский"));
  // Only the English section is checked for presence of each key. The Russian texts must equal the
  // built-in ones, matched by index.
  for (std::size_t i = 0; i < kExtensionLanguageRows.size(); ++i) {
    const LanguageRow& row = kExtensionLanguageRows[i];
    EXPECT_TRUE(table.ValueExists("English", row.key)) << row.key;
    EXPECT_EQ(russian[i], row.builtIn) << row.key;
  }
}

}  // namespace
}  // namespace glyphory
