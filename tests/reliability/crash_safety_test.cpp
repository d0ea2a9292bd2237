// What a killed run or a full disk leaves behind: every file under a final
// name is complete; only the file being written at the moment of a kill may
// be left as a temporary file (a dot name with the writer's marker), never
// under a final name. Failures the program sees are reported per code. A
// descriptor left in the folder describes exactly the images beside it: the
// one a complete run of its settings writes, or none.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/code_list.h"
#include "batch/glyph_pipeline.h"
#include "platform/int_text.h"
#include "cli_process.h"
#include "png_decode.h"
#include "platform/code_page.h"
#include "settings/ini_store.h"
#include "test_support.h"
#include "text_descriptor.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::CliProcess;
using test::ProcessEnd;

// Glyphs as large as the program makes them, with the widest edging: the
// longest export of the default code list.
// Worker threads of the killed runs: each writes one file at a time.
constexpr int kJobs = 2;

std::vector<std::string> LargeExportArgs(const std::string& settings, const fs::path& out, const std::string& mode) {
  return {"--settings", settings, "--mode", mode, "--all-chars", "--size", "100", "--edge-width", "50",
          "--out", out.string(), "--quiet", "--jobs", std::to_string(kJobs)};
}

// The code list a run without settings exports.
constexpr const char* kDefaultCodes = "32-126,168,176,184,192-255";

// The entries of the default code list.
CodeList DefaultCodes() { return ParseCodeList(kDefaultCodes).value_or(CodeList{}); }

// The names a complete run of the default list writes.
std::set<std::string> ExpectedNames(const std::string& mode) {
  std::set<std::string> names;
  for (const std::string& entry : DefaultCodes()) {
    const std::int32_t code = StrToInt(entry);
    names.insert(mode == "png" ? PngName(code, 2048) : BmpName(code, "%0.4d"));
  }
  return names;
}

std::string Defect(const fs::path& file, const std::string& mode) {
  const std::string bytes = test::ReadFileBytes(file.string());
  return mode == "png" ? test::PngDefect(bytes) : test::BmpDefect(bytes);
}

// Every file under a final name is one the run means to write, and complete.
void ExpectOnlyCompleteFinalFiles(const fs::path& folder, const std::string& mode) {
  const std::set<std::string> expected = ExpectedNames(mode);
  for (const std::string& name : test::ListFolder(folder).finals) {
    EXPECT_EQ(expected.count(name), 1u) << "unexpected file " << name;
    const std::string defect = Defect(folder / name, mode);
    EXPECT_TRUE(defect.empty()) << name << ": " << defect;
  }
}

class KilledExport : public testing::TestWithParam<const char*> {
 protected:
  test::TempDir dir;
};

