/*
 * Tests the log window's life cycle and the placement arithmetic it relies on. CreateLogWindow
 * takes a folder, a clock and an error callback, and reads its placement from log.ini in that
 * folder. DestroyLogWindow writes the placement back, and LogWindow returns the live window or
 * null. LogMessage reaches the window only while it exists. LogLine, SnapToEdges, FitInside,
 * PlaceClearOf and BringTitleBarOnScreen are pure functions, checked with tables of worked
 * rectangles.
 */
#include "ui/log_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <ostream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "qt_test_app.h"
#include "test_support.h"
#include "ui/form_placement.h"

namespace glyphory {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// The clock always returns this moment, so every stamp in the log text is known in advance.
const QDateTime kFixedTime(QDate(2010, 2, 1), QTime(9, 3, 7));

class LogWindowTest : public testing::Test {
 protected:
  void SetUp() override { test::TestApplication(); }
  // Several tests destroy the window themselves, so a second call here must be harmless; it keeps
  // one test's window from reaching the next.
  void TearDown() override { DestroyLogWindow(); }

  TfrmLog* Create() {
    // Save errors are collected in errors_ rather than shown, so tests can assert on them.
    return CreateLogWindow(folder_, [] { return kFixedTime; },
                           [this](const std::string& message) { errors_.push_back(message); });
  }

