// What a user picks and types under a real X server with a window manager:
// a font file chosen through the file picker, the PNG name options typed into
// their fields, and keys typed into the PNG name field while a run writes its
// files. Every click and key goes through the X server (xdotool); the files
// on disk are checked afterwards. With GLYPHORY_X11_SHOTS naming a folder,
// the screen is saved there at the moments worth looking at. Skipped when no
// X display is given.
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <set>
#include <string>
#include <vector>

#include "batch/export_code.h"
#include "batch/glyph_pipeline.h"
#include "cli_process.h"
#include "settings/language_table.h"
#include "ui/button_edit.h"
#include "ui/font_list.h"
#include "ui/image_button.h"
#include "ui/progress_bar.h"
#include "x11_fixture.h"

namespace glyphory::test {
namespace {

// Where the tick box of a checkable group is on the screen.
QPoint TickBoxOnScreen(const QGroupBox& group) {
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.lineWidth = 1;
  option.textAlignment = group.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
  const QRect box = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &group);
  return group.mapToGlobal(box.center());
}

void ClickTickBoxThroughX(const QGroupBox& group) { RunCommand(ClickCommand(TickBoxOnScreen(group))); }

// The keys that replace a field's text: select all, then the text, typed.
std::string TypingOver(const std::string& text) { return "key ctrl+a type --delay 30 '" + text + "'"; }

// Clicks into a field and types `text` over what it holds, as a user does.
void TypeOverThroughX(const QWidget& field, const std::string& text) {
  ClickThroughX(field);
  RunCommand("xdotool " + TypingOver(text));
}

// Saves the screen as `name` in the folder GLYPHORY_X11_SHOTS names, if any;
// `later` by a process of its own, after the given delay.
void Shoot(const std::string& name, const char* later = nullptr) {
  if (const char* shots = std::getenv("GLYPHORY_X11_SHOTS")) {
    const std::string command = std::string("import -window root ") + shots + "/" + name + ".png";
    if (later == nullptr) {
      RunCommand(command);
    } else {
      EXPECT_EQ(std::system(("(sleep " + std::string(later) + "; " + command + ") &").c_str()), 0);
    }
  }
}

// The names of the regular files of a folder.
std::set<std::string> FileNames(const std::string& folder) {
  std::set<std::string> names;
  if (fs::exists(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        names.insert(entry.path().filename().string());
      }
    }
  }
  return names;
}

// Answers the file picker the window opens as a user does: types the path
// into its file name field and confirms it with Return. The keys are sent by
// a process of its own, so the picker takes them as they come.
class FilePickerAnswerer {
 public:
  explicit FilePickerAnswerer(std::string path) : path_(std::move(path)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(50);
  }

  [[nodiscard]] bool Answered() const { return answered_; }

 private:
  void Answer() {
    auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (answered_ || picker == nullptr || !Framed(*picker) || !picker->isActiveWindow()) {
      return;
    }
    answered_ = true;
    const std::string keys = "(xdotool type --delay 20 '" + path_ + "'; sleep 0.3; xdotool key Return) &";
    EXPECT_EQ(std::system(keys.c_str()), 0);
  }

  std::string path_;
  QTimer timer_;
  bool answered_ = false;
};

class X11InputTest : public X11WindowTest {
 protected:
  [[nodiscard]] std::string Out() const { return folder + "out"; }

  // Clicks Start and waits until the run has ended: its line is on the
  // progress bar.
  void StartThroughX() {
    auto* bar = Find<TProgressBar>("pbOper");
    ClickThroughX(*Find<QPushButton>("bbtStart"));
    EXPECT_TRUE(WaitUntil([bar] { return !bar->Note().isEmpty(); }, 120000)) << "the run did not end";
    Settle(100);
  }
};

// A file that is no font, chosen as the custom font file through the file
// picker: the message names the file in the interface language, the box is
// unticked again, and the sample label, the preview and the export all use
// the face chosen in the list.
struct NotAFontCase {
  const char* name;
  const char* language;  // the settings' language (Windows-1251); the shipped table is beside the program
  const char8_t* message;  // "{path}" stands for the file
};

void PrintTo(const NotAFontCase& c, std::ostream* os) { *os << c.name; }

