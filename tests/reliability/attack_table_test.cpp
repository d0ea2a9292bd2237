// Attacks on glyphory-cli with hostile files, links and resource limits, one
// row each with the outcome it must have: nothing written outside the output
// folder, no abort or signal death, no read that grows with the square of a
// file. Time limits here are generous bounds against hangs and quadratic
// work (the targets live in bench/), never speed checks.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "settings/ini_store.h"
#include "settings/language_table.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A scratch folder with an output folder "out" in it, and an empty settings
// file kept in a folder of its own, so that the scratch folder holds only
// what the program writes.
struct Scene {
  // The scratch folder that each row's program runs in and that TreeOf inspects; it holds nothing
  // besides what the program writes.
  test::TempDir dir;
  test::TempDir inputs;
  // Members are initialized in declaration order, so `inputs` already exists when the settings
  // file is made in it; moving this field above `inputs` would hand EmptySettingsFile an
  // unconstructed folder.
  std::string settings = test::EmptySettingsFile(inputs);
  // Only names the path. Some rows create it first, others leave it to the program, so it may be
  // missing after a run that stops early.
  fs::path Out() const { return dir.Path() / "out"; }
  std::string Settings() const { return settings; }
};

// One row of the table: a label for test names and traces, the promised outcome in words, and the
// body that runs against a fresh Scene.
struct Attack {
  const char* name;
  const char* expected;  // the outcome the row checks, in words
  std::function<void(Scene&)> run;
};

// GoogleTest prints a parameter with this in failure messages, so a row shows by its name rather
// than as raw bytes of the struct and its std::function.
void PrintTo(const Attack& attack, std::ostream* os) { *os << attack.name; }

// Decided at compile time; rows that cap virtual memory with ulimit -v skip themselves when this
// is true.
bool Sanitized() {
#ifdef GLYPHORY_SANITIZED
  return true;
#else
  return false;
#endif
}

// Every file under a folder and its subfolders, as paths relative to it.
std::vector<std::string> TreeOf(const fs::path& folder) {
  std::vector<std::string> names;
  // The iterator throws when the folder is missing, so callers pass only folders that exist.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // rfind with position 0 tests for a prefix: an entry whose own name begins with cli-output- is
    // left out. Entries inside such a folder are still visited and kept.
    if (entry.path().filename().string().rfind("cli-output-", 0) != 0) {
      names.push_back(fs::relative(entry.path(), folder).string());
    }
  }
  // Sorted so that a failing expectation prints the same list in the same order on every run.
  std::sort(names.begin(), names.end());
  return names;
}

// A run stopped before it made its folder leaves none, and then there is nothing to check.
void ExpectNoTemporaries(const fs::path& folder) {
  if (fs::exists(folder)) {
    EXPECT_TRUE(test::ListFolder(folder).temporaries.empty()) << folder;
  }
}

// A character map of `keys` keys in "COMMON" with the codes 32..255 last,
// the worst place for a lookup that scans.
std::string WriteLargeMap(const Scene& scene, int keys) {
  // For keys=2 the text is "[COMMON]", "k0=0", "k1=1", then "32=32" through "255=255". That is 224
  // code lines (255-32+1), which matches the 224 files the map row expects.
  std::string text = "[COMMON]\n";
  for (int i = 0; i < keys; ++i) {
    const std::string number = std::to_string(i);
    text.append("k").append(number).append("=").append(number).append("\n");
  }
  for (int code = 32; code <= 255; ++code) {
    text += std::to_string(code) + "=" + std::to_string(code) + "\n";
  }
  const std::string path = scene.dir.File("map.ini");
  test::WriteFileBytes(path, text);
  return path;
}