TEST_P(KilledExport, LeavesOnlyCompleteFilesUnderFinalNames) {
  const std::string mode = GetParam();
  const std::string settings = test::EmptySettingsFile(dir);
  // A complete run first: it gives the time a run takes (so kills land
  // anywhere in it) and the files that later runs replace.
  const fs::path replaced = dir.Path() / "replaced";
  const auto start = std::chrono::steady_clock::now();
  const ProcessEnd full = test::RunCliToEnd(LargeExportArgs(settings, replaced, mode), dir.Path());
  const auto runTime = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(full.exited && full.status == 0) << full.output;
  ASSERT_EQ(test::ListFolder(replaced).finals.size(), ExpectedNames(mode).size());

  std::mt19937 random(20240611);
  const auto runMicros = std::chrono::duration_cast<std::chrono::microseconds>(runTime).count();
  std::uniform_int_distribution<long long> moment(0, std::max<long long>(runMicros, 1000));
  constexpr int kKills = 6;
  std::size_t killsThatHit = 0;
  for (int round = 0; round < kKills; ++round) {
    // Odd rounds write into a new folder, even rounds replace existing files.
    const fs::path out = round % 2 == 0 ? replaced : dir.Path() / ("fresh" + std::to_string(round));
    const std::size_t tempsBefore = fs::exists(out) ? test::ListFolder(out).temporaries.size() : 0;
    CliProcess process(LargeExportArgs(settings, out, mode), dir.Path());
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    const ProcessEnd end = process.Kill();
    if (!end.exited) {
      ++killsThatHit;
    } else {
      EXPECT_EQ(end.status, 0) << end.output;
    }
    if (!fs::exists(out)) {
      continue;  // killed before the folder was made
    }
    ExpectOnlyCompleteFinalFiles(out, mode);
    // Each worker writes one file at a time, so one kill leaves at most one
    // temporary file per worker.
    EXPECT_LE(test::ListFolder(out).temporaries.size(), tempsBefore + kJobs) << "round " << round;
  }
  EXPECT_GT(killsThatHit, 0u) << "every run ended before its kill";

  // A run after the kills completes the folder; the temporary files of the
  // killed runs are all that may remain besides it.
  const ProcessEnd again = test::RunCliToEnd(LargeExportArgs(settings, replaced, mode), dir.Path());
  ASSERT_TRUE(again.exited && again.status == 0) << again.output;
  ExpectOnlyCompleteFinalFiles(replaced, mode);
  EXPECT_EQ(test::ListFolder(replaced).finals.size(), ExpectedNames(mode).size());
}

INSTANTIATE_TEST_SUITE_P(Modes, KilledExport, testing::Values("png", "bmp"));

// ---- descriptor runs ----

// The descriptor every descriptor run below writes.
constexpr const char* kDescriptorName = "font.fnt";

// The images of a folder, each read and checked once.
class FolderImages {
 public:
  explicit FolderImages(fs::path folder) : folder_(std::move(folder)) {}

  [[nodiscard]] const fs::path& Folder() const { return folder_; }

  // The decoded image; null when it is missing or no complete PNG, and then
  // `defect` says why.
  const test::DecodedPng* Get(const std::string& name, std::string& defect) {
    auto found = images_.find(name);
    if (found == images_.end()) {
      const fs::path path = folder_ / name;
      test::DecodedPng image;
      image.error = "it is not there";
      if (fs::is_regular_file(path)) {
        image = test::DecodeCompletePng(test::ReadFileBytes(path.string()));
      }
      found = images_.emplace(name, std::move(image)).first;
    }
    defect = found->second.error;
    return found->second.ok ? &found->second : nullptr;
  }

 private:
  fs::path folder_;
  std::map<std::string, test::DecodedPng> images_;
};

// A char line's fields without its page number (the page is compared by its
// file's name: a files layout numbers only the pages it describes).
test::DescriptorFields WithoutPage(test::DescriptorFields fields) {
  fields.erase("page");
  return fields;
}

// What is untrue in a descriptor's line of one glyph, measured against a
// complete run of the same settings; empty when it tells the truth.
std::string GlyphLie(const test::DescriptorFields& glyph, const std::string& page, FolderImages& images,
                     const test::DescriptorFields& expected, const std::string& expectedPage,
                     FolderImages& reference) {
  if (WithoutPage(glyph) != WithoutPage(expected) || page != expectedPage) {
    return "its line differs from the complete run's";
  }
  std::string defect;
  const test::DecodedPng* image = images.Get(page, defect);
  if (image == nullptr) {
    return "its page " + page + " is no complete image: " + defect;
  }
  const test::DecodedPng* expectedImage = reference.Get(expectedPage, defect);
  if (expectedImage == nullptr) {
    return "the complete run's page " + expectedPage + " is no complete image: " + defect;
  }
  const int x = test::FieldNumber(glyph, "x");
  const int y = test::FieldNumber(glyph, "y");
  const int width = test::FieldNumber(glyph, "width");
  const int height = test::FieldNumber(glyph, "height");
  const bool inside = x >= 0 && y >= 0 && width >= 0 && height >= 0 &&
                      x + width <= static_cast<int>(image->width) && y + height <= static_cast<int>(image->height);
  if (!inside) {
    return "its rectangle leaves its page " + page;
  }
  if (test::SampleBlock(*image, x, y, width, height) != test::SampleBlock(*expectedImage, x, y, width, height)) {
    return "its rectangle on " + page + " cuts other pixels than the glyph's";
  }
  return {};
}

