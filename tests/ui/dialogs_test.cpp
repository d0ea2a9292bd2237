/*
 * Tests the dialog layer the window talks to. The recording dialogs answer each picker from a
 * queue of replies and note where the folder picker started. The real QtDialogs font picker is
 * driven through a zero-delay timer that finds the modal file dialog once it opens, reads its
 * filters, picks a file and accepts. ErrorBoxText adds a full stop to error text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <optional>

#include "qt_test_app.h"
#include "recording_dialogs.h"
#include "test_support.h"

namespace glyphory {
namespace {

// One ErrorBoxText case: the message passed in and the exact text expected back.
struct ErrorBoxCase {
  const char* message;
  const char* shown;
};

class ErrorBoxTextTest : public ::testing::TestWithParam<ErrorBoxCase> {};

// Only a trailing "." counts as an ending: "!" still gets a full stop after it, and an empty
// message becomes ".".
TEST_P(ErrorBoxTextTest, AppendsAFullStopOnlyWhenMissing) {
  EXPECT_EQ(ErrorBoxText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTextTest,
                         ::testing::Values(ErrorBoxCase{"'abc' is not a valid integer value",
                                                        "'abc' is not a valid integer value."},
                                           ErrorBoxCase{"Already ends.", "Already ends."},
                                           ErrorBoxCase{"", "."},
                                           ErrorBoxCase{"Ends in a bang!", "Ends in a bang!."}));

// Each ChooseFolder call takes one queued reply. A null QString reply and an empty queue both give
// no value, as a cancel does. folderStarts grows by one on every call, whatever the answer, so
// three calls give three. ChooseFontFile with nothing queued also cancels.
TEST(RecordingDialogsTest, PickersAnswerFromTheQueueAndCancelWhenEmpty) {
  RecordingDialogs dialogs;
  dialogs.folderReplies << QStringLiteral("/tmp/out") << QString();
  EXPECT_EQ(dialogs.ChooseFolder(QStringLiteral("/start")), QStringLiteral("/tmp/out"));
  EXPECT_FALSE(dialogs.ChooseFolder(QStringLiteral("/start")).has_value());
  EXPECT_FALSE(dialogs.ChooseFolder(QStringLiteral("/start")).has_value());
  EXPECT_EQ(dialogs.folderStarts.size(), 3);
  EXPECT_FALSE(dialogs.ChooseFontFile().has_value());
}

// The real picker offers the font files first, "*.ttf" the first of them,
// then all files, and gives back the file chosen: here a WOFF2 font, which
// the "*.ttf"-only picker hid.
TEST(FontFilePickerTest, OffersEveryFontFileKindAndGivesTheChosenFile) {
  test::TestApplication();
  test::TempDir dir;
  const QString chosen = QString::fromStdString(dir.File("Face.woff2"));
  test::WriteFileBytes(chosen.toStdString(), "wOF2");
  QStringList offered;
  QString selected;
  // The timer fires only when an event loop runs, and the first one is the modal loop
  // ChooseFontFile opens, so the dialog is the active modal widget by then. A failed ASSERT here
  // returns only from the lambda.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    offered = dialog->nameFilters();
    selected = dialog->selectedNameFilter();
    dialog->selectFile(chosen);
    static_cast<QDialog*>(dialog)->accept();  // what the Open button does
  });
  QtDialogs dialogs;
  const std::optional<QString> file = dialogs.ChooseFontFile();
  const QStringList expected = {QStringLiteral("*.ttf *.otf *.ttc *.otc *.woff *.woff2"),
                                QStringLiteral("All files (*)")};
  EXPECT_EQ(offered, expected);
  EXPECT_EQ(selected, expected.front());
  EXPECT_EQ(file, chosen);
}

}  // namespace
}  // namespace glyphory
