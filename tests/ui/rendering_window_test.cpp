// The window's hinting list and antialiasing box: they drive the run's
// rendering options and the preview, are stored and restored, and speak both
// languages.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <filesystem>
#include <tuple>

#include "settings/ini_store.h"
#include "ui/image_button.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

namespace fs = std::filesystem;

// Fixture whose one addition opens the window on DejaVu Sans at size 24, with no hinting or
// antialiasing keys, so both controls start at their defaults.
class RenderingWindowTest : public WindowTest {
 protected:
  void OpenWithFace() {
    WriteSettings("[font]\nname=DejaVu Sans\nsize=24\n");
    Open();
  }
};

TEST_F(RenderingWindowTest, TheControlsDriveTheRenderingAndTheStoredKeys) {
  OpenWithFace();
  auto* hinting = Find<QComboBox>("cbHinting");
  auto* antialias = Find<QCheckBox>("cbAntialias");
  EXPECT_EQ(hinting->currentIndex(), 0);
  EXPECT_TRUE(antialias->isChecked());
  // Untouched controls (list index 0, box checked) must give the default-constructed rendering.
  EXPECT_EQ(window->Options().glyph.rendering, GlyphRendering{});
  // The rows map list indices to modes (0 Normal, 1 Light, 2 None, 3 Auto), visit each index once
  // and flip the box both ways; the last row is what close stores.
  const struct {
    int index;
    bool antialiased;
    GlyphRendering rendering;
  } rows[] = {{1, true, {Hinting::Light, true}},
              {3, true, {Hinting::Auto, true}},
              {0, false, {Hinting::Normal, false}},
              {2, false, {Hinting::None, false}}};
  for (const auto& row : rows) {
    hinting->setCurrentIndex(row.index);
    antialias->setChecked(row.antialiased);
    EXPECT_EQ(window->Options().glyph.rendering, row.rendering) << row.index;
  }
  window->close();
  const TIniStore stored(SettingsPath());
  // The stored values are the last row's: index 2 and the box cleared. Reading with defaults of -1
  // and true makes a missing key fail the check.
  EXPECT_EQ(stored.ReadInteger("font", "Hinting", -1), 2);
  EXPECT_FALSE(stored.ReadBool("font", "Antialias", true));
}

TEST_F(RenderingWindowTest, StoredKeysSetTheControls) {
  WriteSettings("[font]\nname=DejaVu Sans\nHinting=2\nAntialias=0\n");
  Open();
  EXPECT_EQ(Find<QComboBox>("cbHinting")->currentIndex(), 2);
  EXPECT_FALSE(Find<QCheckBox>("cbAntialias")->isChecked());
  // Keys written before Open set the controls, and index 2 reaches the options as Hinting::None.
  EXPECT_EQ(window->Options().glyph.rendering, (GlyphRendering{Hinting::None, false}));
}

// The preview draws with the rendering chosen: without antialiasing its
// glyph pixels take no shades, so the picture changes.
TEST_F(RenderingWindowTest, ThePreviewFollowsTheAntialiasing) {
  OpenWithFace();
  // Checking the group box turns the preview on, so pngPreview holds an image to compare.
  Find<QGroupBox>("gbPreview")->setChecked(true);
  const QImage antialiased = Find<TPngButton>("pngPreview")->Image();
  ASSERT_FALSE(antialiased.isNull());
  Find<QCheckBox>("cbAntialias")->setChecked(false);
  const QImage mono = Find<TPngButton>("pngPreview")->Image();
  EXPECT_NE(mono, antialiased);
  Find<QCheckBox>("cbAntialias")->setChecked(true);
  // Turning antialiasing back on restores the first image, so the preview depends on the current
  // options only, not on the order of changes.
  EXPECT_EQ(Find<TPngButton>("pngPreview")->Image(), antialiased);
}

TEST_F(RenderingWindowTest, CaptionsAndItemsInBothLanguages) {
  fs::copy_file(std::string(GLYPHORY_PROGRAM_DIR) + "/lang.ini", folder + "lang.ini");
  OpenWithFace();
  auto* language = Find<QComboBox>("cbLang");
  for (const auto& [item, label, box, light] : {std::tuple{"English", "Hinting:", "Antialiasing", "light"},
                                                std::tuple{"русский", "Хинтинг:", "Антиалиасинг", "лёгкий"}}) {
    language->setCurrentIndex(language->findText(QString::fromUtf8(item)));
    // setCurrentIndex does not emit activated, and the window switches language on that signal, so
    // it is emitted by hand as a user's pick would.
    emit language->activated(language->currentIndex());
    EXPECT_EQ(Find<QLabel>("lbHinting")->text(), QString::fromUtf8(label));
    EXPECT_EQ(Find<QCheckBox>("cbAntialias")->text(), QString::fromUtf8(box));
    EXPECT_EQ(Find<QComboBox>("cbHinting")->itemText(1), QString::fromUtf8(light));
    // Switching language rewrites the item texts without adding or dropping items.
    EXPECT_EQ(Find<QComboBox>("cbHinting")->count(), 4);
  }
}

}  // namespace
}  // namespace glyphory::test