// Checks the descriptor of the folder of `images` (when there is one)
// against a complete run of the same settings (`reference`): every glyph it
// lists, the complete run lists alike (rectangle, offsets, advance and page
// name); its page is a complete PNG, the rectangle lies inside that page and
// cuts exactly the pixels the complete run's page holds there. Returns how
// many glyphs the descriptor lists (0 without one).
std::size_t ExpectDescriptorTellsTheTruth(FolderImages& images, FolderImages& reference, const std::string& what) {
  const fs::path path = images.Folder() / kDescriptorName;
  if (!fs::exists(path)) {
    return 0;
  }
  const test::TextDescriptor described = test::ParseTextDescriptor(test::ReadFileBytes(path.string()));
  const test::TextDescriptor complete =
      test::ParseTextDescriptor(test::ReadFileBytes((reference.Folder() / kDescriptorName).string()));
  std::map<std::string, const test::DescriptorFields*> completeById;
  for (const test::DescriptorFields& glyph : complete.chars) {
    completeById[glyph.at("id")] = &glyph;
  }
  std::vector<std::string> lies;
  for (const test::DescriptorFields& glyph : described.chars) {
    const std::string& id = glyph.at("id");
    const auto found = completeById.find(id);
    const std::string lie =
        found == completeById.end()
            ? "a complete run does not describe it"
            : GlyphLie(glyph, described.pages.at(test::FieldNumber(glyph, "page")), images, *found->second,
                       complete.pages.at(test::FieldNumber(*found->second, "page")), reference);
    if (!lie.empty()) {
      lies.push_back("glyph " + id + ": " + lie);
    }
  }
  if (!lies.empty()) {
    ADD_FAILURE() << what << ": the descriptor describes " << lies.size() << " of its " << described.chars.size()
                  << " glyphs wrongly; the first: " << lies.front();
  }
  return described.chars.size();
}

// Every file under a final name is the descriptor or a complete PNG.
void ExpectOnlyCompleteImages(FolderImages& images, const std::string& what) {
  for (const std::string& name : test::ListFolder(images.Folder()).finals) {
    std::string defect;
    if (name != kDescriptorName && images.Get(name, defect) == nullptr) {
      ADD_FAILURE() << what << ": " << name << ": " << defect;
    }
  }
}

// Settings of a descriptor run. The two draw every glyph differently, so that
// a descriptor over the other's images cuts the wrong pixels, and both fill
// atlas pages numbered with two digits, so that the pages of one replace the
// other's.
struct DescriptorSettings {
  const char* name;
  const char* size;
  const char* edgeWidth;
};

constexpr std::array<DescriptorSettings, 2> kDescriptorSettings{{{"small", "70", "20"}, {"large", "90", "30"}}};

std::vector<std::string> DescriptorRunArgs(const std::string& settings, const fs::path& out, const std::string& layout,
                                           const DescriptorSettings& glyphs) {
  return {"--settings", settings, "--font-file", test::TestFontPath(), "--fnt", "text", "--layout", layout,
          "--page-size", "256x256", "--size", glyphs.size, "--edge-width", glyphs.edgeWidth, "--out", out.string(),
          "--quiet", "--jobs", std::to_string(kJobs)};
}

class KilledDescriptorExport : public testing::TestWithParam<const char*> {
 protected:
  test::TempDir dir;
};

