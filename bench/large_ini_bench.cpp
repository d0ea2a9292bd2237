// Large INI files: the BMP run of codes 32-255 numbered through a character
// map of 100,000 keys, and the window's start-up reads of a language table of
// 100,000 sections (section list, the chosen language's texts, the preview
// sample). Prints each median beside its target.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "batch/export_run.h"
#include "batch/run_host.h"
#include "settings/ini_store.h"
#include "settings/language_table.h"

namespace {

namespace fs = std::filesystem;
using glyphory::LOGFONT;

// A run host over fixed values that shows nothing.
struct QuietHost : glyphory::RunHost {
  // Set by main before the export runs, then handed to the run through Options.
  std::string folder;
  std::string map;
  // The range 32-255 holds 224 codes.
  std::string CodesText() override { return "32-255"; }
  LOGFONT FontRecord() override {
    return glyphory::ComposeLogFont("DejaVu Sans", false, false, glyphory::DEFAULT_CHARSET);
  }
  glyphory::RunOptions Options() override {
    glyphory::RunOptions options;
    options.folder = folder;
    options.charMapPath = map;
    return options;
  }
  // The showing and reporting hooks do nothing, so the timed rounds hold only the export work.
  void ShowMessage(const std::string&) override {}
  void ReportCodeFailure(const std::string&, const std::string&) override {}
  void ProcessEvents() override {}
  void LockControls() override {}
  void UnlockControls() override {}
  void SetProgressRange(int) override {}
  void SetProgress(int) override {}
};

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Builds one [COMMON] section. It starts with 100,000 filler keys "k0=0" through "k99999=99999",
// then has 224 keys that map each code to itself, such as "65=65". The code keys come after all
// the filler.
std::string LargeMap() {
  std::string text = "[COMMON]\n";
  for (int i = 0; i < 100000; ++i) {
    const std::string number = std::to_string(i);
    text.append("k").append(number).append("=").append(number).append("\n");
  }
  for (int code = 32; code <= 255; ++code) {
    const std::string number = std::to_string(code);
    text.append(number).append("=").append(number).append("\n");
  }
  return text;
}

// Each of the 100,000 sections, lang0 to lang99999, holds a single bbtStart key, for example
// "[lang7]" followed by "bbtStart=Go 7".
std::string LargeLanguageTable() {
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    const std::string number = std::to_string(i);
    text.append("[lang").append(number).append("]\nbbtStart=Go ").append(number).append("\n");
  }
  return text;
}

// Times each round separately, sorts the times and returns the middle one. With 5 rounds that is
// the third-fastest. Main keeps rounds at 1 or more, so the vector is never empty when it is
// indexed.
double MedianSeconds(int rounds, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // The process id in the name keeps runs that happen at the same time from sharing a folder. The
  // whole folder is removed before the results are printed.
  const fs::path scratch = fs::temp_directory_path() / ("glyphory-large-ini-" + std::to_string(::getpid()));
  fs::create_directories(scratch / "out");
  WriteText(scratch / "map.ini", LargeMap());
  WriteText(scratch / "lang.ini", LargeLanguageTable());

  QuietHost host;
  host.folder = (scratch / "out").string();
  host.map = (scratch / "map.ini").string();
  // Every round exports the same codes into the same out folder, so later rounds write over the
  // files of earlier ones.
  const double bmpRun = MedianSeconds(rounds, [&] { glyphory::RunExport(host, glyphory::ExportMode::Bmp); });

  // The store is built once, outside the timed work. Each round's cost comes from the reads done
  // through it.
  const glyphory::TIniStore table((scratch / "lang.ini").string());
  const double languageStart = MedianSeconds(rounds, [&] {
    // A new stamp each round, so every round parses the file as a start does.
    fs::last_write_time(scratch / "lang.ini", fs::file_time_type::clock::now());
    const auto names = glyphory::LanguageNames(table);
    // Looks up the last section's name, the one farthest into the file.
    const int found = glyphory::FindLanguage(names, "lang99999");
    (void)glyphory::ReadLanguageTexts(table, names.at(static_cast<std::size_t>(found)));
    (void)glyphory::ReadPreviewSample(table, names.back());
  });
  fs::remove_all(scratch);

  std::printf("| large INI work (median of %d) | measured s | target s | met |\n|---|---:|---:|---|\n", rounds);
  // The "met" column only compares the median with the target shown beside it.
  std::printf("| BMP run 32-255, 100,000-key character map | %.3f | < 2 | %s |\n", bmpRun, bmpRun < 2 ? "yes" : "no");
  std::printf("| language table start, 100,000 sections | %.3f | < 1 | %s |\n", languageStart,
              languageStart < 1 ? "yes" : "no");
  return 0;
}