  TempDir dir_;
  std::string folder_ = dir_.Path().string() + "/";
  std::vector<std::string> errors_;
};

// The design placement (507, 663, 626 x 168) runs past the bottom of a small
// screen (the test screen is 800 x 600): it is moved inside the available area.
TEST_F(LogWindowTest, WithoutRecordOpensAtDesignPlacementFittedIntoTheScreenAndSavesSixKeysWhenDestroyed) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // On the small test screen the frame is lifted until its bottom meets the area's bottom, and the
  // record stores that fitted position.
  const QRect expected = FitInside(QRect(507, 663, 626, 168), area);
  ASSERT_TRUE(area.contains(expected));
  TfrmLog* window = Create();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(LogWindow(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->frameGeometry(), expected);

  DestroyLogWindow();
  EXPECT_EQ(LogWindow(), nullptr);
  // Six keys are written in a fixed order with CRLF line ends; width and height stay 626 and 168
  // because fitting only moves the frame.
  EXPECT_EQ(ReadFileBytes(folder_ + "log.ini"),
            "[frmLogFormState]\r\nMaximized=0\r\nLeft=" + std::to_string(expected.left()) +
                "\r\nTop=" + std::to_string(expected.top()) + "\r\nWidth=626\r\nHeight=168\r\nSaved=1\r\n");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(LogWindowTest, ARecordWhoseTitleBarIsOffEveryScreenIsBroughtBack) {
  // With the title bar off every screen only the position changes; the stored 300 x 90 size is
  // kept.
  WriteFileBytes(folder_ + "log.ini", "[frmLogFormState]\r\nLeft=5000\r\nTop=-3000\r\nWidth=300\r\nHeight=90\r\n");
  const QRect frame = Create()->frameGeometry();
  EXPECT_EQ(frame.size(), QSize(300, 90));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(frame));
}

TEST_F(LogWindowTest, StoredRecordGivesPositionAndSize) {
  WriteFileBytes(folder_ + "log.ini", "[frmLogFormState]\r\nLeft=100\r\nTop=120\r\nWidth=300\r\nHeight=90\r\n");
  EXPECT_EQ(Create()->frameGeometry(), QRect(100, 120, 300, 90));
}

TEST_F(LogWindowTest, StoredMaximizedRecordMaximisesTheWindow) {
  WriteFileBytes(folder_ + "log.ini", "[frmLogFormState]\r\nMaximized=1\r\nSaved=1\r\n");
  EXPECT_TRUE(Create()->isMaximized());
}

// The record of a maximised window holds its normal rectangle: starts and
// ends neither move nor grow it.
TEST_F(LogWindowTest, AMaximisedRecordKeepsItsNormalRectangleOverStartsAndEnds) {
  // Saving writes the normal rectangle, not the maximised one, so three rounds leave the file
  // byte-identical.
  const std::string record =
      "[frmLogFormState]\r\nMaximized=1\r\nLeft=100\r\nTop=120\r\nWidth=300\r\nHeight=90\r\nSaved=1\r\n";
  WriteFileBytes(folder_ + "log.ini", record);
  for (int start = 1; start <= 3; ++start) {
    EXPECT_TRUE(Create()->isMaximized()) << "start " << start;
    DestroyLogWindow();
    EXPECT_EQ(ReadFileBytes(folder_ + "log.ini"), record) << "start " << start;
  }
}

TEST_F(LogWindowTest, IsATranslucentToolWindowWithoutCloseButton) {
  const TfrmLog* window = Create();
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Лог"));
  EXPECT_EQ(window->objectName(), "frmLog");
  EXPECT_DOUBLE_EQ(window->windowOpacity(), 230.0 / 255.0);
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(window->memLog()->isReadOnly());
  EXPECT_TRUE(window->memLog()->toPlainText().isEmpty());
}

TEST_F(LogWindowTest, CoreMessagesBecomeStampedLinesWhileTheWindowExists) {
  const TfrmLog* window = Create();
  // Core messages arrive as Windows-1251 bytes and are decoded for display.
  LogMessage(Utf8ToCp1251("Фильтр: 12 точек"));
  LogMessage("second");
  EXPECT_EQ(window->memLog()->toPlainText(),
            QString::fromUtf8("[ 01.02.2010 09:03.07 ]~Фильтр: 12 точек\n[ 01.02.2010 09:03.07 ]~second"));
}

TEST_F(LogWindowTest, WithoutTheWindowMessagesGoNowhere) {
  Create();
  DestroyLogWindow();
  LogMessage("after");  // must not reach the destroyed window
  EXPECT_FALSE(SetLogSink({}));
}

TEST_F(LogWindowTest, RefusedSaveIsShownAndTheWindowStillGoes) {
  // The save in DestroyLogWindow fails for a folder that does not exist. The error callback gets
  // the OS reason exactly once, and the window is still cleared.
  folder_ = dir_.Path().string() + "/missing/";
  Create();
  DestroyLogWindow();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Unable to write to " + folder_ + "log.ini: No such file or directory");
  EXPECT_EQ(LogWindow(), nullptr);
}

struct StampCase {
  QDateTime when;
  const char* expected;
};

class LogLineTest : public testing::TestWithParam<StampCase> {};

TEST_P(LogLineTest, StampHasTwoDigitFieldsAndATwentyFourHourClock) {
  // Each field is zero padded, so 9:03:07 prints as 09:03.07, while hour 14 stays 14.
  EXPECT_EQ(LogLine(GetParam().when, "msg"), QString(GetParam().expected) + "msg");
}

INSTANTIATE_TEST_SUITE_P(
    Times, LogLineTest,
    testing::Values(StampCase{QDateTime(QDate(2009, 3, 7), QTime(14, 5, 9)), "[ 07.03.2009 14:05.09 ]~"},
                    StampCase{QDateTime(QDate(2010, 2, 1), QTime(9, 3, 7)), "[ 01.02.2010 09:03.07 ]~"},
                    StampCase{QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), "[ 31.12.2024 23:59.59 ]~"},
                    StampCase{QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), "[ 01.01.2000 00:00.00 ]~"}));

struct SnapCase {
  QRect frame;
  QPoint expected;
};

class SnapToEdgesTest : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapToEdgesTest, SidesNearAnEdgeMoveOntoIt) {
  const QRect area(0, 0, 1000, 800);
  // A side within 10 of an edge, inside or outside, moves onto it. Example: x 795 with width 200
  // ends at 995, 5 short of 1000, so x becomes 800; x -11 is 11 beyond the edge and stays.
  EXPECT_EQ(SnapToEdges(GetParam().frame, area, 10), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SnapToEdgesTest,
    testing::Values(SnapCase{QRect(300, 300, 200, 100), QPoint(300, 300)},   // far from every edge
                    SnapCase{QRect(8, 5, 200, 100), QPoint(0, 0)},          // near left and top
                    SnapCase{QRect(-10, 300, 200, 100), QPoint(0, 300)},    // just beyond the left edge
                    SnapCase{QRect(-11, 300, 200, 100), QPoint(-11, 300)},  // too far beyond it
                    SnapCase{QRect(795, 695, 200, 100), QPoint(800, 700)},  // near right and bottom
                    SnapCase{QRect(300, 709, 200, 100), QPoint(300, 700)}));

}  // namespace
}  // namespace glyphory