TEST_P(KilledDescriptorExport, AnyDescriptorLeftDescribesExactlyTheImagesOnDisk) {
  const std::string layout = GetParam();
  const std::string settings = test::EmptySettingsFile(dir);
  auto args = [&](const fs::path& out, std::size_t chosen) {
    return DescriptorRunArgs(settings, out, layout, kDescriptorSettings[chosen]);
  };
  // A complete run of each settings into a folder of its own: its descriptor
  // and images are what a killed run's may be, and its time spreads the kills
  // over a whole run.
  std::vector<FolderImages> complete;
  std::array<std::string, 2> descriptors;
  std::array<long long, 2> runMicros{};
  for (std::size_t i = 0; i < kDescriptorSettings.size(); ++i) {
    complete.emplace_back(dir.Path() / kDescriptorSettings[i].name);
    const auto start = std::chrono::steady_clock::now();
    const ProcessEnd end = test::RunCliToEnd(args(complete[i].Folder(), i), dir.Path());
    runMicros[i] =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(end.exited && end.status == 0) << end.output;
    descriptors[i] = test::ReadFileBytes((complete[i].Folder() / kDescriptorName).string());
    ASSERT_FALSE(descriptors[i].empty());
  }
  // The folder starts with a complete small run; the killed runs replace the
  // images a descriptor describes, alternately with the other settings.
  const fs::path out = dir.Path() / "out";
  const ProcessEnd first = test::RunCliToEnd(args(out, 0), dir.Path());
  ASSERT_TRUE(first.exited && first.status == 0) << first.output;

  std::mt19937 random(20240612);
  constexpr int kKills = 8;
  std::size_t killsThatHit = 0;
  for (int round = 0; round < kKills; ++round) {
    const std::size_t chosen = round % 2 == 0 ? 1 : 0;
    const std::string what = "round " + std::to_string(round) + " (" + kDescriptorSettings[chosen].name + ")";
    const std::size_t tempsBefore = test::ListFolder(out).temporaries.size();
    std::uniform_int_distribution<long long> moment(0, std::max<long long>(runMicros[chosen], 1000));
    CliProcess process(args(out, chosen), dir.Path());
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    const ProcessEnd end = process.Kill();
    if (!end.exited) {
      ++killsThatHit;
    } else {
      EXPECT_EQ(end.status, 0) << what << ": " << end.output;
    }
    FolderImages left(out);
    ExpectOnlyCompleteImages(left, what);
    EXPECT_LE(test::ListFolder(out).temporaries.size(), tempsBefore + kJobs) << what;
    if (!fs::exists(out / kDescriptorName)) {
      continue;
    }
    // A descriptor left is the one a complete run of its settings writes,
    // over that run's images.
    const std::string descriptor = test::ReadFileBytes((out / kDescriptorName).string());
    const auto same = std::find(descriptors.begin(), descriptors.end(), descriptor);
    if (same == descriptors.end()) {
      ADD_FAILURE() << what << ": the descriptor left is none that a complete run writes:\n" << descriptor;
      continue;
    }
    ExpectDescriptorTellsTheTruth(left, complete[static_cast<std::size_t>(same - descriptors.begin())], what);
  }
  EXPECT_GT(killsThatHit, 0u) << "every run ended before its kill";

  // A complete run after the kills leaves its own descriptor over its own
  // images.
  const ProcessEnd again = test::RunCliToEnd(args(out, 1), dir.Path());
  ASSERT_TRUE(again.exited && again.status == 0) << again.output;
  EXPECT_EQ(test::ReadFileBytes((out / kDescriptorName).string()), descriptors[1]);
  FolderImages last(out);
  EXPECT_EQ(ExpectDescriptorTellsTheTruth(last, complete[1], "after the kills"),
            test::ParseTextDescriptor(descriptors[1]).chars.size());
}

INSTANTIATE_TEST_SUITE_P(Layouts, KilledDescriptorExport, testing::Values("files", "atlas"));

