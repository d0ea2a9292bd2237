// The window under a real X server with a window manager (scripts/test starts
// Xvfb and openbox): frames, placement, focus and the real message boxes,
// which the offscreen platform does not have. Mouse clicks and keys go
// through the X server (xdotool). Skipped when no X display is given.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "batch/stop_flag.h"
#include "ui/about_window.h"
#include "ui/button_edit.h"
#include "ui/page_view.h"
#include "ui/progress_bar.h"
#include "x11_fixture.h"

namespace glyphory::test {
namespace {

// The lines of one section of an INI text, with its header.
std::string Section(const std::string& text, const std::string& name) {
  const std::size_t start = text.find("[" + name + "]");
  if (start == std::string::npos) {
    return {};
  }
  const std::size_t end = text.find('[', start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The record and the restore describe the same outer rectangle: a window that
// is not moved keeps its record byte for byte, however often it starts.
TEST_F(X11WindowTest, TenStartsAndClosesLeaveBothRecordsUnchanged) {
  WriteSettings("[common]\nlog=1\n[font]\nname=DejaVu Sans\n");
  Open();  // the first start: centred, the log window clear of it inside the screen
  EXPECT_TRUE(Screen().contains(LogWindow()->frameGeometry()));
  Close();
  const std::string mainRecord = Section(ReadFileBytes(SettingsPath()), "frmMainFormState");
  const std::string logRecord = ReadFileBytes(LogIniPath());
  ASSERT_NE(mainRecord.find("Saved=1"), std::string::npos);
  ASSERT_NE(logRecord.find("Saved=1"), std::string::npos);
  for (int start = 1; start <= 10; ++start) {
    Open();
    Close();
    EXPECT_EQ(Section(ReadFileBytes(SettingsPath()), "frmMainFormState"), mainRecord) << "start " << start;
    EXPECT_EQ(ReadFileBytes(LogIniPath()), logRecord) << "start " << start;
  }
}

TEST_F(X11WindowTest, AStoredRecordPutsTheFramesExactlyThere) {
  WriteSettings("[common]\r\nlog=1\r\n[font]\r\nname=DejaVu Sans\r\n[frmMainFormState]\r\nLeft=100\r\nTop=80\r\nSaved=1\r\n");
  WriteFileBytes(LogIniPath(), "[frmLogFormState]\r\nLeft=300\r\nTop=200\r\nWidth=500\r\nHeight=150\r\nSaved=1\r\n");
  Open();
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(100, 80));
  EXPECT_TRUE(WaitUntil([] { return LogWindow()->frameGeometry() == QRect(300, 200, 500, 150); }))
      << LogWindow()->frameGeometry().x() << "," << LogWindow()->frameGeometry().y() << " "
      << LogWindow()->frameGeometry().width() << "x" << LogWindow()->frameGeometry().height();
  Close();
  EXPECT_EQ(Section(ReadFileBytes(SettingsPath()), "frmMainFormState"),
            "[frmMainFormState]\r\nLeft=100\r\nTop=80\r\nSaved=1\r\nMaximized=0\r\n");
  EXPECT_EQ(ReadFileBytes(LogIniPath()),
            "[frmLogFormState]\r\nLeft=300\r\nTop=200\r\nWidth=500\r\nHeight=150\r\nSaved=1\r\nMaximized=0\r\n");
}

// A record saved while its window was maximised holds the normal rectangle,
// which the window takes again when it is restored: starts and closes of a
// maximised window neither move nor grow it.
TEST_F(X11WindowTest, MaximisedRecordsKeepTheirNormalRectangleOverStartsAndCloses) {
  const std::string mainRecord = "[frmMainFormState]\nMaximized=1\nLeft=100\nTop=50\nSaved=1\n";
  const std::string logRecord = "[frmLogFormState]\nMaximized=1\nLeft=300\nTop=200\nWidth=500\nHeight=150\nSaved=1\n";
  WriteSettings("[common]\nlog=1\n[font]\nname=DejaVu Sans\n" + mainRecord);
  WriteFileBytes(LogIniPath(), logRecord);
  for (int start = 1; start <= 3; ++start) {
    Open();
    EXPECT_TRUE(LogWindow()->isMaximized()) << "start " << start;
    Close();
    EXPECT_EQ(Section(ReadFileBytes(SettingsPath()), "frmMainFormState"), mainRecord) << "start " << start;
    EXPECT_EQ(ReadFileBytes(LogIniPath()), logRecord) << "start " << start;
  }
  // Restored, the log window stands at the record's rectangle; maximised
  // again, it keeps that rectangle for the record.
  Open();
  LogWindow()->showNormal();
  EXPECT_TRUE(WaitUntil([] { return LogWindow()->frameGeometry() == QRect(300, 200, 500, 150); }));
  LogWindow()->showMaximized();
  EXPECT_TRUE(WaitUntil([this] { return LogWindow()->frameGeometry().size() == Screen().size(); }));
  Close();
  EXPECT_EQ(ReadFileBytes(LogIniPath()), logRecord);
}

// Whether the window manager shows the X window (minimised windows are
// unmapped).
bool Viewable(const QWidget& window) {
  return RunCommand("xwininfo -id " + std::to_string(window.winId())).find("IsViewable") != std::string::npos;
}

// An X window id as xprop writes it.
std::string HexId(const QWidget& window) {
  char id[32];
  std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(window.winId()));
  return id;
}

// Without a record the log window opens clear of the centred main window.
// It is the main window's tool window: transient for it, kept above it when
// the main window is activated, and minimised and restored with it, so that
// it is never minimised alone where nothing would list it.
TEST_F(X11WindowTest, TheLogWindowIsAToolWindowOfTheMainWindowAndOpensClearOfIt) {
  WriteSettings("[common]\nlog=1\n[font]\nname=DejaVu Sans\n");
  Open();
  const TfrmLog* log = LogWindow();
  EXPECT_FALSE(log->frameGeometry().intersects(window->frameGeometry()));
  EXPECT_TRUE(Screen().contains(log->frameGeometry()));
  const std::string transient = RunCommand("xprop -id " + std::to_string(log->winId()) + " WM_TRANSIENT_FOR");
  EXPECT_NE(transient.find("# " + HexId(*window) + "\n"), std::string::npos) << transient << HexId(*window);

  RunCommand("xdotool windowactivate --sync " + std::to_string(window->winId()));
  Settle();
  const std::string stacking = RunCommand("xprop -root _NET_CLIENT_LIST_STACKING");  // bottom first
  EXPECT_GT(stacking.find(HexId(*log)), stacking.find(HexId(*window))) << stacking;

  RunCommand("xdotool windowminimize --sync " + std::to_string(window->winId()));
  EXPECT_TRUE(WaitUntil([&] { return !Viewable(*log); }));
  RunCommand("xdotool windowactivate --sync " + std::to_string(window->winId()));
  EXPECT_TRUE(WaitUntil([&] { return Viewable(*window) && Viewable(*log); }));

  // Openbox minimises the main window with its tool window; a window manager
  // that minimised the tool window alone would see that undone. Either way
  // restoring the main window brings both back.
  RunCommand("xdotool windowminimize --sync " + std::to_string(log->winId()));
  Settle(500);
  EXPECT_EQ(Viewable(*log), Viewable(*window));
  RunCommand("xdotool windowactivate --sync " + std::to_string(window->winId()));
  EXPECT_TRUE(WaitUntil([&] { return Viewable(*window) && Viewable(*log) && !log->isMinimized(); }));
}

TEST_F(X11WindowTest, RecordsWhoseTitleBarsAreOffEveryScreenAreBroughtBack) {
  WriteSettings("[common]\nlog=1\n[font]\nname=DejaVu Sans\n[frmMainFormState]\nLeft=5000\nTop=-3000\nSaved=1\n");
  WriteFileBytes(LogIniPath(), "[frmLogFormState]\r\nLeft=-4000\r\nTop=5000\r\nWidth=500\r\nHeight=150\r\nSaved=1\r\n");
  Open();
  EXPECT_TRUE(Screen().contains(window->frameGeometry()));
  EXPECT_TRUE(Screen().contains(LogWindow()->frameGeometry()));
  const QPoint title = window->frameGeometry().topLeft() + QPoint(window->frameGeometry().width() / 2, 5);
  EXPECT_GE(title.y(), Screen().top());
}

// A first start: the default output folder (program folder + "out") does not
// exist yet; Start creates it and writes every file, without a single box.
TEST_F(X11WindowTest, StartFromAFreshFolderWritesThe162FilesIntoTheCreatedOutFolder) {
  WriteSettings("[font]\nname=DejaVu Sans\n");
  Open();
  ASSERT_FALSE(fs::exists(folder + "out"));
  const BoxAnswerer answerer;
  ClickThroughX(*Find<QPushButton>("bbtStart"));
  const std::string out = folder + "out";
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(out + "/2303.png"); }, 60000));
  Settle();
  EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join('|').toStdString();
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    files += entry.is_regular_file() && entry.path().extension() == ".png" ? 1 : 0;
  }
  EXPECT_EQ(files, 162u);
  EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
}