// Runs `work` in a child process; true when it ends within the limit.
bool FinishesWithin(std::chrono::seconds limit, const std::function<void()>& work) {
  // The child reports failure only through a nonzero exit, because a failed EXPECT in the child
  // never reaches the parent. _exit skips exit handlers and GoogleTest teardown in the child.
  const pid_t child = ::fork();
  if (child == 0) {
    work();
    ::_exit(0);
  }
  // Polls every 10 ms without blocking. A child that exits nonzero or dies by a signal yields
  // false just as a timeout does.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::this_thread::sleep_for(10ms);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // Reached only after the limit has passed; the child is killed and reaped so that no zombie
  // outlives the row.
  return false;
}

std::string WriteWideFont(const Scene& scene) {
  const std::string path = scene.dir.File("wide.ttf");
  test::WriteWideFont(path);
  return path;
}

// A function-local static, built once at the first call. The instantiation at the bottom makes
// that call when the suite is registered.
const std::vector<Attack>& Attacks() {
  static const std::vector<Attack> attacks = {
      {"planted link", "the link is replaced by the new file; its target and a dangling link's target stay untouched",
       [](Scene& s) {
         // One link points at an existing file and the other at a path that does not yet exist.
         // Both sit under the names the later checks expect the run to replace.
         fs::create_directories(s.Out());
         fs::create_directories(s.dir.Path() / "elsewhere");
         test::WriteFileBytes(s.dir.File("elsewhere/victim"), "victim");
         fs::create_symlink(s.dir.Path() / "elsewhere/victim", s.Out() / "2113.png");
         fs::create_symlink(s.dir.Path() / "elsewhere/created", s.Out() / "2114.png");
         const auto end = test::RunCliToEnd(
             {"--settings", s.Settings(), "--codes", "65,66", "--out", s.Out().string(), "--quiet"}, s.dir.Path());
         EXPECT_TRUE(end.exited && end.status == 0) << end.output;
         EXPECT_EQ(test::ReadFileBytes(s.dir.File("elsewhere/victim")), "victim");
         // Writing through the dangling link would have created this file.
         EXPECT_FALSE(fs::exists(s.dir.Path() / "elsewhere/created"));
         EXPECT_FALSE(fs::is_symlink(s.Out() / "2113.png"));
         EXPECT_FALSE(fs::is_symlink(s.Out() / "2114.png"));
       }},
      {"name format leaving the folder", "exit 2 naming --name-format, nothing written anywhere",
       [](Scene& s) {
         const auto end = test::RunCliToEnd({"--settings", s.Settings(), "--mode", "bmp", "--all-chars", "--codes",
                                             "65,66", "--name-format", "../../x%d", "--out", (s.Out() / "a").string()},
                                            s.dir.Path());
         EXPECT_TRUE(end.exited && end.status == 2) << end.output;
         EXPECT_NE(end.output.find("--name-format"), std::string::npos) << end.output;
         EXPECT_TRUE(TreeOf(s.dir.Path()).empty()) << testing::PrintToString(TreeOf(s.dir.Path()));
         EXPECT_FALSE(fs::exists(s.dir.Path().parent_path() / "x65.bmp"));
       }},
      {"folder swapped for a link mid-run", "the other folder receives nothing, not even a temporary file",
       [](Scene& s) {
         fs::create_directories(s.Out());
         fs::create_directories(s.dir.Path() / "other");
         // The range is listed twice, with large glyphs and wide edging, so the run is still
         // writing when the folder is swapped 100 ms in.
         test::CliProcess cli({"--settings", s.Settings(), "--codes", "32-255,32-255", "--size", "100",
                               "--edge-width", "50", "--jobs", "2", "--out", s.Out().string(), "--quiet"},
                              s.dir.Path());
         std::this_thread::sleep_for(100ms);
         // After this rename and the link, the output path resolves to "other". The run must still
         // exit 0, must not put anything there, and must not leave temporaries in the folder it
         // had been using.
         fs::rename(s.Out(), s.dir.Path() / "moved");
         fs::create_symlink(s.dir.Path() / "other", s.Out());
         const auto end = cli.WaitAtMost(120s);
         EXPECT_TRUE(end.exited && end.status == 0) << end.output;
         EXPECT_TRUE(TreeOf(s.dir.Path() / "other").empty()) << testing::PrintToString(TreeOf(s.dir.Path() / "other"));
         ExpectNoTemporaries(s.dir.Path() / "moved");
       }},
      {"threads under a memory limit", "runs with the threads it can make: exit 0 or 1, never an abort",
       [](Scene& s) {
         if (Sanitized()) {
           GTEST_SKIP() << "a memory limit does not work with the sanitizers' shadow memory";
         }
         // The shell prefix caps virtual memory (ulimit -v counts KiB), so some of the 16 threads
         // may fail to start. Exit 1 is accepted, but an uncaught std::terminate, whose message
         // contains "terminate", is not.
         test::CliProcess cli({"--settings", s.Settings(), "--size", "100", "--codes", "32-255", "--jobs", "16",
                               "--out", s.Out().string(), "--quiet"},
                              s.dir.Path(), "ulimit -v 200000");
         const auto end = cli.WaitAtMost(120s);
         // The message treats status as the signal number whenever the process did not exit.
         EXPECT_TRUE(end.exited) << "signal " << end.status << "\n" << end.output;
         EXPECT_TRUE(end.status == 0 || end.status == 1) << end.output;
         EXPECT_EQ(end.output.find("terminate"), std::string::npos) << end.output;
         ExpectNoTemporaries(s.Out());
       }},
      {"memory exhausted inside the font engine",
       "many workers on a CJK descriptor run under memory limits: exit 0 or 1 every time, never a signal",
       [](Scene& s) {
         if (Sanitized()) {
           GTEST_SKIP() << "a memory limit does not work with the sanitizers' shadow memory";
         }
         // Four limits by two job counts give eight runs. Each writes its own folder, named by
         // joining "out", the limit text and the job count, e.g. "outulimit -v 260000" followed by
         // "64".
         for (const char* limit : {"ulimit -v 260000", "ulimit -v 320000", "ulimit -v 380000", "ulimit -v 440000"}) {
           for (const char* jobs : {"64", "256"}) {
             const fs::path out = s.dir.Path() / (std::string("out") + limit + jobs);
             test::CliProcess cli({"--settings", s.Settings(), "--font-file",
                                   "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "--charset", "UNICODE",
                                   "--codes", "$4E00-$50FF", "--size", "64", "--fnt", "text", "--jobs", jobs, "--out",
                                   out.string(), "--quiet"},
                                  s.dir.Path(), limit);
             const auto end = cli.WaitAtMost(120s);
             EXPECT_TRUE(end.exited) << limit << ", " << jobs << " jobs: signal " << end.status;
             EXPECT_TRUE(end.status == 0 || end.status == 1) << limit << ", " << jobs << " jobs";
           }
         }
       }},
      {"100,000-key character map", "the BMP run of 32-255 ends within 60 s (it took hours when reads were quadratic)",
       [](Scene& s) {
         // The 224 code keys come after all 100,000 others, so any lookup that scans from the top
         // pays the full length on every code.
         const std::string map = WriteLargeMap(s, 100000);
         test::CliProcess cli({"--settings", s.Settings(), "--mode", "bmp", "--charmap", map, "--codes", "32-255",
                               "--out", s.Out().string(), "--quiet"},
                              s.dir.Path());
         const auto end = cli.WaitAtMost(60s);
         EXPECT_FALSE(end.timedOut);
         EXPECT_TRUE(end.exited && end.status == 0) << end.output;
         EXPECT_EQ(test::ListFolder(s.Out()).finals.size(), 224u);
       }},
      {"100,000-section language table", "the window's start reads (names, texts, sample) end within 30 s",
       [](Scene& s) {
         std::string text;
         for (int i = 0; i < 100000; ++i) {
           text += "[lang" + std::to_string(i) + "]\nbbtStart=Go " + std::to_string(i) + "\n";
         }
         test::WriteFileBytes(s.dir.File("lang.ini"), text);
         // Built before the fork, so the child inherits the store through its copied memory and
         // only the calls inside the lambda count against the 30 s.
         const TIniStore table(s.dir.File("lang.ini"));
         EXPECT_TRUE(FinishesWithin(30s, [&] {
           const auto names = LanguageNames(table);
           // A negative result would convert to a huge index, and at() would throw. An uncaught
           // exception in the child ends it through std::terminate, which FinishesWithin reports
           // as false.
           const int found = FindLanguage(names, "LANG99999");
           const LanguageTexts texts = ReadLanguageTexts(table, names.at(static_cast<std::size_t>(found)));
           (void)ReadPreviewSample(table, names.back());
           // The last section holds "Go 99999"; a wrong count or a wrong seventh text ends the
           // child with exit 3, which also yields false.
           if (names.size() != 100000 || texts[6] != "Go 99999") {
             ::_exit(3);
           }
         }));
       }},
      {"640-byte font with a 3-million-pixel advance", "that code fails with a clear message, quickly",
       [](Scene& s) {
         const std::string font = WriteWideFont(s);
         test::CliProcess cli({"--settings", s.Settings(), "--font-file", font, "--codes", "65", "--size", "100",
                               "--out", s.Out().string()},
                              s.dir.Path());
         const auto end = cli.WaitAtMost(30s);
         // The 30 s bound and exit status 1 together require a reported failure for code 65 rather
         // than an attempt to render a glyph that wide.
         EXPECT_TRUE(end.exited && end.status == 1) << end.output;
         EXPECT_NE(end.output.find("pixels wide"), std::string::npos) << end.output;
       }},
      {"128 MB font file", "held in memory once: the run's peak grows by the file's size, not twice that",
       [](Scene& s) {
         // DejaVu Sans followed by zeros: the same font, 128 MiB long. It is
         // written in blocks: a process started from this one begins with
         // this one's peak, which must stay small.
         const std::string font = test::ReadFileBytes(test::TestFontPath("DejaVuSans.ttf"));
         constexpr long kLargeBytes = 128L * 1024 * 1024;
         test::WriteFileBytes(s.dir.File("small.ttf"), font);
         {
           std::ofstream large(s.dir.File("large.ttf"), std::ios::binary);
           large << font;
           const std::string block(1024 * 1024, '\0');
           // The zero padding brings the file to exactly 128 MiB, written at most 1 MiB at a time
           // so this process's own peak stays small. For a 700,000-byte font, 133,517,728 bytes
           // remain: 127 full blocks, then 348,576 bytes.
           for (long left = kLargeBytes - static_cast<long>(font.size()); left > 0; left -= static_cast<long>(block.size())) {
             large.write(block.data(), std::min<long>(left, static_cast<long>(block.size())));
           }
           // The stream state is checked before the block closes the file. A short write would
           // make the large run measure a smaller file.
           ASSERT_TRUE(large.good());
         }
         // Both runs write codes 65-70 into the same folder, so the second replaces the first's
         // images. Only the font file differs between them.
         auto peakKib = [&](const std::string& file) {
           const auto end = test::RunCliToEnd({"--settings", s.Settings(), "--font-file", s.dir.File(file), "--codes",
                                               "65-70", "--jobs", "2", "--out", s.Out().string(), "--quiet"},
                                              s.dir.Path());
           EXPECT_TRUE(end.exited && end.status == 0) << end.output;
           return end.peakKib;
         };
         const long small = peakKib("small.ttf");
         const long large = peakKib("large.ttf");
         const long fileKib = kLargeBytes / 1024;
         // With 131,072 KiB in the file, the rise must lie between 65,536 and 196,608 KiB. Two
         // copies would add about 262,144 KiB and fail the upper bound.
         EXPECT_GT(large - small, fileKib / 2) << "the peaks do not show the file: " << small << ", " << large << " KiB";
         EXPECT_LT(large - small, fileKib * 3 / 2) << "peak " << small << " KiB, then " << large << " KiB";
       }},
      {"Ctrl-C while the run is planned", "exit 130, no temporary and no incomplete file",
       [](Scene& s) {
         // 2,000 copies of 32-255 plus 65 make 448,001 entries. With the large map, planning lasts
         // long enough for SIGINT at 150 ms to land inside it.
         const std::string map = WriteLargeMap(s, 100000);
         std::string codes;
         for (int i = 0; i < 2000; ++i) {
           codes += "32-255,";
         }
         codes += "65";
         test::CliProcess cli({"--settings", s.Settings(), "--mode", "bmp", "--charmap", map, "--codes", codes,
                               "--out", s.Out().string(), "--quiet"},
                              s.dir.Path());
         std::this_thread::sleep_for(150ms);
         cli.Signal(SIGINT);
         const auto end = cli.WaitAtMost(60s);
         EXPECT_FALSE(end.timedOut);
         // 130 is 128 plus SIGINT's number 2, the usual status for a run ended by Ctrl-C.
         EXPECT_TRUE(end.exited && end.status == 130) << end.status << "\n" << end.output;
         ExpectNoTemporaries(s.Out());
         // The run may be interrupted before it creates the folder. Any image already there must
         // still be a complete BMP.
         if (fs::exists(s.Out())) {
           for (const std::string& name : test::ListFolder(s.Out()).finals) {
             EXPECT_EQ(test::BmpDefect(test::ReadFileBytes((s.Out() / name).string())), "") << name;
           }
         }
       }},
      {"file-size limit", "each code too large fails with \"File too large\"; no signal, no temporary left",
       [](Scene& s) {
         // Level 0 stores image data uncompressed, so each file exceeds the shell's file-size cap.
         // Since no signal death is allowed, the write must fail with EFBIG ("File too large")
         // instead of SIGXFSZ ending the process.
         test::CliProcess cli({"--settings", s.Settings(), "--size", "100", "--edge-width", "20", "--level", "0",
                               "--codes", "65,66", "--out", s.Out().string()},
                              s.dir.Path(), "ulimit -f 2");
         const auto end = cli.WaitAtMost(60s);
         EXPECT_TRUE(end.exited && end.status == 1) << end.status << "\n" << end.output;
         EXPECT_NE(end.output.find("File too large"), std::string::npos) << end.output;
         ExpectNoTemporaries(s.Out());
       }},
      {"255-byte names", "written like any other name",
       [](Scene& s) {
         // 249 letters, then "65" and ".bmp", make 255 bytes, the longest file name common Linux
         // file systems accept.
         const std::string letters(249, 'a');
         const auto end = test::RunCliToEnd({"--settings", s.Settings(), "--mode", "bmp", "--all-chars", "--codes",
                                             "65", "--name-format", letters + "%d", "--out", s.Out().string()},
                                            s.dir.Path());
         EXPECT_TRUE(end.exited && end.status == 0) << end.output;
         EXPECT_TRUE(fs::is_regular_file(s.Out() / (letters + "65.bmp")));
       }},
  };
  return attacks;
}

class AttackTable : public testing::TestWithParam<Attack> {};

// The expected outcome is attached to every failure raised inside the row's body.
TEST_P(AttackTable, HasItsExpectedOutcome) {
  const Attack& attack = GetParam();
  SCOPED_TRACE(std::string("expected: ") + attack.expected);
  // Each row gets its own scratch folders, removed when the Scene goes out of scope.
  Scene scene;
  attack.run(scene);
}

INSTANTIATE_TEST_SUITE_P(Rows, AttackTable, testing::ValuesIn(Attacks()),
                         [](const testing::TestParamInfo<Attack>& info) {
                           // GoogleTest accepts only letters, digits and underscores in test
                           // names. For example, "100,000-key character map" becomes
                           // "100_000_key_character_map".
                           std::string name;
                           for (const char c : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace glyphory