// A size-limited file system mounted for the test (needs root; the test is
// skipped when it cannot be mounted). Unmounted with the object.
class SmallFileSystem {
 public:
  SmallFileSystem(const fs::path& folder, const std::string& size) : folder_(folder) {
    fs::create_directories(folder_);
    const std::string options = "size=" + size;
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) {
      ::umount2(folder_.c_str(), MNT_DETACH);
    }
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  [[nodiscard]] bool Mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

// For every code of the list: either its file exists and is complete, or the
// output reports that code with the file it could not write. Returns how
// many codes failed.
std::size_t ExpectEachCodeWrittenOrReported(const fs::path& folder, const std::string& output) {
  std::size_t failed = 0;
  for (const std::string& entry : DefaultCodes()) {
    const std::int32_t code = StrToInt(entry);
    const std::string path = folder.string() + "/" + PngName(code, 2048);
    const std::string report =
        Cp1251ToUtf8(CodeFailureMessage(code, CodeKind::Byte, kEnglishCodeFailed)) + " Unable to write to " + path +
        ": No space left on device\n";
    const bool reported = output.find(report) != std::string::npos;
    failed += reported ? 1 : 0;
    if (!fs::exists(path)) {
      EXPECT_TRUE(reported) << "code " << code << " neither written nor reported";
      continue;
    }
    const std::string defect = test::PngDefect(test::ReadFileBytes(path));
    EXPECT_TRUE(defect.empty()) << path << ": " << defect;
  }
  return failed;
}

TEST(FullDisk, EveryFailedCodeIsReportedAndNothingTruncatedRemains) {
  test::TempDir dir;
  const fs::path disk = dir.Path() / "disk";
  SmallFileSystem small(disk, "300k");
  if (!small.Mounted()) {
    GTEST_SKIP() << "needs root and a mountable tmpfs";
  }
  // Uncompressed image data, so the disk fills up part way through the list.
  std::vector<std::string> args = LargeExportArgs(test::EmptySettingsFile(dir), disk, "png");
  args.insert(args.end(), {"--level", "0"});
  const ProcessEnd first = test::RunCliToEnd(args, dir.Path());
  ASSERT_TRUE(first.exited) << "ended by signal " << first.status;
  EXPECT_EQ(first.status, 1) << first.output;
  const std::size_t failedFirst = ExpectEachCodeWrittenOrReported(disk, first.output);
  EXPECT_GT(failedFirst, 0u);
  EXPECT_LT(failedFirst, ExpectedNames("png").size()) << "nothing fitted on the disk";
  EXPECT_TRUE(test::ListFolder(disk).temporaries.empty());

  // Again into the full disk: replacements fail as well, and each file that
  // was there stays complete.
  const std::size_t writtenFirst = test::ListFolder(disk).finals.size();
  const ProcessEnd second = test::RunCliToEnd(args, dir.Path());
  ASSERT_TRUE(second.exited) << "ended by signal " << second.status;
  EXPECT_EQ(second.status, 1) << second.output;
  ExpectEachCodeWrittenOrReported(disk, second.output);
  EXPECT_GE(test::ListFolder(disk).finals.size(), writtenFirst);
  EXPECT_TRUE(test::ListFolder(disk).temporaries.empty());
}

// Descriptor runs into a disk that fills up: the large glyphs do not fit, the
// small ones do. Uncompressed image data, so the disk fills part way through.
constexpr std::array<DescriptorSettings, 2> kFullDiskSettings{{{"small", "50", "5"}, {"large", "100", "50"}}};

std::vector<std::string> FullDiskDescriptorArgs(const std::string& settings, const fs::path& out,
                                                const std::string& layout, const DescriptorSettings& glyphs) {
  std::vector<std::string> args = DescriptorRunArgs(settings, out, layout, glyphs);
  args.insert(args.end(), {"--codes", "65-90", "--level", "0"});
  return args;
}

class FullDiskDescriptor : public testing::TestWithParam<const char*> {};

TEST_P(FullDiskDescriptor, NoDescriptorNamesAMissingOrTruncatedImage) {
  const std::string layout = GetParam();
  test::TempDir dir;
  const fs::path disk = dir.Path() / "disk";
  SmallFileSystem small(disk, "1m");
  if (!small.Mounted()) {
    GTEST_SKIP() << "needs root and a mountable tmpfs";
  }
  const std::string settings = test::EmptySettingsFile(dir);
  auto args = [&](const fs::path& out, std::size_t chosen) {
    return FullDiskDescriptorArgs(settings, out, layout, kFullDiskSettings[chosen]);
  };
  std::vector<FolderImages> complete;
  for (std::size_t i = 0; i < kFullDiskSettings.size(); ++i) {
    complete.emplace_back(dir.Path() / kFullDiskSettings[i].name);
    const ProcessEnd end = test::RunCliToEnd(args(complete[i].Folder(), i), dir.Path());
    ASSERT_TRUE(end.exited && end.status == 0) << end.output;
  }
  constexpr std::size_t kGlyphs = 26;

  // The small glyphs fit: a complete descriptor.
  const ProcessEnd fitted = test::RunCliToEnd(args(disk, 0), dir.Path());
  ASSERT_TRUE(fitted.exited && fitted.status == 0) << fitted.output;
  FolderImages afterSmall(disk);
  EXPECT_EQ(ExpectDescriptorTellsTheTruth(afterSmall, complete[0], "small run"), kGlyphs);

  // The large ones replace them until the disk is full. The files layout
  // describes the files it wrote and no other; the atlas layout, whose pages
  // did not all fit, leaves no descriptor.
  const ProcessEnd filled = test::RunCliToEnd(args(disk, 1), dir.Path());
  ASSERT_TRUE(filled.exited) << "ended by signal " << filled.status;
  EXPECT_EQ(filled.status, 1) << filled.output;
  FolderImages afterLarge(disk);
  const std::size_t described = ExpectDescriptorTellsTheTruth(afterLarge, complete[1], "large run");
  if (layout == "files") {
    EXPECT_GT(described, 0u);
    EXPECT_LT(described, kGlyphs);
  } else {
    EXPECT_EQ(described, 0u);
  }
  ExpectOnlyCompleteImages(afterLarge, "large run");
  EXPECT_TRUE(test::ListFolder(disk).temporaries.empty());

  // The small ones again, into the full disk.
  const ProcessEnd again = test::RunCliToEnd(args(disk, 0), dir.Path());
  ASSERT_TRUE(again.exited) << "ended by signal " << again.status;
  FolderImages afterAgain(disk);
  ExpectDescriptorTellsTheTruth(afterAgain, complete[0], "small run into the full disk");
  ExpectOnlyCompleteImages(afterAgain, "small run into the full disk");
  EXPECT_TRUE(test::ListFolder(disk).temporaries.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, FullDiskDescriptor, testing::Values("files", "atlas"));

TEST(FullDisk, SettingsWriteFailsAndKeepsTheOldFile) {
  test::TempDir dir;
  const fs::path disk = dir.Path() / "disk";
  SmallFileSystem small(disk, "64k");
  if (!small.Mounted()) {
    GTEST_SKIP() << "needs root and a mountable tmpfs";
  }
  const std::string path = (disk / "Glyphory.ini").string();
  TIniStore store(path);
  store.WriteString("Font", "Name", "Arial");
  const std::string before = test::ReadFileBytes(path);
  // Fill the disk up: the next write cannot place its new copy.
  const std::string filler = (disk / "filler").string();
  {
    std::string block(4096, 'x');
    FILE* file = std::fopen(filler.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
    }
    std::fclose(file);
  }
  try {
    store.WriteString("Font", "Name", std::string(8000, 'y'));
    ADD_FAILURE() << "no error";
  } catch (const EIniFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path + ": No space left on device");
  }
  EXPECT_EQ(test::ReadFileBytes(path), before);
  EXPECT_TRUE(test::ListFolder(disk).temporaries.empty());
}

}  // namespace
}  // namespace glyphory
