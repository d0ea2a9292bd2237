// The window's metrics page: its controls feed the PNG run, which writes the
// BMFont descriptor (and the atlas pages) beside the glyphs, and they are
// stored only once set.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "settings/ini_store.h"
#include "settings/settings_keys.h"
#include "png_decode.h"
#include "ui/progress_bar.h"
#include "ui/radio_group.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

namespace fs = std::filesystem;

class MetricsWindowTest : public WindowTest {
 protected:
  void OpenWithOutput(const std::string& extraSettings = "") {
    WriteSettings("[font]\nname=DejaVu Sans\n[save]\ndir=" + out + "\n" + extraSettings);
    Open();
    Find<QLineEdit>("edCodes")->setText(QStringLiteral("65-90,97-122"));
  }
  // Chooses a list's item by its name in the settings file ("text",
  // "atlas"), whatever the language shows.
  void Choose(const char* combo, const char* item) {
    for (const SettingKey& key : SettingKeys()) {
      if (std::string(key.control) == combo) {
        const std::vector<std::string> names = ChoiceNames(key);
        const auto found = std::find(names.begin(), names.end(), item);
        ASSERT_NE(found, names.end()) << item;
        Find<QComboBox>(combo)->setCurrentIndex(static_cast<int>(found - names.begin()));
        return;
      }
    }
    FAIL() << combo;
  }
  void Start() { Find<QPushButton>("bbtStart")->click(); }
  [[nodiscard]] std::vector<std::string> Files() const {
    std::vector<std::string> names;
    if (fs::exists(out)) {
      for (const auto& entry : fs::directory_iterator(out)) {
        names.push_back(entry.path().filename().string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string out = dir.File("out");
};

TEST_F(MetricsWindowTest, TheSecondEffectsPageHoldsTheControlsInBothLanguages) {
  fs::copy_file(std::string(GLYPHORY_PROGRAM_DIR) + "/lang.ini", folder + "lang.ini");
  OpenWithOutput();
  auto* pages = Find<QTabWidget>("RzPageControl1");
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->widget(1)->objectName(), QStringLiteral("tsMetrics"));
  for (const char* name : {"cbFntFormat", "cbFntLayout"}) {
    EXPECT_EQ(pages->widget(1)->findChild<QComboBox*>(QString::fromLatin1(name))->currentIndex(), 0) << name;
  }
  EXPECT_EQ(Find<QSpinBox>("sedPageWidth")->value(), 1024);
  EXPECT_EQ(Find<QSpinBox>("sedPageHeight")->value(), 1024);
  EXPECT_EQ(Find<QSpinBox>("sedPadding")->value(), 1);
  EXPECT_TRUE(Find<QCheckBox>("cbKerning")->isChecked());
  EXPECT_FALSE(window->Options().metrics.Active());

  auto* language = Find<QComboBox>("cbLang");
  for (const auto& [item, tab, kerning, none, atlas] :
       {std::tuple{"English", "Metrics", "Kerning", "none", "atlas"},
        std::tuple{"русский", "Метрики", "Кернинг", "нет", "атлас"}}) {
    language->setCurrentIndex(language->findText(QString::fromUtf8(item)));
    emit language->activated(language->currentIndex());
    EXPECT_EQ(pages->tabText(1), QString::fromUtf8(tab));
    EXPECT_EQ(Find<QCheckBox>("cbKerning")->text(), QString::fromUtf8(kerning));
    EXPECT_EQ(Find<QComboBox>("cbFntFormat")->itemText(0), QString::fromUtf8(none));
    EXPECT_EQ(Find<QComboBox>("cbFntLayout")->itemText(1), QString::fromUtf8(atlas));
  }
}

// The bit depth the window shows is the one the files get: with a
// descriptor the page bits take the bit depth's place, 8 whatever the bit
// depth says, until 16 is chosen there.
TEST_F(MetricsWindowTest, TheBitDepthShownIsTheOneWritten) {
  OpenWithOutput();
  Find<QLineEdit>("edCodes")->setText(QStringLiteral("65"));
  auto* fileBits = Find<TRadioGroup>("rgBit");
  auto* pageBits = Find<TRadioGroup>("rgPageBit");
  ASSERT_EQ(fileBits->ItemIndex(), 0);  // 16
  EXPECT_FALSE(fileBits->isHidden());
  EXPECT_TRUE(pageBits->isHidden());
  Choose("cbFntFormat", "text");
  EXPECT_TRUE(fileBits->isHidden());
  EXPECT_FALSE(pageBits->isHidden());
  for (const auto& [pageIndex, depth] : {std::pair{0, 8}, std::pair{1, 16}}) {
    pageBits->SetItemIndex(pageIndex);
    Start();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    const DecodedPng png = DecodeWithLibpng(ReadFileBytes(out + "/2113.png"));
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.bitDepth, depth);
  }
  Choose("cbFntFormat", "none");
  EXPECT_FALSE(fileBits->isHidden());
  EXPECT_TRUE(pageBits->isHidden());
}

// Rigidity and smoothing shape only the tinted model's shades.
TEST_F(MetricsWindowTest, AnEngineAlphaModelDisablesRigidityAndSmoothing) {
  OpenWithOutput();
  for (const auto& [model, tinted] : {std::pair{"straight", false}, std::pair{"premultiplied", false},
                                      std::pair{"tinted", true}}) {
    Choose("cbAlpha", model);
    EXPECT_EQ(Find<QSpinBox>("seClType")->isEnabled(), tinted) << model;
    EXPECT_EQ(Find<QCheckBox>("cbSmoothing")->isEnabled(), tinted) << model;
  }
}

TEST_F(MetricsWindowTest, UntouchedControlsAddNothingToTheSettingsFile) {
  OpenWithOutput();
  window->close();
  const TIniStore stored(SettingsPath());
  EXPECT_TRUE(stored.ReadSectionKeys("metrics").empty());
}

TEST_F(MetricsWindowTest, AnAtlasRunWritesTheDescriptorAndPagesInsteadOfGlyphFiles) {
  OpenWithOutput();
  Choose("cbFntFormat", "text");
  Choose("cbFntLayout", "atlas");
  Find<QSpinBox>("sedPageWidth")->setValue(256);
  Find<QSpinBox>("sedPageHeight")->setValue(128);
  Find<QSpinBox>("sedPadding")->setValue(2);
  Start();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
  const std::vector<std::string> files = Files();
  ASSERT_GE(files.size(), 2u);
  EXPECT_EQ(files.front(), "font.fnt");
  for (std::size_t i = 1; i < files.size(); ++i) {
    EXPECT_EQ(files[i], "font_" + std::to_string(i - 1) + ".png");
  }
  const std::string fnt = ReadFileBytes(out + "/font.fnt");
  // The one page is cut to powers of two that hold its glyphs, within the
  // page size; the descriptor gives its real size, in 8 bits a channel.
  const DecodedPng page = DecodeWithLibpng(ReadFileBytes(out + "/font_0.png"));
  ASSERT_TRUE(page.ok) << page.error;
  EXPECT_EQ(page.bitDepth, 8);
  EXPECT_LE(page.width, 256u);
  EXPECT_LE(page.height, 128u);
  EXPECT_EQ(page.width & (page.width - 1), 0u);
  EXPECT_EQ(page.height & (page.height - 1), 0u);
  EXPECT_NE(fnt.find("scaleW=" + std::to_string(page.width) + " scaleH=" + std::to_string(page.height) + " "),
            std::string::npos)
      << fnt;
  EXPECT_NE(fnt.find("padding=0,0,0,0 spacing=2,2"), std::string::npos) << fnt;
  EXPECT_NE(fnt.find("chars count=52"), std::string::npos);
  EXPECT_NE(fnt.find("kerning first=65 second=86"), std::string::npos);  // A V
  // The end-of-run line names the files that hold the glyphs.
  const QString note = Find<TProgressBar>("pbOper")->Note();
  EXPECT_EQ(note.toStdString(), "Готово: глифов 52 в font_0.png, font.fnt в " + out) << note.toStdString();

  window->close();
  const TIniStore stored(SettingsPath());
  EXPECT_EQ(stored.ReadInteger("metrics", "Format", -1), 1);
  EXPECT_EQ(stored.ReadInteger("metrics", "Layout", -1), 1);
  EXPECT_EQ(stored.ReadInteger("metrics", "PageWidth", -1), 256);
  EXPECT_EQ(stored.ReadInteger("metrics", "PageHeight", -1), 128);
  EXPECT_EQ(stored.ReadInteger("metrics", "Padding", -1), 2);
  EXPECT_FALSE(stored.ValueExists("metrics", "Kerning"));  // left at its default

  Open();
  EXPECT_EQ(Find<QComboBox>("cbFntLayout")->currentIndex(), static_cast<int>(GlyphLayout::Atlas));
  EXPECT_EQ(Find<QSpinBox>("sedPageHeight")->value(), 128);
}

TEST_F(MetricsWindowTest, AFilesRunKeepsTheGlyphFilesAndTheStoredNameAndIds) {
  OpenWithOutput("[metrics]\nName=dejavu\nIds=1\n");
  Choose("cbFntFormat", "xml");
  Find<QCheckBox>("cbKerning")->setChecked(false);
  Start();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
  const std::vector<std::string> files = Files();
  EXPECT_EQ(files.size(), 53u);
  EXPECT_TRUE(fs::exists(out + "/2113.png"));
  const std::string fnt = ReadFileBytes(out + "/dejavu.fnt");
  EXPECT_NE(fnt.find("pages=\"52\""), std::string::npos) << fnt.substr(0, 600);
  EXPECT_NE(fnt.find("file=\"2113.png\""), std::string::npos);
  EXPECT_NE(fnt.find("unicode=\"0\""), std::string::npos);
  EXPECT_EQ(fnt.find("<kerning "), std::string::npos);
}

TEST_F(MetricsWindowTest, ANameThatIsNoFileNameStopsTheRunBeforeAnyFile) {
  OpenWithOutput("[metrics]\nName=a/b\n");
  Choose("cbFntFormat", "json");
  Start();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("a/b"))) << dialogs.errors.front().toStdString();
  EXPECT_TRUE(Files().empty());
  EXPECT_TRUE(Find<QPushButton>("bbtStart")->isEnabled());
}