// Without the check every file would go to the root folder ("" + "/" + name).
TEST_F(X11WindowTest, AnEmptyFolderTextWritesNothingAnywhereAndShowsOneMessage) {
  WriteSettings("[font]\nname=DejaVu Sans\n[save]\ndir=\n");
  Open();
  ASSERT_TRUE(Find<TButtonEdit>("btedOutFolder")->text().isEmpty());
  const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  const BoxAnswerer answerer;
  ClickThroughX(*Find<QPushButton>("bbtStart"));
  EXPECT_TRUE(WaitUntil([&] { return !answerer.texts.isEmpty(); }));
  Settle(1000);
  ASSERT_EQ(answerer.texts.size(), 1) << answerer.texts.join('|').toStdString();
  EXPECT_TRUE(answerer.texts.front().startsWith(QStringLiteral("No output folder is given")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), before);
  for (int number = 2080; number <= 2303; ++number) {
    const std::string name = std::to_string(number) + ".png";
    EXPECT_FALSE(fs::exists("/" + name)) << name;
    EXPECT_FALSE(fs::exists(name)) << name;
  }
  EXPECT_TRUE(Find<QGroupBox>("gbFont")->isEnabled());
}

// Every code's file fails there; the first box is answered with Stop, and
// that one answer ends the run.
TEST_F(X11WindowTest, AnUnwritableFolderEndsAfterOneAnswerWhenStopIsChosen) {
  // Root may write into any folder whatever its permission bits; nothing can
  // create files in /proc.
  std::string unwritable = "/proc";
  if (geteuid() != 0) {
    unwritable = dir.File("locked");
    fs::create_directory(unwritable);
    fs::permissions(unwritable, fs::perms::owner_read | fs::perms::owner_exec);
  }
  WriteSettings("[font]\nname=DejaVu Sans\n[save]\ndir=" + unwritable + "\n");
  Open();
  const BoxAnswerer answerer("stopButton");
  ClickThroughX(*Find<QPushButton>("bbtStart"));
  EXPECT_TRUE(WaitUntil([&] { return !answerer.texts.isEmpty() && Find<QGroupBox>("gbFont")->isEnabled(); }));
  Settle(1000);
  ASSERT_EQ(answerer.texts.size(), 1) << answerer.texts.join('|').toStdString();
  const QStringList lines = answerer.texts.front().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("Ошибка генерации символа \" \"!"));
  EXPECT_TRUE(lines[1].startsWith(QString::fromStdString("Unable to write to " + unwritable + "/2080.png")))
      << lines[1].toStdString();
  EXPECT_TRUE(StopRequested);
  EXPECT_EQ(Find<QProgressBar>("pbOper")->value(), 0);
}

