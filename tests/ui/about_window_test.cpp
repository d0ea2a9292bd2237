/*
 * Tests the about window and the read-me it shows. AboutWindowTest gives each test a fresh
 * temporary program folder and, on tear-down, closes any open window and flushes deferred
 * deletions, so the next test finds none. Tests cover the single-instance window, its caption and
 * look, decoding the read-me, splitting it by language and classifying its lines, wrapping of the
 * shipped read-me, eliding long file paths, and hyphens that do not break lines yet copy as plain
 * ones. Parameterized suites run the language split over small texts and the shipped checks over
 * both shipped languages.
 */
#include "ui/about_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

#include "platform/code_page.h"
#include "qt_test_app.h"
#include "settings/ini_store.h"
#include "settings/language_table.h"
#include "test_support.h"
#include "ui/elided_label.h"
#include "ui/readme_text.h"

namespace glyphory {
namespace {

using test::TempDir;
using test::WriteFileBytes;

class AboutWindowTest : public testing::Test {
 protected:
  // Called before any widget is made in the test.
  void SetUp() override { test::TestApplication(); }
  void TearDown() override {
    if (TfrmAbout* window = AboutWindow()) {
      window->close();
    }
    // Closing only schedules deletion; delivering the DeferredDelete events runs it now, so
    // AboutWindow() is null before the next test.
    FinishDeletions();
  }

  // A null receiver makes Qt deliver the pending events of every object.
  static void FinishDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // The shipped "lang.ini" and "readme.txt" in the program folder.
  void CopyShippedData() const {
    for (const char* name : {"lang.ini", "readme.txt"}) {
      // folder_ ends in a slash, so the name joins straight on; copy_file throws if the file is
      // already there.
      std::filesystem::copy_file(std::string(GLYPHORY_SOURCE_DIR) + "/data/" + name, folder_ + name);
    }
  }

  // The memo's text as laid out in the shown window.
  static QTextEdit& LaidOut(TfrmAbout& window) {
    // Layout and scroll ranges settle once pending events run, so the scroll-bar and line checks
    // read the final state.
    QCoreApplication::processEvents();
    return *window.memReadme();
  }

  TempDir dir_;
  // Initialised after dir_, as members start in declaration order.
  std::string folder_ = dir_.Path().string() + "/";
};

TEST_F(AboutWindowTest, SecondCallRaisesTheOneWindow) {
  TfrmAbout* first = ShowAbout(folder_, nullptr);
  TfrmAbout* second = ShowAbout(folder_, nullptr);
  // The second call must hand back the open window, and exactly one such top-level widget may
  // exist.
  EXPECT_EQ(first, second);
  EXPECT_EQ(AboutWindow(), first);
  const QWidgetList windows = QApplication::topLevelWidgets();
  EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                          [](const QWidget* widget) { return qobject_cast<const TfrmAbout*>(widget) != nullptr; }),
            1);
}

TEST_F(AboutWindowTest, ShowsCaptionVersionAndTranslucency) {
  const TfrmAbout* window = ShowAbout(folder_, nullptr);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Для справки..."));
  EXPECT_EQ(window->versionLabel()->text(), "Glyphory v2.5.1.1");
  // Opacity is given as an alpha byte: 220 of 255, about 0.863.
  EXPECT_DOUBLE_EQ(window->windowOpacity(), 220.0 / 255.0);
  EXPECT_EQ(window->size(), QSize(506, 398));
  EXPECT_TRUE(window->memReadme()->isReadOnly());
}

TEST_F(AboutWindowTest, WithoutReadmeTheMemoStaysEmpty) {
  EXPECT_TRUE(ShowAbout(folder_, nullptr)->memReadme()->toPlainText().isEmpty());
}

TEST_F(AboutWindowTest, ReadmeIsShownAsUnicodeLines) {
  // The file is in code page 1251 with CRLF, CR and LF endings mixed; the memo shows it decoded,
  // with the final line end dropped.
  WriteFileBytes(folder_ + "readme.txt", Utf8ToCp1251("Привет\r\nsecond\rthird\n\nfifth\r\n"));
  EXPECT_EQ(ShowAbout(folder_, nullptr)->memReadme()->toPlainText(),
            QString::fromUtf8("Привет\nsecond\nthird\n\nfifth"));
}

