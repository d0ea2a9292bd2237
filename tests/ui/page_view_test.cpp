// The live atlas page view: opened from the metrics page, it shows the pages
// the core works out for the window's options ("page N of M", the fill), is
// worked out again once a series of option changes pauses, shows why a list
// gives no pages, and speaks the chosen language.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

#include "batch/atlas_preview.h"
#include "batch/code_list.h"
#include "ui/page_view.h"
#include "ui/text_codec.h"
#include "window_fixture.h"

namespace glyphory::test {
namespace {

namespace fs = std::filesystem;

// Processes events until `done` holds; false after a minute (a hang).
bool ProcessUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 60000) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class PageViewTest : public WindowTest {
 protected:
  // `common`: further lines of the settings' [common] section.
  TfrmPageView& OpenView(const std::string& common = "") {
    WriteSettings("[font]\nname=DejaVu Sans\nsize=40\n[common]\ncodes=65-90,97-122\n" + common +
                  "[metrics]\nFormat=1\nLayout=1\nPageWidth=128\nPageHeight=128\n");
    Open();
    auto* pages = Find<QTabWidget>("RzPageControl1");
    auto* button = Find<QPushButton>("btPageView");
    EXPECT_FALSE(button->isVisible()) << "shown with the metrics page only";
    pages->setCurrentIndex(1);
    EXPECT_TRUE(button->isVisible());
    button->click();
    TfrmPageView* view = Find<TfrmPageView>("frmPageView");
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isWindow());
    EXPECT_TRUE(ProcessUntil([view] { return Settled(*view); }));
    return *view;
  }

  static bool Settled(const TfrmPageView& view) {
    return !view.Busy() && !view.findChild<QTimer*>("tmPageSettle")->isActive();
  }

  // The pages the core gives for the window's options as they are.
  [[nodiscard]] std::unique_ptr<AtlasPreview> Expected() const {
    return PreviewAtlas(window->FontRecord(), window->Options(), window->CodesText(), [] { return false; });
  }

  [[nodiscard]] QString Text(const char* label) const { return Find<QLabel>(label)->text(); }

  static QString Fill(const AtlasPreview& preview, int page) {
    return QString::number(preview.Fill(page) * 100, 'f', 1);
  }
};

TEST_F(PageViewTest, ShowsPageNOfMAndTheFillOfThePagesTheCoreGives) {
  TfrmPageView& view = OpenView();
  const auto expected = Expected();
  ASSERT_NE(view.Preview(), nullptr) << Text("lbPageState").toStdString();
  const int pages = expected->PageCount();
  ASSERT_GT(pages, 2);
  EXPECT_EQ(view.Preview()->PageCount(), pages);
  EXPECT_EQ(Text("lbPageOf"), QStringLiteral("Страница 1 из %1").arg(pages));
  EXPECT_EQ(Text("lbPageFill"), QStringLiteral("Заполнение: %1 %").arg(Fill(*expected, 0)));
  EXPECT_EQ(Text("lbPageGlyphs"), QStringLiteral("Глифов на странице: %1").arg(expected->Rectangles(0).size()));
  EXPECT_FALSE(Find<QToolButton>("btPagePrev")->isEnabled());

  Find<QToolButton>("btPageNext")->click();
  EXPECT_EQ(view.Page(), 1);
  EXPECT_EQ(Text("lbPageOf"), QStringLiteral("Страница 2 из %1").arg(pages));
  EXPECT_EQ(Text("lbPageFill"), QStringLiteral("Заполнение: %1 %").arg(Fill(*expected, 1)));
  EXPECT_TRUE(Find<QToolButton>("btPagePrev")->isEnabled());
  for (int i = 0; i < pages + 2; ++i) {
    Find<QToolButton>("btPageNext")->click();
  }
  EXPECT_EQ(view.Page(), pages - 1) << "kept on the last page";
  EXPECT_FALSE(Find<QToolButton>("btPageNext")->isEnabled());

  // The zoom scales the picture, not the pages.
  auto* zoom = Find<QComboBox>("cbPageZoom");
  auto* canvas = Find<QWidget>("pbPageCanvas");
  zoom->setCurrentIndex(zoom->findData(200));
  EXPECT_EQ(canvas->width(), 2 * 128 + 1);
  zoom->setCurrentIndex(zoom->findData(25));
  EXPECT_EQ(canvas->width(), 128 / 4 + 1);
  EXPECT_EQ(view.Preview()->PageCount(), pages);
}

