/*
 * Checks that ApplyLanguageTexts puts the texts from ReadLanguageTexts onto a window's controls.
 * The cases cover no table, the shipped English table, a section holding one key, and a label
 * given markup. LanguageWindow builds one widget per control name in kLanguageRows. Text reads
 * back either that widget's hint property or its shown caption, so each test can check every row
 * against its expected text.
 */
#include "ui/language_apply.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>
#include <string>

#include "platform/code_page.h"
#include "qt_test_app.h"
#include "shown_text.h"
#include "test_support.h"

namespace glyphory {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// Built-in row texts are Windows-1251 bytes, so they are converted to UTF-8 before being compared
// with what the widgets show.
QString Unicode(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

// A window holding one control of a fitting kind for every place of the table.
class LanguageWindow : public QWidget {
 public:
  LanguageWindow() {
    auto* tabs = new QTabWidget(this);
    // The edging caption is a tab page, so the page is made inside a tab widget and named after
    // its row.
    auto* page = new QWidget;
    page->setObjectName("tsEdging");
    tabs->addTab(page, "design");
    for (const LanguageRow& row : kLanguageRows) {
      const QString name = row.control;
      // findChild searches the whole tree below the window, so a name shared by several rows, or
      // the tab page made above, never gets a second widget.
      if (findChild<QWidget*>(name) != nullptr) {
        continue;
      }
      QWidget* control = nullptr;
      // The widget kind follows the name prefix: lb gives a label, bbt a push button, cb a check
      // box, and anything else a group box.
      if (name.startsWith("lb")) {
        control = new QLabel(this);
      } else if (name.startsWith("bbt")) {
        control = new QPushButton(this);
      } else if (name.startsWith("cb")) {
        control = new QCheckBox(this);
      } else {
        control = new QGroupBox(this);
      }
      control->setObjectName(name);
    }
  }

  [[nodiscard]] QString Caption(const char* name) const { return test::ShownText(*findChild<QWidget*>(name)); }

  [[nodiscard]] QString Text(const LanguageRow& row) const {
    // Hint rows are read from the kHintProperty dynamic property; every other row is read from the
    // caption ShownText reports.
    return row.property == LanguageProperty::Hint
               ? findChild<QWidget*>(row.control)->property(kHintProperty).toString()
               : Caption(row.control);
  }
};

class LanguageApplyTest : public testing::Test {
 protected:
  // Members are built in declaration order, so the application exists before window_ creates its
  // widgets.
  QApplication& application_ = test::TestApplication();  // before any widget
  TempDir dir_;
  TIniStore table_{dir_.File("lang.ini")};
  LanguageWindow window_;
};

TEST_F(LanguageApplyTest, NoTableShowsTheBuiltInTextsEverywhere) {
  // The table file is never written and the section name is empty, so every row keeps its built-in
  // text.
  ApplyLanguageTexts(window_, ReadLanguageTexts(table_, ""));
  for (const LanguageRow& row : kLanguageRows) {
    EXPECT_EQ(window_.Text(row), Unicode(row.builtIn)) << row.control;
  }
  EXPECT_EQ(window_.Caption("gbLang"), QString::fromUtf8("Язык:"));
  EXPECT_EQ(window_.Caption("tsEdging"), QString::fromUtf8("Оконтовка:"));
}

TEST_F(LanguageApplyTest, ShippedEnglishChangesEveryPlace) {
  const TIniStore shipped(std::string(GLYPHORY_SOURCE_DIR) + "/data/lang.ini");
  ApplyLanguageTexts(window_, ReadLanguageTexts(shipped, "English"));
  for (const LanguageRow& row : kLanguageRows) {
    EXPECT_NE(window_.Text(row), Unicode(row.builtIn)) << row.control;
  }
  EXPECT_EQ(window_.Caption("tsEdging"), "Outline:");
  EXPECT_EQ(window_.Caption("lbCodes"), "Codes: ");
  EXPECT_EQ(window_.Caption("lbBGColor"), "Color:");
}

TEST_F(LanguageApplyTest, SectionWithOnlyHalfTrChangesOpacityCaptionsAndHintsOnly) {
  WriteFileBytes(table_.Path(), "[Deutsch]\r\nHalfTr=Deckkraft\r\n");
  ApplyLanguageTexts(window_, ReadLanguageTexts(table_, "Deutsch"));
  for (const LanguageRow& row : kLanguageRows) {
    // Every row keyed HalfTr takes the one value, whatever control it names; rows with other keys
    // stay built in.
    const bool opacity = std::string(row.key) == "HalfTr";
    EXPECT_EQ(window_.Text(row), opacity ? QString("Deckkraft") : Unicode(row.builtIn)) << row.control;
  }
}

TEST_F(LanguageApplyTest, LabelsShowMarkupAsPlainText) {
  WriteFileBytes(table_.Path(), "[x]\r\nlbTick=<b>bold</b>\r\n");
  ApplyLanguageTexts(window_, ReadLanguageTexts(table_, "x"));
  // Plain-text format makes the tags show literally instead of rendering as bold.
  EXPECT_EQ(window_.findChild<QLabel*>("lbTick")->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace glyphory