// Closing from the title bar during a run stops the run as Exit does: no
// hidden window goes on writing. The run processes events between its codes,
// so the close is sent from a timer once the first file is there.
TEST_F(X11WindowTest, ClosingFromTheTitleBarDuringARunStopsIt) {
  std::string codes = "32-255";
  for (int i = 0; i < 40; ++i) {
    codes += ",32-255";  // minutes of work if the run went on
  }
  WriteSettings("[font]\nname=DejaVu Sans\nsize=100\n[common]\ncodes=" + codes + "\n");
  Open();
  const BoxAnswerer answerer;
  const std::string out = folder + "out";
  bool closed = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!closed && fs::exists(out + "/2080.png")) {
      closed = true;
      KeyThroughX("alt+F4");  // the window manager's close
    }
  });
  closer.start(20);
  StopRequested = false;
  ClickThroughX(*Find<QPushButton>("bbtStart"));
  EXPECT_TRUE(WaitUntil([&] { return closed && Find<QGroupBox>("gbFont")->isEnabled(); }, 60000));
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(StopRequested);
  EXPECT_LT(FilesIn(out).size(), 224u) << "the run went on after the close";
}

// Timings hold for the normal build; a sanitized build checks what the run
// does, not how fast.
#if defined(GLYPHORY_SANITIZED)
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif

