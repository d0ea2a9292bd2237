/*
 * Checks how LocateFiles turns an executable path and an XdgEnvironment into a FileLocations
 * record: either a portable layout with everything beside the executable, or an installed layout
 * built from the XDG folders and the executable's prefix. Each parameterized case lays out files
 * in a scratch folder, roots every path and compares each reported place. A fixture over one
 * installed layout then checks DataFile's search order, the config folder's permissions and the
 * listing of places in use. A final test checks that a portable layout creates nothing.
 */
#include "settings/file_locations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace glyphory {
namespace {

// "@" in a case's paths stands for the scratch folder.
std::string Rooted(const std::string& root, std::string text) {
  // The search resumes after the inserted root, so an "@" inside the root itself is never replaced
  // again; with root "/t@x" and text "@/a", the result is "/t@x/a" and the next search starts at
  // index 4, past the root's own "@".
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + root.size())) {
    text.replace(at, 1, root);
  }
  return text;
}

// Parent folders are made first because layout cases place files several folders deep; the content
// is a one-section INI text.
void MakeFile(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  test::WriteFileBytes(path, "[x]\n");
}

// One layout: the files on disk, the executable path and environment given to LocateFiles, and
// every place it must report.
struct LayoutCase {
  const char* name;
  std::vector<const char*> files;  // what lies on disk
  const char* executable;          // the window program's path
  // In the case initializers the three strings are home, configHome and dataDirs in that order,
  // dataDirs being a colon-separated list.
  XdgEnvironment environment;
  bool portable;
  const char* settings;
  const char* config;
  std::vector<const char*> dataFolders;
  const char* output;
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, GivesThePlacesOfItsFiles) {
  const LayoutCase& c = GetParam();
  test::TempDir dir;
  const std::string root = dir.Path().string();
  for (const char* file : c.files) {
    MakeFile(Rooted(root, file));
  }
  // Only the environment strings are rooted here; the executable and expected paths are rooted
  // where they are used.
  XdgEnvironment environment = c.environment;
  environment.home = Rooted(root, environment.home);
  environment.configHome = Rooted(root, environment.configHome);
  environment.dataDirs = Rooted(root, environment.dataDirs);

  const FileLocations places = LocateFiles(Rooted(root, c.executable), environment);

  EXPECT_EQ(places.portable, c.portable);
  EXPECT_EQ(places.settingsPath, Rooted(root, c.settings));
  EXPECT_EQ(places.configFolder, Rooted(root, c.config));
  // The log state file is expected directly inside the config folder, so every expected config
  // path ends in a slash.
  EXPECT_EQ(places.LogStatePath(), Rooted(root, c.config) + "log.ini");
  std::vector<std::string> expected;
  for (const char* folder : c.dataFolders) {
    expected.push_back(Rooted(root, folder));
  }
  EXPECT_EQ(places.dataFolders, expected);
  EXPECT_EQ(places.defaultOutputFolder, Rooted(root, c.output));
}