namespace glyphory {
namespace {

const QRect kScreen(0, 0, 1280, 800);
// The second screen starts where the first ends, at x 1280.
const QRect kRightScreen(1280, 0, 1024, 768);

struct FitCase {
  QRect frame;
  QRect expected;
};

class FitInsideTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitInsideTest, MovesTheFrameInsideAsFarAsItsSizeAllows) {
  // The frame shifts by its overrun on each axis. Example: 663 + 168 = 831 passes 800, so top
  // becomes 800 - 168 = 632; 1200 + 300 passes 1280, so left becomes 980. A frame larger than the
  // area is pinned to its top left.
  EXPECT_EQ(FitInside(GetParam().frame, kScreen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FitInsideTest,
    testing::Values(FitCase{{507, 663, 626, 168}, {507, 632, 626, 168}},     // past the bottom
                    FitCase{{100, 100, 300, 90}, {100, 100, 300, 90}},       // inside: unchanged
                    FitCase{{-50, -20, 300, 90}, {0, 0, 300, 90}},           // past the top left
                    FitCase{{1200, 100, 300, 90}, {980, 100, 300, 90}},      // past the right
                    FitCase{{100, 100, 2000, 900}, {0, 0, 2000, 900}}));     // larger than the area

struct ClearCase {
  const char* name;
  QRect owner;
  QRect expected;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class PlaceClearOfTest : public testing::TestWithParam<ClearCase> {};

// A 626 x 168 window beside an owner on a 1280 x 1024 screen, 8 pixels away.
TEST_P(PlaceClearOfTest, TakesTheFirstSideWithRoomInsideTheArea) {
  const QRect fallback(507, 663, 626, 168);
  // Sides are tried in turn with an 8 pixel gap. Example: an owner at 240 with height 544 ends at
  // 784, so below gives 792, and 792 + 168 = 960 fits in 1024; an owner at 470 leaves no room
  // below, so above gives 470 - 8 - 168 = 294. A frame past the right edge is moved in to 1280 -
  // 626 = 654. With no room anywhere the fallback is returned.
  EXPECT_EQ(PlaceClearOf(GetParam().owner, QSize(626, 168), QRect(0, 0, 1280, 1024), 8, fallback),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, PlaceClearOfTest,
    testing::Values(ClearCase{"CentredRoomBelow", {203, 240, 873, 544}, {203, 792, 626, 168}},
                    ClearCase{"LowRoomAbove", {207, 470, 873, 544}, {207, 294, 626, 168}},
                    ClearCase{"NearTheRightEdgeBelowMovedIn", {900, 100, 300, 200}, {654, 308, 626, 168}},
                    ClearCase{"FullHeightOnTheLeft", {0, 0, 400, 1024}, {408, 0, 626, 168}},
                    ClearCase{"FullHeightOnTheRight", {800, 0, 480, 1024}, {166, 0, 626, 168}},
                    ClearCase{"NoRoomAnywhere", {0, 0, 1280, 1024}, {507, 663, 626, 168}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TitleCase {
  QRect frame;
  QRect expected;
};

class TitleBarTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleBarTest, ATitleBarOffEveryScreenComesBackOntoTheNearest) {
  // The frame moves only when its title bar is off every screen, and is then fitted into the
  // nearest screen. Example: at 5000, -3000 the right screen is nearest, so left becomes 1280 +
  // 1024 - 300 = 2004 and top becomes 0.
  EXPECT_EQ(BringTitleBarOnScreen(GetParam().frame, {kScreen, kRightScreen}, kTitleBarHeight), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TitleBarTest,
    testing::Values(TitleCase{{49, 40, 871, 541}, {49, 40, 871, 541}},          // on screen: unchanged
                    TitleCase{{900, 700, 871, 541}, {900, 700, 871, 541}},      // body off, bar grabbable
                    TitleCase{{49, -30, 871, 541}, {49, 0, 871, 541}},          // bar above the top
                    TitleCase{{1250, 100, 300, 90}, {1250, 100, 300, 90}},      // across two screens
                    TitleCase{{5000, -3000, 300, 90}, {2004, 0, 300, 90}},      // far right: right screen
                    TitleCase{{-900, 300, 871, 541}, {0, 259, 871, 541}},       // left of all screens
                    TitleCase{{100, 790, 300, 90}, {100, 710, 300, 90}}));      // bar below the bottom

}  // namespace
}  // namespace glyphory