// The heaviest run users make: the CJK block (20,992 codes) of Droid Sans
// Fallback at 32 px into atlas pages with a text descriptor. The window's
// event loop turns at least every 100 ms throughout (so a click is answered),
// the bar names each phase, the PNG name and the Start buttons are locked,
// and a Stop in any phase ends the run within a second with no descriptor.
struct CjkRunCase {
  const char* name;
  const char* stopInPhase;  // the phase (its built-in Russian name) in which Stop is clicked; "" none
  int stopAfterMs;          // ... this long after the phase showed
};

class X11CjkAtlasRun : public X11WindowTest, public testing::WithParamInterface<CjkRunCase> {};

TEST_P(X11CjkAtlasRun, AnswersThroughoutAndStopsWithinASecond) {
  const CjkRunCase& c = GetParam();
  WriteSettings("[font]\nsize=32\ncharset=18\n[common]\ncodes=$4E00-$9FFF\n[metrics]\nFormat=1\nLayout=1\n");
  Open();
  Find<TButtonEdit>("edoFont")->setText(QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"));
  Find<QGroupBox>("gbOtherFont")->setChecked(true);
  const std::string out = folder + "out";
  auto* bar = Find<TProgressBar>("pbOper");
  auto* start = Find<QPushButton>("bbtStart");
  auto* name = Find<QLineEdit>("edPngNameFormat");

  QStringList phases;
  QElapsedTimer sinceTurn;
  QElapsedTimer sincePhase;
  QElapsedTimer sinceStop;
  qint64 longestTurn = 0;
  qint64 stopTook = -1;
  bool started = false;
  bool stopClicked = false;
  bool lockedSeen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!started) {
      started = !start->isEnabled();
      sinceTurn.start();
      return;
    }
    longestTurn = std::max(longestTurn, sinceTurn.restart());
    if (!start->isEnabled() && (phases.isEmpty() || phases.back() != bar->Phase())) {
      phases << bar->Phase();
      sincePhase.start();
    }
    lockedSeen = lockedSeen || (!name->isEnabled() && !start->isEnabled());
    if (!stopClicked && *c.stopInPhase != '\0' && !phases.isEmpty() &&
        phases.back() == QString::fromUtf8(c.stopInPhase) && sincePhase.elapsed() >= c.stopAfterMs) {
      stopClicked = true;
      sinceStop.start();
      ClickThroughXLater(*Find<QPushButton>("bbtStop"));
    }
    if (started && start->isEnabled()) {
      watch.stop();
      stopTook = stopClicked ? sinceStop.elapsed() : -1;
    }
  });
  watch.start(10);
  ClickThroughX(*start);
  ASSERT_TRUE(WaitUntil([&] { return started && !watch.isActive(); }, 120000));
  Settle(100);
  std::printf("longest turn of the event loop %lld ms; stop to end %lld ms\n", static_cast<long long>(longestTurn),
              static_cast<long long>(stopTook));

  EXPECT_TRUE(lockedSeen) << "the PNG name and Start stay locked during the run";
  if (kTimed) {
    EXPECT_LT(longestTurn, 100) << phases.join(QStringLiteral(", ")).toStdString();
  }
  if (*c.stopInPhase == '\0') {
    EXPECT_EQ(phases, QStringList({QStringLiteral("Рисование глифов"), QStringLiteral("Упаковка атласа"),
                                   QStringLiteral("Описание и кернинг"), QStringLiteral("Запись страниц")}));
    EXPECT_TRUE(fs::exists(out + "/font.fnt"));
    EXPECT_TRUE(bar->Note().startsWith(QStringLiteral("Готово: глифов 20992 в font_00.png"))) << bar->Note().toStdString();
  } else {
    ASSERT_TRUE(stopClicked) << phases.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(stopTook, 0);
    if (kTimed) {
      EXPECT_LT(stopTook, 1000) << "in " << c.stopInPhase;
    }
    EXPECT_FALSE(fs::exists(out + "/font.fnt"));
    EXPECT_TRUE(bar->Note().startsWith(QStringLiteral("Остановлено"))) << bar->Note().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, X11CjkAtlasRun,
                         testing::Values(CjkRunCase{"ToTheEnd", "", 0},
                                         CjkRunCase{"StopWhileDrawing", "Рисование глифов", 500},
                                         CjkRunCase{"StopWhilePacking", "Упаковка атласа", 0},
                                         CjkRunCase{"StopWhileWritingPages", "Запись страниц", 300}),
                         [](const testing::TestParamInfo<CjkRunCase>& info) { return std::string(info.param.name); });