TEST_F(AboutWindowTest, OkDestroysTheWindowAndTheNextCallBuildsAFreshOne) {
  WriteFileBytes(folder_ + "readme.txt", "old");
  TfrmAbout* first = ShowAbout(folder_, nullptr);
  WriteFileBytes(folder_ + "readme.txt", "new");
  ShowAbout(folder_, nullptr);
  // The second call only raises the open window, so the rewritten file is read only once a fresh
  // window is built.
  EXPECT_EQ(first->memReadme()->toPlainText(), "old");  // an open window keeps what it read

  // BitBtn1 is the OK button, found by object name.
  first->findChild<QPushButton*>("BitBtn1")->click();
  FinishDeletions();
  EXPECT_EQ(AboutWindow(), nullptr);

  const TfrmAbout* fresh = ShowAbout(folder_, nullptr);
  EXPECT_EQ(fresh->memReadme()->toPlainText(), "new");
}

// A read-me in two languages, and which part each interface language gets.
constexpr const char* kTwoLanguages =
    "A note for the file's readers\r\n"
    "#language ru\r\n"
    "\r\n"
    "Справка\r\n"
    "\r\n"
    "#language en  \r\n"
    "Help\r\n"
    "- item\r\n";

struct PartCase {
  const char* name;
  const char* readme;    // UTF-8
  const char* language;  // the locale's language the window asks for
  const char* shown;     // UTF-8
};

class ReadmePartTest : public testing::TestWithParam<PartCase> {};

TEST_P(ReadmePartTest, ShowsTheLanguagesPartOnly) {
  const PartCase& c = GetParam();
  const std::string readme = Utf8ToCp1251(c.readme);
  // Each case's read-me is converted to code page 1251 first, as the file on disk would be.
  EXPECT_EQ(ReadmeText(ReadmePart(readme, c.language)), QString::fromUtf8(c.shown));
}

// Per the cases: letter case is ignored; an unknown or empty language falls back to the en part,
// or the first part without one; text before the first marker is dropped; markers count only at a
// line's start; a text without markers is shown whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadmePartTest,
    testing::Values(PartCase{"Russian", kTwoLanguages, "ru", "Справка"},
                    PartCase{"English", kTwoLanguages, "en", "Help\n- item"},
                    PartCase{"LetterCaseIgnored", kTwoLanguages, "RU", "Справка"},
                    PartCase{"UnknownLanguageGetsEnglish", kTwoLanguages, "de", "Help\n- item"},
                    PartCase{"NoLanguageGetsEnglish", kTwoLanguages, "", "Help\n- item"},
                    PartCase{"WithoutEnglishTheFirstPart", "#language ru\nРаз\n#language uk\nДва\n", "de", "Раз"},
                    PartCase{"LineEndsOfEveryKind", "#language en\rone\rtwo\r#language ru\nтри", "en", "one\ntwo"},
                    PartCase{"AMarkerOnlyAtALinesStart", "#language en\nsay #language ru here\n", "ru",
                             "say #language ru here"},
                    PartCase{"AnEmptyPart", "#language en\n#language ru\nтекст", "en", ""},
                    PartCase{"WithoutMarkersTheWholeText", "one\r\ntwo\r\n", "ru", "one\ntwo"}),
    [](const testing::TestParamInfo<PartCase>& info) { return std::string(info.param.name); });

struct LineKindCase {
  const char* line;  // UTF-8
  ReadmeLine kind;
};

TEST(ReadmeLineTest, KindFollowsTheLinesStart) {
  // Per the cases: a line in capitals is a heading, "- " starts an item, two leading blanks make
  // an example even before a dash, and one blank or "-1" leaves a paragraph.
  const LineKindCase cases[] = {
      {"ЧТО ДЕЛАЕТ ПРОГРАММА", ReadmeLine::Heading}, {"EFFECTS: METRICS", ReadmeLine::Heading},
      {"PNG name", ReadmeLine::Paragraph},           {"A", ReadmeLine::Paragraph},
      {"", ReadmeLine::Paragraph},                   {"- Codes: the codes", ReadmeLine::Item},
      {"-1 is a number", ReadmeLine::Paragraph},     {"  glyphory-cli --out out", ReadmeLine::Example},
      {"  - NOT AN ITEM", ReadmeLine::Example},      {" One blank", ReadmeLine::Paragraph},
  };
  for (const LineKindCase& c : cases) {
    EXPECT_EQ(KindOfReadmeLine(QString::fromUtf8(c.line)), c.kind) << c.line;
  }
}