class X11NotAFont : public X11InputTest, public testing::WithParamInterface<NotAFontCase> {};

TEST_P(X11NotAFont, IsSaidInTheInterfaceLanguageAndTheListsFaceIsUsedEverywhere) {
  const NotAFontCase& c = GetParam();
  const std::string notAFont = folder + "notafont.ttf";
  WriteFileBytes(notAFont, "These are the minutes of the last meeting, not a font.\n");
  WriteSettings(std::string("[common]\nlang=") + c.language + "\ncodes=65,97,192\n[font]\nname=DejaVu Serif\nsize=24\n" +
                "[save]\ndir=" + Out() + "\n");
  Open();
  ClickTickBoxThroughX(*Find<QGroupBox>("gbPreview"));
  auto* custom = Find<QGroupBox>("gbOtherFont");
  ClickTickBoxThroughX(*custom);
  ASSERT_TRUE(WaitUntil([custom] { return custom->isChecked(); }));

  const FilePickerAnswerer picker(notAFont);
  QTimer boxShot;  // the screen with the message, before it is answered
  QObject::connect(&boxShot, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box != nullptr && Framed(*box)) {
      boxShot.stop();
      box->repaint();
      Shoot(std::string("not-a-font-message-") + c.name);
    }
  });
  boxShot.start(10);
  const BoxAnswerer boxes;
  ClickThroughX(*Find<TButtonEdit>("edoFont")->Button());
  ASSERT_TRUE(WaitUntil([&] { return picker.Answered() && !boxes.texts.isEmpty(); }, 20000))
      << "picker answered " << picker.Answered();
  Settle(500);
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
  const QString expected = QString::fromUtf8(reinterpret_cast<const char*>(c.message))
                               .replace(QStringLiteral("{path}"), QString::fromStdString(notAFont));
  EXPECT_EQ(boxes.texts.front(), expected);
  Shoot(std::string("not-a-font-after-") + c.name);

  // The list's face everywhere: the record the runs draw with, the sample
  // label, the preview and the files of a run.
  EXPECT_FALSE(custom->isChecked());
  EXPECT_TRUE(Find<TFontListBox>("FontList")->isEnabled());
  EXPECT_EQ(std::string(window->FontRecord().FaceName()), "DejaVu Serif");
  EXPECT_EQ(Find<QLabel>("lbFontPrev")->font().family(), QStringLiteral("DejaVu Serif"));
  const std::string sample = ReadPreviewSample(TIniStore(folder + kLanguageFileName), c.language);
  const RunOptions options = window->Options();
  EXPECT_EQ(Find<TPngButton>("pngPreview")->Image(),
            ToQImage(*RenderPreview(ComposeLogFont("DejaVu Serif", false, false, window->FontRecord().lfCharSet),
                                    options.glyph, SampleGlyphText(sample, options.kind), options.encoder.bitDepth)));
  StartThroughX();
  const ProcessEnd reference =
      RunCli({"--settings", SettingsPath(), "--font", "DejaVu Serif", "--out", folder + "reference", "--quiet"});
  ASSERT_EQ(reference.status, 0) << reference.output;
  const std::set<std::string> names = FileNames(Out());
  ASSERT_EQ(names, FileNames(folder + "reference"));
  EXPECT_EQ(names.size(), 3u);
  for (const std::string& name : names) {
    EXPECT_EQ(ReadFileBytes(Out() + "/" + name), ReadFileBytes(folder + "reference/" + name)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, X11NotAFont,
    testing::Values(NotAFontCase{"russian", "\xF0\xF3\xF1\xF1\xEA\xE8\xE9",
                                 u8"Файл \"{path}\" не содержит шрифта, которым можно рисовать; выбран шрифт из "
                                 u8"списка."},
                    NotAFontCase{"english", "English",
                                 u8"The file \"{path}\" holds no font face to draw with; the face chosen in the list "
                                 u8"is used."}),
    [](const testing::TestParamInfo<NotAFontCase>& info) { return std::string(info.param.name); });

// The PNG name format "%04X" and the name offset 0, typed into the window,
// name the code point 1040 (А) after its hexadecimal digits: 0410.png, as
// the name preview says before the run.
TEST_F(X11InputTest, TypedNameFormatAndOffsetNameTheCodePointInHexadecimal) {
  WriteSettings("[common]\ncodes=1040\n[font]\nname=DejaVu Sans\nsize=24\ncharset=18\n[save]\ndir=" + Out() + "\n");
  Open();
  ASSERT_EQ(Find<QComboBox>("cbCharset")->currentText(), QStringLiteral("UNICODE"));
  auto* format = Find<QLineEdit>("edPngNameFormat");
  auto* offset = Find<QSpinBox>("sedNameOffset");
  TypeOverThroughX(*format, "%04X");
  TypeOverThroughX(*offset, "0");
  ASSERT_TRUE(WaitUntil([&] { return format->text() == QStringLiteral("%04X") && offset->value() == 0; }))
      << format->text().toStdString() << " " << offset->value();
  EXPECT_EQ(Find<QLabel>("lbNamePreview")->toolTip(), QStringLiteral("А → 0410.png"));
  Shoot("typed-name-options");
  StartThroughX();
  EXPECT_EQ(FileNames(Out()), std::set<std::string>{"0410.png"});
}

// Keys typed into the PNG name field while a run writes its files change no
// file's name: every code of the run is named with the format the run started
// with. The keys do reach the window during the run (counted there), and the
// same keys typed once the run is over do change the field.
TEST_F(X11InputTest, KeysTypedIntoThePngNameDuringARunLeaveTheNamesAlone) {
  WriteSettings("[common]\ncodes=32-255\n[font]\nname=DejaVu Sans\nsize=100\n[save]\ndir=" + Out() + "\n");
  Open();
  auto* format = Find<QLineEdit>("edPngNameFormat");
  auto* font = Find<QGroupBox>("gbFont");
  ASSERT_EQ(format->text(), QStringLiteral("%d"));

  // Counts the key presses that reach the window while the run is under way
  // (each once, however far it is passed on to the widgets' parents), and the
  // files written when the last of them arrived.
  struct KeysDuringRun : QObject {
    QGroupBox* font = nullptr;
    std::string out;
    int presses = 0;
    quint64 lastPress = 0;  // its time stamp
    std::size_t filesAtLastPress = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
      if (event->type() != QEvent::KeyPress || font->isEnabled()) {
        return false;
      }
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat() && key->timestamp() != lastPress) {
        lastPress = key->timestamp();
        ++presses;
        filesAtLastPress = FileNames(out).size();
      }
      return false;
    }
  } keys;
  keys.font = font;
  keys.out = Out();
  qApp->installEventFilter(&keys);

  // Once the run has written its first files, the user clicks into the field
  // and types another format.
  bool typed = false;
  QTimer typist;
  QObject::connect(&typist, &QTimer::timeout, [&] {
    if (typed || FileNames(Out()).size() < 5) {
      return;
    }
    typed = true;
    const std::string command =
        ClickCommand(format->mapToGlobal(format->rect().center())) + " " + TypingOver("x%04X") + " &";
    EXPECT_EQ(std::system(command.c_str()), 0);
    Shoot("typing-during-a-run", "0.3");
  });
  typist.start(20);
  const BoxAnswerer boxes("stopButton");  // a failed code's box would end the run
  ClickThroughX(*Find<QPushButton>("bbtStart"));
  ASSERT_TRUE(WaitUntil([&] { return typed && font->isEnabled(); }, 120000));
  Settle(300);
  typist.stop();
  qApp->removeEventFilter(&keys);

  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
  EXPECT_GE(keys.presses, 6) << "the keys reached the window during the run";
  std::printf("key presses during the run: %d; files written when the last arrived: %zu of 224\n", keys.presses,
              keys.filesAtLastPress);
  EXPECT_LT(keys.filesAtLastPress, 224u) << "the run was still writing when the last key arrived";
  std::set<std::string> expected;
  for (int code = 32; code <= 255; ++code) {
    expected.insert(std::to_string(code + 2048) + ".png");
  }
  EXPECT_EQ(FileNames(Out()), expected);

  // Typed now, the same keys change the field and the name it gives.
  TypeOverThroughX(*format, "x%04X");
  EXPECT_TRUE(WaitUntil([format] { return format->text() == QStringLiteral("x%04X"); }))
      << format->text().toStdString();
}

}  // namespace
}  // namespace glyphory::test