TEST_F(X11WindowTest, TabReachesBothBrowseButtons) {
  WriteSettings("[font]\nname=DejaVu Sans\n");
  Open();
  window->activateWindow();
  ASSERT_TRUE(WaitUntil([this] { return window->isActiveWindow(); }));
  Find<QGroupBox>("gbOtherFont")->setChecked(true);  // enables the font file's edit
  for (const char* name : {"btedOutFolder", "edoFont"}) {
    auto* edit = Find<TButtonEdit>(name);
    edit->Edit()->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return edit->Edit()->hasFocus(); })) << name;
    KeyThroughX("Tab");
    EXPECT_TRUE(WaitUntil([&] { return edit->Button()->hasFocus(); })) << name;
  }
}

TEST_F(X11WindowTest, TheAboutWindowTakesTheFocusAndEscapeClosesIt) {
  WriteSettings("[font]\nname=DejaVu Sans\n");
  Open();
  ClickThroughX(*Find<QPushButton>("bbtHelp"));
  ASSERT_TRUE(WaitUntil([] { return AboutWindow() != nullptr && AboutWindow()->isActiveWindow(); }));
  EXPECT_TRUE(WaitUntil([] { return AboutWindow()->memReadme()->hasFocus(); }));
  KeyThroughX("Escape");
  EXPECT_TRUE(WaitUntil([] { return AboutWindow() == nullptr || !AboutWindow()->isVisible(); }));
  FinishDeletions();
  EXPECT_EQ(AboutWindow(), nullptr);
}