TEST_F(MetricsWindowTest, BmpRunsWriteNoDescriptor) {
  OpenWithOutput();
  Choose("cbFntFormat", "text");
  Find<QPushButton>("bbtStartBMP")->click();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
  EXPECT_FALSE(fs::exists(out + "/font.fnt"));
}

// What does not apply to the chosen descriptor is disabled: the whole page
// without one, the page size and padding in the files layout.
TEST_F(MetricsWindowTest, ControlsThatDoNotApplyAreDisabled) {
  OpenWithOutput();
  struct Case {
    const char* format;
    const char* layout;
    bool described;
    bool atlas;
  };
  for (const Case& c : {Case{"none", "atlas", false, false}, Case{"text", "files", true, false},
                        Case{"text", "atlas", true, true}, Case{"json", "atlas", true, true}}) {
    Choose("cbFntLayout", c.layout);
    Choose("cbFntFormat", c.format);
    for (const char* name : {"cbFntLayout", "cbKerning", "edFntName"}) {
      EXPECT_EQ(Find<QWidget>(name)->isEnabled(), c.described) << c.format << " " << c.layout << " " << name;
    }
    for (const char* name : {"sedPageWidth", "sedPageHeight", "sedPadding"}) {
      EXPECT_EQ(Find<QWidget>(name)->isEnabled(), c.atlas) << c.format << " " << c.layout << " " << name;
    }
    EXPECT_FALSE(Find<QWidget>("cbFntLayout")->toolTip().isEmpty());
  }
}