// The shipped read-me in each shipped language: only that part, describing
// every caption of the window in that language, wrapped to the memo.
struct ShippedCase {
  const char* section;       // UTF-8, as the language list shows it
  const char* heading;       // the part's own first heading
  const char* otherHeading;  // the other part's
};

class ShippedReadmeTest : public AboutWindowTest, public testing::WithParamInterface<ShippedCase> {
 protected:
  [[nodiscard]] std::string Section() const { return Utf8ToCp1251(GetParam().section); }

  // The places' captions in the section, without the colon and blanks at
  // their ends (headings write them in capitals). The preview's sample is no
  // caption.
  [[nodiscard]] QStringList Captions() const {
    const TIniStore table(folder_ + "lang.ini");
    QStringList captions;
    const auto add = [&](std::span<const LanguageRow> rows) {
      for (const LanguageRow& row : rows) {
        if (row.property == LanguageProperty::Caption && std::string_view(row.key) != "FontPrev") {
          const QString text = QString::fromStdString(Cp1251ToUtf8(table.ReadString(Section(), row.key, row.builtIn)));
          // Trailing blanks and a final colon are cut, so "Codes: " is looked for as "Codes".
          captions << text.trimmed().remove(QRegularExpression(QStringLiteral(":$"))).trimmed();
        }
      }
    };
    // Main rows, extension rows and phase texts are all read for the same section, with their
    // built-in text as fallback.
    add(kLanguageRows);
    add(kExtensionLanguageRows);
    add(kPhaseTextRows);
    return captions;
  }
};

TEST_P(ShippedReadmeTest, ShowsOnlyItsLanguageAndNamesEveryCaption) {
  CopyShippedData();
  const QString text = ShowAbout(folder_, nullptr, Section())->memReadme()->toPlainText();
  EXPECT_TRUE(text.startsWith(QString::fromUtf8(GetParam().heading))) << text.left(80).toStdString();
  EXPECT_FALSE(text.contains(QString::fromUtf8(GetParam().otherHeading)));
  EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)#language"))));  // no marker line
  const QStringList captions = Captions();
  // The lower bound guards against an empty list, where the loop below would pass with nothing
  // checked.
  EXPECT_GE(captions.size(), 40);
  for (const QString& caption : captions) {
    EXPECT_TRUE(text.contains(caption, Qt::CaseInsensitive)) << caption.toStdString();
  }
}

TEST_P(ShippedReadmeTest, NoLineNeedsScrollingSideways) {
  CopyShippedData();
  QTextEdit& memo = LaidOut(*ShowAbout(folder_, nullptr, Section()));
  // A horizontal maximum of 0 means no line is wider than the memo.
  EXPECT_EQ(memo.horizontalScrollBar()->maximum(), 0);
  EXPECT_GT(memo.verticalScrollBar()->maximum(), 0);  // the text is laid out, and longer than the memo
}

// A wrapped line never ends in a hyphen: "--" stays with its option's name,
// "glyphory-" with "cli".
TEST_P(ShippedReadmeTest, NoLineIsBrokenAfterAHyphen) {
  CopyShippedData();
  QTextEdit& memo = LaidOut(*ShowAbout(folder_, nullptr, Section()));
  int wrapped = 0;
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
    const QTextLayout& layout = *block.layout();
    // Each block's last line is skipped, so only lines ended by wrapping are checked.
    for (int i = 0; i + 1 < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      // The character before the wrap point; U+2011 is checked too, since the memo shows it in
      // place of plain hyphens.
      const QChar last = block.text()[line.textStart() + line.textLength() - 1];
      EXPECT_TRUE(last != u'-' && last != u'\u2011') << block.text().toStdString();
      ++wrapped;
    }
  }
  EXPECT_GT(wrapped, 50);  // the prose is wrapped, not laid out in one line per paragraph
}

TEST_P(ShippedReadmeTest, AnOpenWindowSwitchesToTheLanguageAskedFor) {
  CopyShippedData();
  // Opens in Russian first, then asks for the case's language: the same window must come back
  // showing the new part.
  TfrmAbout* window = ShowAbout(folder_, nullptr, Utf8ToCp1251("русский"));
  EXPECT_EQ(ShowAbout(folder_, nullptr, Section()), window);
  EXPECT_TRUE(window->memReadme()->toPlainText().startsWith(QString::fromUtf8(GetParam().heading)));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedReadmeTest,
                         testing::Values(ShippedCase{"русский", "GLYPHORY: СПРАВКА", "GLYPHORY: HELP"},
                                         ShippedCase{"English", "GLYPHORY: HELP", "GLYPHORY: СПРАВКА"}),
                         [](const testing::TestParamInfo<ShippedCase>& info) {
                           // The index names each case, as the section names hold letters a test
                           // name cannot.
                           return std::string(info.index == 0 ? "Russian" : "English");
                         });