// The window manager is asked for no caption buttons (Motif hints: moving and
// resizing only). Some window managers (openbox among them) show a close
// button all the same; their close request is refused.
TEST_F(X11WindowTest, TheLogWindowAsksForNoCloseButtonAndStaysOpen) {
  WriteSettings("[common]\nlog=1\n[font]\nname=DejaVu Sans\n");
  Open();
  TfrmLog* log = LogWindow();
  const std::string hints = RunCommand("xprop -id " + std::to_string(log->winId()) + " _MOTIF_WM_HINTS");
  EXPECT_NE(hints.find("= 0x3, 0x6, 0xe,"), std::string::npos) << hints;  // functions: resize, move

  RunCommand("xdotool windowactivate --sync " + std::to_string(log->winId()) + " key alt+F4");
  Settle(500);
  EXPECT_EQ(LogWindow(), log);
  EXPECT_TRUE(log->isVisible());
  window->activateWindow();
  ASSERT_TRUE(WaitUntil([this] { return window->isActiveWindow(); }));
  KeyThroughX("alt+F4");  // the main window closes as usual
  EXPECT_TRUE(WaitUntil([this] { return !window->isVisible(); }));
}

// The live page view packs the CJK block (20,992 codes of Droid Sans
// Fallback at 32 px) off the window's thread: the event loop turns at least
// every 100 ms meanwhile, a change of the page size in the middle stops that
// computation for a new one, and the view ends up showing the new pages. It
// stands beside the main window, covering as little of it as the screen
// allows. With GLYPHORY_X11_SHOTS naming a folder, the screen is saved there.
TEST_F(X11WindowTest, ThePageViewPacksTheCjkBlockWhileTheWindowAnswers) {
  WriteSettings("[font]\nsize=32\ncharset=18\n[common]\ncodes=$4E00-$9FFF\n[metrics]\nFormat=1\nLayout=1\n");
  Open();
  Find<TButtonEdit>("edoFont")->setText(QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"));
  Find<QGroupBox>("gbOtherFont")->setChecked(true);
  Find<QTabWidget>("RzPageControl1")->setCurrentIndex(1);
  Settle(100);
  ClickThroughX(*Find<QPushButton>("btPageView"));
  auto* view = Find<TfrmPageView>("frmPageView");
  ASSERT_TRUE(WaitUntil([view] { return Framed(*view); }));
  ASSERT_TRUE(view->Busy());

  QElapsedTimer sinceTurn;
  QElapsedTimer sinceOpen;
  qint64 longestTurn = 0;
  bool changed = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    longestTurn = std::max(longestTurn, sinceTurn.restart());
    if (!changed && sinceOpen.elapsed() > 200) {
      changed = true;  // well inside the first computation: a newer one replaces it
      EXPECT_TRUE(view->Busy());
      Find<QSpinBox>("sedPageWidth")->setValue(512);
    }
  });
  sinceTurn.start();
  sinceOpen.start();
  watch.start(10);
  auto* settle = view->findChild<QTimer*>("tmPageSettle");
  ASSERT_TRUE(WaitUntil([&] { return changed && !settle->isActive() && !view->Busy() && view->Preview() != nullptr; },
                        180000));
  watch.stop();
  std::printf("longest turn of the event loop %lld ms; pages after %lld ms\n", static_cast<long long>(longestTurn),
              static_cast<long long>(sinceOpen.elapsed()));
  if (kTimed) {
    EXPECT_LT(longestTurn, 100);
  }
  const AtlasPreview& preview = *view->Preview();
  EXPECT_EQ(preview.PageWidth(), 512);
  EXPECT_EQ(preview.GlyphCount(), 20992u);
  EXPECT_GT(preview.PageCount(), 20);
  EXPECT_EQ(Find<QLabel>("lbPageOf")->text(), QStringLiteral("Страница 1 из %1").arg(preview.PageCount()));

  const QRect main = window->frameGeometry();
  const QRect frame = view->frameGeometry();
  EXPECT_TRUE(Screen().contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " main " << main.x() << "," << main.y() << " "
                                        << main.width() << "x" << main.height();
  EXPECT_LE((main & frame).width(), std::max(0, TfrmPageView::kNarrowest - (Screen().right() - main.right())) + 12)
      << "it covers no more of the main window than its narrowest width needs";
  Settle(300);
  if (const char* shots = std::getenv("GLYPHORY_X11_SHOTS")) {
    RunCommand(std::string("import -window root ") + shots + "/page-view-cjk.png");
  }
}

}  // namespace
}  // namespace glyphory::test
