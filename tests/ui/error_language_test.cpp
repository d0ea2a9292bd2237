// The export's errors the language table words, as the window shows them: in
// its interface language, whichever it is, filled with the error's values. A
// folder another export holds and a descriptor name that is no file name
// (the error box), a PNG name format whose names leave the folder (the box
// of the failed code, second line), a name format of another kind (the name
// preview beside the format).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "folder_locks.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

namespace fs = std::filesystem;

// What makes the error.
enum class Cause {
  FolderHeld,         // Start into a folder an export of another process holds
  DescriptorName,     // Start with the descriptor name "a/b"
  PngNameLeaving,     // Start with the PNG name format "../%d"
  NameFormatPreview,  // the PNG name format "%s" typed
};

struct ShownError {
  const char* name;
  Cause cause;
  const char* language;  // the section of the shipped table the window speaks (Windows-1251)
  const char8_t* shown;
};

void PrintTo(const ShownError& c, std::ostream* os) { *os << c.name; }

class ShownErrors : public WindowTest, public testing::WithParamInterface<ShownError> {
 protected:
  // Opens the window over the shipped language table in `language`, with
  // DejaVu Sans writing into `out`, and makes the error; the text the window
  // shows for it.
  QString Show(Cause cause, const char* language) {
    fs::copy_file(std::string(GLYPHORY_PROGRAM_DIR) + "/lang.ini", folder + "lang.ini");
    WriteSettings("[common]\nlang=" + std::string(language) + "\n[font]\nname=DejaVu Sans\n[save]\ndir=" + out +
                  "\n");
    Open();
    SetText("edCodes", "65");
    switch (cause) {
      case Cause::FolderHeld:
        return StartIntoAHeldFolder();
      case Cause::DescriptorName:
        Find<QComboBox>("cbFntFormat")->setCurrentIndex(1);  // text
        SetText("edFntName", "a/b");
        return OnlyErrorOfStart();
      case Cause::PngNameLeaving:
        return FailedCodeCauseWith("../%d");
      case Cause::NameFormatPreview:
        SetText("edPngNameFormat", "%s");
        return Find<QLabel>("lbNamePreview")->toolTip();
    }
    return {};
  }

  void SetText(const char* name, const char* text) { Find<QLineEdit>(name)->setText(QString::fromUtf8(text)); }

  // The one error box a Start gives; nothing is written.
  QString OnlyErrorOfStart() {
    Find<QPushButton>("bbtStart")->click();
    EXPECT_TRUE(!fs::exists(out) || fs::is_empty(out));
    EXPECT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join('|').toStdString();
    return dialogs.errors.value(0);
  }

  // The folder's path is shown as "OUT".
  QString StartIntoAHeldFolder() {
    fs::create_directories(out);
    const OtherProcessHold other(out);
    EXPECT_TRUE(other.Held());
    return OnlyErrorOfStart().replace(QString::fromStdString(out), QStringLiteral("OUT"));
  }

  // The second line of the box of the one code, which fails.
  QString FailedCodeCauseWith(const char* format) {
    SetText("edPngNameFormat", format);
    Find<QPushButton>("bbtStart")->click();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('|').toStdString();
    EXPECT_EQ(dialogs.messages.size(), 1);
    return dialogs.messages.value(0).section(QLatin1Char('\n'), 1);
  }

  std::string out = dir.File("out");
};

TEST_P(ShownErrors, SpeakTheInterfaceLanguageWithTheErrorsValues) {
  const ShownError& c = GetParam();
  EXPECT_EQ(Show(c.cause, c.language).toStdString(), reinterpret_cast<const char*>(c.shown));
}

// "русский" as the settings store it (Windows-1251).
constexpr const char* kRussian = "\xF0\xF3\xF1\xF1\xEA\xE8\xE9";

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownErrors,
    testing::Values(
        ShownError{"folder_held_russian", Cause::FolderHeld, kRussian,
                   u8"В каталог \"OUT\" уже пишет другой экспорт."},
        ShownError{"folder_held_english", Cause::FolderHeld, "English",
                   u8"Another export is writing into the folder \"OUT\"."},
        ShownError{"descriptor_name_russian", Cause::DescriptorName, kRussian,
                   u8"Имя описания \"a/b\" - не простое имя файла (в нём не должно быть \"/\", двойной кавычки, "
                   u8"управляющих символов и текста не в UTF-8)."},
        ShownError{"descriptor_name_english", Cause::DescriptorName, "English",
                   u8"The descriptor name \"a/b\" is not a plain file name (no \"/\", double quote, control "
                   u8"character or text that is not UTF-8)."},
        ShownError{"png_name_leaving_the_folder_russian", Cause::PngNameLeaving, kRussian,
                   u8"Формат имени '../%d' даёт '../2113' - это не имя файла внутри каталога для сохранения"},
        ShownError{"png_name_leaving_the_folder_english", Cause::PngNameLeaving, "English",
                   u8"The name format '../%d' gives '../2113', which is not a file name inside the output folder"},
        ShownError{"name_format_of_another_kind_russian", Cause::NameFormatPreview, kRussian,
                   u8"Формат '%s' неверен или не подходит к аргументу"},
        ShownError{"name_format_of_another_kind_english", Cause::NameFormatPreview, "English",
                   u8"Format '%s' invalid or incompatible with argument"}),
    [](const testing::TestParamInfo<ShownError>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyphory::test