// A change is not worked out at once: a series of changes is worked out
// once, after it pauses, with the options as the last change left them.
TEST_F(PageViewTest, FollowsTheOptionsOnceTheirChangesPause) {
  TfrmPageView& view = OpenView();
  const AtlasPreview* before = view.Preview();
  ASSERT_NE(before, nullptr);
  const int pagesBefore = before->PageCount();

  Find<QSpinBox>("sedPageWidth")->setValue(256);
  Find<QSpinBox>("sedPageHeight")->setValue(256);
  auto* settle = view.findChild<QTimer*>("tmPageSettle");
  EXPECT_TRUE(settle->isActive());
  EXPECT_EQ(settle->interval(), TfrmPageView::kSettleMs);
  EXPECT_FALSE(view.Busy()) << "nothing is worked out while the changes go on";
  EXPECT_EQ(view.Preview(), before);

  ASSERT_TRUE(ProcessUntil([&] { return Settled(view) && view.Preview() != before; }));
  const auto expected = Expected();
  EXPECT_EQ(view.Preview()->PageWidth(), 256);
  EXPECT_EQ(view.Preview()->PageHeight(), 256);
  EXPECT_EQ(view.Preview()->PageCount(), expected->PageCount());
  EXPECT_LT(expected->PageCount(), pagesBefore);
  EXPECT_EQ(Text("lbPageOf"), QStringLiteral("Страница 1 из %1").arg(expected->PageCount()));
  EXPECT_EQ(Text("lbPageFill"), QStringLiteral("Заполнение: %1 %").arg(Fill(*expected, 0)));

  // A list that does not expand gives no pages, and says why.
  Find<QLineEdit>("edCodes")->setText(QStringLiteral("65-x"));
  ASSERT_TRUE(ProcessUntil([&] { return Settled(view) && view.Preview() == nullptr; }));
  EXPECT_EQ(Text("lbPageState"), FromCp1251(kCodeListErrorMessage));
  EXPECT_EQ(Text("lbPageOf"), QStringLiteral("Страница - из -"));

  // A hidden view works nothing out.
  view.hide();
  Find<QLineEdit>("edCodes")->setText(QStringLiteral("65"));
  EXPECT_FALSE(settle->isActive());
  EXPECT_FALSE(view.Busy());
}

TEST_F(PageViewTest, SpeaksTheChosenLanguage) {
  fs::copy_file(std::string(GLYPHORY_PROGRAM_DIR) + "/lang.ini", folder + "lang.ini");
  TfrmPageView& view = OpenView("lang=English\n");
  const int pages = Expected()->PageCount();
  EXPECT_EQ(Find<QPushButton>("btPageView")->text(), QStringLiteral("Page view..."));
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Atlas page"));
  EXPECT_EQ(Text("lbPageOf"), QStringLiteral("Page 1 of %1").arg(pages));
  EXPECT_TRUE(Text("lbPageFill").startsWith(QStringLiteral("Fill: "))) << Text("lbPageFill").toStdString();
  EXPECT_EQ(Text("lbPageZoom"), QStringLiteral("Zoom:"));
  EXPECT_FALSE(Find<QLabel>("lbPageNote")->isVisible()) << "the options write atlas pages";

  auto* language = Find<QComboBox>("cbLang");
  language->setCurrentIndex(language->findText(QStringLiteral("русский")));
  emit language->activated(language->currentIndex());
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Страница атласа"));
  EXPECT_EQ(Text("lbPageOf"), QStringLiteral("Страница 1 из %1").arg(pages));
  EXPECT_EQ(Find<QPushButton>("btPageView")->text(), QStringLiteral("Страница..."));
}

// Why glyphs did not go into the pages, in the chosen language: a glyph
// larger than a page is said with both sizes.
TEST_F(PageViewTest, GlyphsLargerThanAPageAreSaidInTheChosenLanguage) {
  fs::copy_file(std::string(GLYPHORY_PROGRAM_DIR) + "/lang.ini", folder + "lang.ini");
  TfrmPageView& view = OpenView();
  Find<QLineEdit>("edCodes")->setText(QStringLiteral("65,46"));
  Find<QSpinBox>("sedFontSize")->setValue(100);
  const auto failedOn = [&](int side) {
    Find<QSpinBox>("sedPageWidth")->setValue(side);
    Find<QSpinBox>("sedPageHeight")->setValue(side);
    EXPECT_TRUE(ProcessUntil([&] { return Settled(view) && view.Preview() != nullptr; }));
    EXPECT_EQ(view.Preview()->FailedCount(), 1u) << "the period fits";
    return Text("lbPageFailed");
  };
  const QString russian = failedOn(64);
  EXPECT_TRUE(russian.startsWith(QStringLiteral("Не вошли: 1 (Глиф размером "))) << russian.toStdString();
  EXPECT_TRUE(russian.endsWith(QStringLiteral(" пикселей больше страницы атласа 64 x 64.)"))) << russian.toStdString();

  auto* language = Find<QComboBox>("cbLang");
  language->setCurrentIndex(language->findText(QStringLiteral("English")));
  emit language->activated(language->currentIndex());
  const QString english = failedOn(63);
  EXPECT_TRUE(english.startsWith(QStringLiteral("Left out: 1 (The glyph is "))) << english.toStdString();
  EXPECT_TRUE(english.endsWith(QStringLiteral(" pixels, larger than an atlas page of 63 x 63.)")))
      << english.toStdString();
}

}  // namespace
}  // namespace glyphory::test