TEST_F(AboutWindowTest, EnglishHasNoCyrillicLetter) {
  CopyShippedData();
  const QString text = ShowAbout(folder_, nullptr, "English")->memReadme()->toPlainText();
  // U+0400 to U+04FF is the Cyrillic block.
  EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))));
}

TEST_F(AboutWindowTest, AWordWiderThanTheMemoIsBrokenRatherThanScrolled) {
  // A 400-letter word, once as prose and once as an indented example, is far wider than the memo.
  WriteFileBytes(folder_ + "readme.txt", "/" + std::string(400, 'x') + "\r\n  " + std::string(400, 'y') + "\r\n");
  QTextEdit& memo = LaidOut(*ShowAbout(folder_, nullptr));
  EXPECT_EQ(memo.horizontalScrollBar()->maximum(), 0);
}

TEST_F(AboutWindowTest, ALongPathIsCutInItsMiddleWithTheWholeInItsToolTip) {
  FileLocations files = PortableLocations(folder_ + "Glyphory");
  // A 150-letter folder name makes the settings path far too wide for its label.
  const std::string longFolder = "/home/user/" + std::string(150, 'd') + "/glyphory/";
  files.settingsPath = longFolder + "Glyphory.ini";
  const TfrmAbout* window = ShowAbout(files, nullptr);
  QCoreApplication::processEvents();
  const QList<TElidedLabel*> labels = window->fileLabels();
  // The order the window gives: labels[0] is the settings path, labels[3] the default output
  // folder.
  ASSERT_EQ(labels.size(), 4);

  const TElidedLabel& settings = *labels[0];
  EXPECT_EQ(settings.toolTip(), QString::fromStdString(files.settingsPath));
  EXPECT_TRUE(settings.text().startsWith(QStringLiteral("Settings: /home/user/"))) << settings.text().toStdString();
  EXPECT_TRUE(settings.text().endsWith(QStringLiteral("/Glyphory.ini"))) << settings.text().toStdString();
  EXPECT_TRUE(settings.text().contains(QChar(0x2026)));
  // The cut text must fit the label's content width, with U+2026 marking the cut.
  EXPECT_LE(settings.fontMetrics().horizontalAdvance(settings.text()), settings.contentsRect().width());
  EXPECT_GT(settings.width(), 300);  // the room beside the OK button, not a squeezed label

  // A path that fits is shown whole.
  const TElidedLabel& output = *labels[3];
  EXPECT_EQ(output.text(), QStringLiteral("Default output: ") + QString::fromStdString(files.defaultOutputFolder));
  EXPECT_EQ(output.toolTip(), QString::fromStdString(files.defaultOutputFolder));
}

TEST(UnbreakableHyphens, OnlyHyphensInsideAWordAreKeptTogether) {
  // Per the cases: a hyphen followed by a letter, digit or another hyphen becomes U+2011; one
  // before a blank or at the end stays plain.
  const std::pair<const char*, const char*> cases[] = {
      {"--offset 0", "\u2011\u2011offset 0"},
      {"glyphory-cli", "glyphory\u2011cli"},
      {"32-126,192-255", "32\u2011126,192\u2011255"},
      {"- an item", "- an item"},
      {"a - b", "a - b"},
      {"end-", "end-"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(WithUnbreakableHyphens(QString::fromUtf8(text)), QString::fromUtf8(shown)) << text;
  }
}

TEST_F(AboutWindowTest, CopiedTextKeepsItsPlainHyphens) {
  const std::string command = "  glyphory-cli --charset UNICODE --codes 32-126";
  WriteFileBytes(folder_ + "readme.txt", command);
  TReadmeView& memo = *ShowAbout(folder_, nullptr)->memReadme();
  memo.selectAll();
  memo.copy();
  // The memo shows U+2011, but copying must give back the file's plain hyphens.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(command));
}

}  // namespace
}  // namespace glyphory
