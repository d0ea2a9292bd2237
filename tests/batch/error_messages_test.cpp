// The errors the language table words: each error as the core throws it,
// worded in both shipped languages with the values it carries (the English
// text is the error's own message), and the causes of a run's failed codes
// and of the atlas preview in the run's language.
#include "batch/error_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "batch/atlas_preview.h"
#include "batch/export_run.h"
#include "platform/code_page.h"
#include "test_host.h"
#include "test_support.h"

namespace glyphory {
namespace {

using test::TempDir;
using test::TestHost;

// Reinterprets a char8_t literal's bytes as a std::string, so u8 texts can be compared with the
// UTF-8 results of the wording functions.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const TIniStore& ShippedTable() {
  // Loaded from the source tree's data/lang.ini on first use and shared by every test after that.
  static const TIniStore table(std::string(GLYPHORY_SOURCE_DIR) + "/data/lang.ini");
  return table;
}

// The Russian language name is passed in Windows-1251, converted from its UTF-8 spelling, before
// ReadMessageTexts looks it up in the table.
MessageTexts Russian() { return ReadMessageTexts(ShippedTable(), Utf8ToCp1251(Utf8(u8"русский"))); }
MessageTexts English() { return ReadMessageTexts(ShippedTable(), "English"); }

struct WordedCase {
  const char* name;
  std::function<void()> raise;  // throws the error as the core does
  // The message id that WordingOf must report for the raised error.
  MessageText message;
  const char8_t* russian;  // the Russian message, filled
};

void PrintTo(const WordedCase& c, std::ostream* os) { *os << c.name; }

// Builds default GlyphOptions with just the field spread, the antialiasing flag and the alpha
// model set, which are the values the field and colour checks judge.
GlyphOptions FieldOptions(std::int32_t spread, bool antialias, AlphaModel alpha) {
  GlyphOptions options;
  options.fieldSpread = spread;
  options.rendering.antialias = antialias;
  options.alpha = alpha;
  return options;
}

class WordedErrors : public testing::TestWithParam<WordedCase> {};

TEST_P(WordedErrors, SayTheirValuesInEitherLanguageAndTheirOwnMessageInEnglish) {
  const WordedCase& c = GetParam();
  try {
    // Each case's call must throw; reaching FAIL means its input was accepted.
    c.raise();
    FAIL() << "nothing was thrown";
  } catch (const std::exception& error) {
    // A nullopt here would mean the error is not one the language table words.
    const std::optional<ErrorWording> wording = WordingOf(error);
    ASSERT_TRUE(wording.has_value()) << error.what();
    EXPECT_EQ(wording->message, c.message);
    // The error is worded five ways. With the shipped Russian texts. With texts read from an empty
    // store under an empty name, which must give built-in texts equal to the shipped Russian. With
    // English, which must reproduce what() in UTF-8. And through LanguageErrorText, with and
    // without a language.
    EXPECT_EQ(WordedMessage(error, Russian()), Utf8(c.russian));
    EXPECT_EQ(WordedMessage(error, ReadMessageTexts(TIniStore(""), "")), Utf8(c.russian)) << "the built-in texts";
    EXPECT_EQ(WordedMessage(error, English()), MessageToUtf8(error.what()));
    EXPECT_EQ(LanguageErrorText(error, Russian()), Utf8(c.russian));
    EXPECT_EQ(LanguageErrorText(error, std::nullopt), MessageToUtf8(error.what())) << "no language: its own";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordedErrors,
    testing::Values(
        WordedCase{"folder_busy", [] { throw EFolderBusy("/tmp/\xD0\xB2\xD1\x8B\xD1\x85\xD0\xBE\xD0\xB4"); },
                   MessageText::FolderBusy, u8"В каталог \"/tmp/выход\" уже пишет другой экспорт."},
        WordedCase{"folder_named_like_a_placeholder", [] { throw EFolderBusy("/tmp/{max}"); }, MessageText::FolderBusy,
                   u8"В каталог \"/tmp/{max}\" уже пишет другой экспорт."},
        WordedCase{"descriptor_name_with_a_slash", [] { CheckMetricsName("a/b"); }, MessageText::FntNameNotPlain,
                   u8"Имя описания \"a/b\" - не простое имя файла (в нём не должно быть \"/\", двойной кавычки, "
                   u8"управляющих символов и текста не в UTF-8)."},
        WordedCase{"descriptor_name_not_utf8", [] { CheckMetricsName("\xFF\xFEx"); }, MessageText::FntNameNotPlain,
                   u8"Имя описания \"??x\" - не простое имя файла (в нём не должно быть \"/\", двойной кавычки, "
                   u8"управляющих символов и текста не в UTF-8)."},
        WordedCase{"descriptor_name_too_long", [] { CheckMetricsName(std::string(244, 'n')); },
                   MessageText::FntNameTooLong,
                   u8"Имя описания длиной 244 байт: с самым длинным именем страницы оно превысит 255 байт, "
                   u8"допустимых для имени файла."},
        WordedCase{"png_names_a_descriptor_cannot_hold", [] { CheckDescribedNameFormat("a\"%d"); },
                   MessageText::PngNamesNotDescribable,
                   u8"Формат имени PNG даёт имена файлов, которые описание не может содержать (в них не должно быть "
                   u8"двойной кавычки, управляющих символов и текста не в UTF-8)."},
        WordedCase{"kerning_pairs", [] { throw EKerningTooLarge(EKerningTooLarge::Kind::Pairs, 1'000'000); },
                   MessageText::KerningTooManyPairs,
                   u8"Кернинг этих кодов дал бы больше 1000000 пар; выключите кернинг (--no-kerning) или "
                   u8"экспортируйте меньше кодов."},
        WordedCase{"kerning_shapes", [] { throw EKerningTooLarge(EKerningTooLarge::Kind::Shapes, 16'000'000); },
                   MessageText::KerningTooManyShapes,
                   u8"Для кернинга этих кодов пришлось бы сформировать больше 16000000 пар; выключите кернинг "
                   u8"(--no-kerning) или экспортируйте меньше кодов."},
        WordedCase{"glyph_larger_than_a_page", [] { throw EGlyphLargerThanPage(61, 70, 30, 80); },
                   MessageText::GlyphLargerThanPage,
                   u8"Глиф размером 61 x 70 пикселей больше страницы атласа 30 x 80."},
        WordedCase{"name_format_of_another_kind", [] { (void)FormatNumber("%s", 1); }, MessageText::NameFormatInvalid,
                   u8"Формат '%s' неверен или не подходит к аргументу"},
        WordedCase{"name_format_in_windows_1251", [] { (void)FormatNumber("\xC8%s", 1); },
                   MessageText::NameFormatInvalid, u8"Формат 'И%s' неверен или не подходит к аргументу"},
        WordedCase{"name_leaving_the_folder", [] { (void)FormatFileName("../%d", 7); }, MessageText::NameOutsideFolder,
                   u8"Формат имени '../%d' даёт '../7' - это не имя файла внутри каталога для сохранения"},
        WordedCase{"sequences_in_an_atlas", [] { CheckSequencesLayout({"$1F1FA+$1F1E6", "65", "49+$20E3"},
                                                                     ExportMode::Png, [] {
                                                                       // The atlas options are built in a lambda that is
                                                                       // invoked on the spot: an XML descriptor with atlas
                                                                       // layout. Of the three entries, the two joined by
                                                                       // '+' are sequences and "65" is not, which gives the
                                                                       // count 2 in the wording.
                                                                       MetricsOptions atlas;
                                                                       atlas.format = DescriptorFormat::Xml;
                                                                       atlas.layout = GlyphLayout::Atlas;
                                                                       return atlas;
                                                                     }()); },
                   MessageText::SequencesInAtlas,
                   u8"В списке кодов 2 последовательностей эмодзи, а в атласе их быть не может: описание называет "
                   u8"каждый глиф одним кодом. Выберите вид \"файлы\" (--layout files), который пишет их в отдельные "
                   u8"файлы, или список без последовательностей."},
        WordedCase{"field_spread_out_of_range", [] { CheckFieldOptions(FieldOptions(40, true, AlphaModel::Straight)); },
                   MessageText::FieldSpread,
                   u8"Разброс поля расстояний - от 2 до 32 пикселей (0 - без поля), а не 40."},
        WordedCase{"field_without_antialiasing",
                   [] { CheckFieldOptions(FieldOptions(4, false, AlphaModel::Straight)); },
                   MessageText::FieldMonochrome,
                   u8"Поле расстояний измеряется по сглаженному покрытию контура: без сглаживания его не построить; "
                   u8"включите антиалиасинг."},
        WordedCase{"field_in_tinted_alpha", [] { CheckFieldOptions(FieldOptions(4, true, AlphaModel::Tinted)); },
                   MessageText::FieldNotStraight,
                   u8"Поле расстояний пишется с прямой альфой (поле в альфе, цвет символа в каждом пикселе): "
                   u8"выберите альфу \"прямая\"."},
        WordedCase{"colour_glyph_in_a_field", [] { CheckColourOptions(FieldOptions(4, true, AlphaModel::Straight)); },
                   MessageText::ColourGlyphField,
                   u8"У цветного глифа нет контура, по которому измеряется поле расстояний: его нельзя нарисовать с "
                   u8"полем (SDF, --sdf)."},
        WordedCase{"colour_glyph_without_antialiasing",
                   [] { CheckColourOptions(FieldOptions(0, false, AlphaModel::Tinted)); },
                   MessageText::ColourGlyphMonochrome,
                   u8"Цветной глиф рисуется из собственных цветных пикселей, у которых нет монохромной формы: его "
                   u8"нельзя нарисовать без антиалиасинга."},
        WordedCase{"fallback_naming_no_face", [] { FallbackFaces({"No Such Face Xyz"}, LOGFONT{}); },
                   MessageText::FallbackNotAFace,
                   u8"Запасной шрифт \"No Such Face Xyz\" - не файл шрифта и не установленный шрифт."},
        WordedCase{"fallback_file_without_a_face", [] { FallbackFaces({"/etc/passwd"}, LOGFONT{}); },
                   MessageText::FallbackNoUsableFace,
                   u8"Файл запасного шрифта \"/etc/passwd\" не содержит шрифта, которым можно рисовать."},
        WordedCase{"name_with_a_nul", [] { (void)FormatFileName(std::string("x%d\0/y", 6), 7); },
                   MessageText::NameOutsideFolder,
                   u8"Формат имени 'x%d\\0/y' даёт 'x7\\0/y' - это не имя файла внутри каталога для сохранения"}),
    [](const testing::TestParamInfo<WordedCase>& info) { return std::string(info.param.name); });

TEST(WordedErrors, OtherErrorsAndRunsWithoutALanguageKeepTheErrorsOwnMessage) {
  // A plain runtime_error has no wording, so the Russian texts give nullopt and LanguageErrorText
  // falls back to what(). A worded error with no texts also gives nullopt.
  const std::runtime_error other("Unable to write to /tmp/x");
  EXPECT_FALSE(WordingOf(other).has_value());
  EXPECT_EQ(WordedMessage(other, Russian()), std::nullopt);
  EXPECT_EQ(LanguageErrorText(other, Russian()), "Unable to write to /tmp/x");
  const EFolderBusy busy("/tmp/x");
  EXPECT_EQ(WordedMessage(busy, std::nullopt), std::nullopt);
}

// An atlas run of "." and a wide "W" at 60 px on 30 x 80 pages: the "W"
// fits no page.
void AtlasWithATooSmallPage(TestHost& host) {
  host.codes = "46,87";
  host.options.size = 60;
  host.metrics.format = DescriptorFormat::Text;
  host.metrics.layout = GlyphLayout::Atlas;
  // A page only 30 wide at size 60 leaves the W nowhere to go. Its cause names the 30 x 80 page,
  // and the expected suffixes below check for that.
  host.metrics.pageWidth = 30;
  host.metrics.pageHeight = 80;
}

// A failed code's cause in the run's language, whichever walk the run takes,
// and the atlas preview's first failure alike.
struct RunCase {
  const char* name;
  ExportMode mode;
  bool planned;  // the command line's walk, else the window's
  // The Russian cause must begin with russianStart and end with russianEnd. Its middle, an
  // expanded file name or a glyph size, is not pinned.
  const char8_t* russianStart;
  const char8_t* russianEnd;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class FailedCodeCauses : public testing::TestWithParam<RunCase> {
 protected:
  // The first failure's cause of a run over two codes that both fail or
  // whose second (a wide "W") fails, with the run's message texts.
  std::string FirstCause(const std::optional<MessageTexts>& texts) {
    // A fresh temporary folder for each call, so the three runs of a case never see each other's
    // files.
    const TempDir dir;
    TestHost host;
    host.folder = dir.Path().string();
    host.messageTexts = texts;
    // In the BMP case, allChars makes both codes be drawn without a map, and the name format
    // '../x%d' fails each of them. In the PNG case, only the W fails, on the too-small atlas page.
    if (GetParam().mode == ExportMode::Bmp) {
      host.allChars = true;
      host.nameFormat = "../x%d";
    } else {
      AtlasWithATooSmallPage(host);
    }
    // A planned run takes the command line's walk with two workers; otherwise the window's walk
    // runs.
    if (GetParam().planned) {
      (void)RunExport(host, host, GetParam().mode, RunPolicy::CommandLine(2));
    } else {
      (void)RunExport(host, GetParam().mode);
    }
    EXPECT_FALSE(host.failures.empty());
    // Each failure pairs a headline (first) with a cause (second). The cause is the part worded in
    // the run's language. An empty string is returned when nothing failed, so the comparisons
    // still run.
    return host.failures.empty() ? std::string() : host.failures.front().second;
  }
};

TEST_P(FailedCodeCauses, AreWordedInTheRunsLanguage) {
  const RunCase& c = GetParam();
  // Without texts the cause is the error's own message, which the English run must match exactly.
  const std::string own = FirstCause(std::nullopt);
  EXPECT_EQ(FirstCause(English()), own) << "the English text is the error's own";
  const std::string russian = FirstCause(Russian());
  // rfind with position 0 returns 0 only when the text starts with the prefix.
  EXPECT_EQ(russian.rfind(Utf8(c.russianStart), 0), 0u) << russian;
  EXPECT_TRUE(russian.ends_with(Utf8(c.russianEnd))) << russian;
  // No '{' may remain, so every placeholder of the Russian template was filled.
  EXPECT_EQ(russian.find('{'), std::string::npos) << russian;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedCodeCauses,
    testing::Values(RunCase{"bmp_name_leaving_the_folder", ExportMode::Bmp, false,
                            u8"Формат имени '../x%d' даёт '../x", u8"' - это не имя файла внутри каталога для сохранения"},
                    RunCase{"bmp_name_leaving_the_folder_planned", ExportMode::Bmp, true,
                            u8"Формат имени '../x%d' даёт '../x", u8"' - это не имя файла внутри каталога для сохранения"},
                    RunCase{"atlas_glyph_larger_than_a_page", ExportMode::Png, false, u8"Глиф размером ",
                            u8" пикселей больше страницы атласа 30 x 80."},
                    RunCase{"atlas_glyph_larger_than_a_page_planned", ExportMode::Png, true, u8"Глиф размером ",
                            u8" пикселей больше страницы атласа 30 x 80."}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(AtlasPreviewFailure, IsWordedInTheOptionsLanguage) {
  TestHost host;
  AtlasWithATooSmallPage(host);
  host.messageTexts = Russian();
  // host.messageTexts is set before host.Options() is taken, so the options handed to PreviewAtlas
  // carry the Russian texts. Only the W can fail, so exactly one failure is expected.
  const auto preview = PreviewAtlas(host.record, host.Options(), host.codes, [] { return false; });
  ASSERT_EQ(preview->FailedCount(), 1u);
  EXPECT_EQ(preview->FirstFailure().rfind(Utf8(u8"Глиф размером "), 0), 0u) << preview->FirstFailure();
  EXPECT_TRUE(preview->FirstFailure().ends_with(Utf8(u8"больше страницы атласа 30 x 80."))) << preview->FirstFailure();
}

}  // namespace
}  // namespace glyphory