// In these cases a lang.ini beside the executable makes the layout portable, with the settings
// named after the executable and its extension replaced by ".ini" and output in "out" beside it; a
// charsmod.ini there does not. Otherwise settings go to configHome, or home's ".config" when it is
// empty, under "glyphory", and data folders run config folder, prefix share folder, then each
// dataDirs entry, defaulting to the local and system share folders.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        LayoutCase{"portable_build_tree",
                   {"@/build/lang.ini"},
                   "@/build/Glyphory",
                   {"@/home", "@/cfg", "@/data"},
                   true,
                   "@/build/Glyphory.ini",
                   "@/build/",
                   {"@/build/"},
                   "@/build/out"},
        LayoutCase{"portable_copy_keeps_its_own_name",
                   {"@/tools/lang.ini"},
                   "@/tools/Glyph.v2",
                   {"@/home", "", ""},
                   true,
                   "@/tools/Glyph.ini",
                   "@/tools/",
                   {"@/tools/"},
                   "@/tools/out"},
        LayoutCase{"installed_xdg_unset",
                   {"@/usr/share/glyphory/lang.ini"},
                   "@/usr/bin/glyphory",
                   {"@/home/u", "", ""},
                   false,
                   "@/home/u/.config/glyphory/glyphory.ini",
                   "@/home/u/.config/glyphory/",
                   {"@/home/u/.config/glyphory/", "@/usr/share/glyphory/", "/usr/local/share/glyphory/",
                    "/usr/share/glyphory/"},
                   "@/home/u/Glyphory"},
        LayoutCase{"installed_xdg_set",
                   {"@/opt/g/share/glyphory/lang.ini"},
                   "@/opt/g/bin/glyphory",
                   {"@/home/u/", "@/conf/", "@/d1:@/d2/"},
                   false,
                   "@/conf/glyphory/glyphory.ini",
                   "@/conf/glyphory/",
                   {"@/conf/glyphory/", "@/opt/g/share/glyphory/", "@/d1/glyphory/", "@/d2/glyphory/"},
                   "@/home/u/Glyphory"},
        // Relative entries break the XDG rules and are left out; the
        // prefix's own share folder comes once.
        LayoutCase{"installed_relative_and_repeated_entries",
                   {},
                   "@/usr/bin/glyphory",
                   {"@/home/u", "conf", "rel/share:@/usr/share::@/d1"},
                   false,
                   "@/home/u/.config/glyphory/glyphory.ini",
                   "@/home/u/.config/glyphory/",
                   {"@/home/u/.config/glyphory/", "@/usr/share/glyphory/", "@/d1/glyphory/"},
                   "@/home/u/Glyphory"},
        // The layout decides, not write permission: root's program in a
        // prefix it may write is still installed.
        LayoutCase{"installed_for_root",
                   {"@/usr/share/glyphory/lang.ini", "@/usr/bin/charsmod.ini"},
                   "@/usr/bin/glyphory",
                   {"/root", "", "/usr/share"},
                   false,
                   "/root/.config/glyphory/glyphory.ini",
                   "/root/.config/glyphory/",
                   {"/root/.config/glyphory/", "@/usr/share/glyphory/", "/usr/share/glyphory/"},
                   "/root/Glyphory"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// An installed layout under a scratch root, with config home "cfg" and data dirs "extra" then
// "usr/share", the latter also the prefix's share folder. Members are initialized in declaration
// order, so dir_ must stay declared before root_ and places_, which are built from it.
class InstalledData : public testing::Test {
 protected:
  InstalledData()
      : root_(dir_.Path().string()),
        places_(LocateFiles(root_ + "/usr/bin/glyphory",
                            {root_ + "/home", root_ + "/cfg", root_ + "/extra:" + root_ + "/usr/share"})) {}

  test::TempDir dir_;
  std::string root_;
  FileLocations places_;
};

// The same call gives a different path once the user copy exists, so DataFile checks the folders
// when called and the config folder comes before the shipped one.
TEST_F(InstalledData, UserFileOverridesTheShippedOne) {
  MakeFile(root_ + "/usr/share/glyphory/charsmod.ini");
  EXPECT_EQ(places_.DataFile("charsmod.ini"), root_ + "/usr/share/glyphory/charsmod.ini");
  MakeFile(root_ + "/cfg/glyphory/charsmod.ini");
  EXPECT_EQ(places_.DataFile("charsmod.ini"), root_ + "/cfg/glyphory/charsmod.ini");
}

// A file held only by a data-dirs entry is still found when the config and shipped folders lack
// it.
TEST_F(InstalledData, DataDirsAreTheLastPlaceLookedIn) {
  MakeFile(root_ + "/extra/glyphory/lang.ini");
  EXPECT_EQ(places_.DataFile("lang.ini"), root_ + "/extra/glyphory/lang.ini");
}

// With no folder holding the file, the shipped folder's path is returned rather than an empty
// string.
TEST_F(InstalledData, MissingFileNamesTheShippedPlace) {
  EXPECT_EQ(places_.DataFile("readme.txt"), root_ + "/usr/share/glyphory/readme.txt");
}

// The mode is masked to its permission bits; PrepareConfigFolder must have created "cfg/glyphory"
// with owner-only access.
TEST_F(InstalledData, ConfigFolderIsMadePrivateOnDemand) {
  PrepareConfigFolder(places_);
  struct stat info {};
  ASSERT_EQ(::stat((root_ + "/cfg/glyphory").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Each place need only appear somewhere in the text, so any wording or order passes.
TEST_F(InstalledData, FilesInUseNamesEveryPlace) {
  const std::string text = FilesInUseText(places_);
  for (const std::string& part : {places_.settingsPath, places_.LogStatePath(), places_.dataFolders.back(),
                                  places_.defaultOutputFolder}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

// A portable layout must create neither the home folder nor a config folder, and DataFile answers
// beside the executable even for an absent file.
TEST(PortableData, NothingIsCreatedAndFilesStayBesideTheProgram) {
  test::TempDir dir;
  MakeFile(dir.File("lang.ini"));
  const FileLocations places = LocateFiles(dir.File("Glyphory"), {"/nonexistent-home", "", ""});
  PrepareConfigFolder(places);
  EXPECT_EQ(places.DataFile("charsmod.ini"), dir.File("charsmod.ini"));
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-home"));
  // One entry means only lang.ini exists; any file or folder made by PrepareConfigFolder would
  // raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace glyphory