// The descriptor's name has its control: two fonts can go to one folder
// under their own names, and the name is stored once set.
TEST_F(MetricsWindowTest, TheDescriptorsNameNamesItsFilesAndIsStoredOnceSet) {
  OpenWithOutput();
  Choose("cbFntFormat", "text");
  Choose("cbFntLayout", "atlas");
  Find<QLineEdit>("edFntName")->setText(QStringLiteral("serif"));
  Start();
  EXPECT_EQ(Files(), (std::vector<std::string>{"serif.fnt", "serif_0.png"}));
  window->close();
  EXPECT_EQ(TIniStore(SettingsPath()).ReadString("metrics", "Name", ""), "serif");
}

// The name the first code gets is shown as the name options are typed: the
// offset beside the format makes "%04X" give the code point's own name.
TEST_F(MetricsWindowTest, TheFirstCodesNameIsShownAsTheOptionsAreTyped) {
  OpenWithOutput();
  auto* preview = Find<QLabel>("lbNamePreview");
  Find<QComboBox>("cbCharset")->setCurrentIndex(18);  // UNICODE
  Find<QLineEdit>("edCodes")->setText(QStringLiteral("1040-1071"));
  EXPECT_EQ(preview->text(), QStringLiteral("А → 3088.png"));
  Find<QLineEdit>("edPngNameFormat")->setText(QStringLiteral("%04X"));
  EXPECT_EQ(preview->text(), QStringLiteral("А → 0C10.png"));
  Find<QSpinBox>("sedNameOffset")->setValue(0);
  EXPECT_EQ(preview->text(), QStringLiteral("А → 0410.png"));
  Start();
  EXPECT_TRUE(fs::exists(out + "/0410.png"));
  EXPECT_TRUE(fs::exists(out + "/042F.png"));
  window->close();
  EXPECT_EQ(TIniStore(SettingsPath()).ReadString("save", "NameNumberOffset", ""), "0");
}

// Defaults of the name controls add nothing to the settings file.
TEST_F(MetricsWindowTest, TheNameControlsAtTheirDefaultsAreNotStored) {
  OpenWithOutput();
  window->close();
  const TIniStore stored(SettingsPath());
  EXPECT_FALSE(stored.ValueExists("save", "NameNumberOffset"));
  EXPECT_FALSE(stored.ValueExists("metrics", "Name"));
}

}  // namespace
}  // namespace glyphory::test
