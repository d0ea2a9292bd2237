// The output folder of an export: refused when empty, made when missing.
#include "batch/output_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFileBytes;

// An empty path is refused with an EOutputFolderError carrying this exact message; if the call
// returns without throwing, FAIL ends the test.
TEST(OutputFolder, AnEmptyTextIsRefused) {
  try {
    EnsureOutputFolder("");
    FAIL() << "no error";
  } catch (const EOutputFolderError& error) {
    EXPECT_STREQ(error.what(), "No output folder is given: choose the folder the files are saved to.");
  }
}

// "a/b/out" has two missing parents, and one call must create all of them. The later calls, one of
// them with a trailing slash, must leave the existing folder and the file written into it in
// place.
TEST(OutputFolder, AMissingFolderIsMadeWithItsParentsAndAnExistingOneIsKept) {
  const TempDir dir;
  const std::string folder = dir.File("a/b/out");
  EnsureOutputFolder(folder);
  EXPECT_TRUE(fs::is_directory(folder));
  WriteFileBytes(folder + "/keep.png", "x");
  EnsureOutputFolder(folder);
  EnsureOutputFolder(folder + "/");
  EXPECT_TRUE(fs::exists(folder + "/keep.png"));
}

// A regular file named "out" blocks the folder itself, and also any folder below it such as
// "out/below"; each attempt must throw.
TEST(OutputFolder, AFileInTheWayIsReportedWithThePathAndTheCause) {
  const TempDir dir;
  const std::string file = dir.File("out");
  WriteFileBytes(file, "keep");
  for (const std::string& folder : {file, file + "/below"}) {
    try {
      EnsureOutputFolder(folder);
      FAIL() << folder;
    } catch (const EOutputFolderError& error) {
      const std::string message = error.what();
      // rfind starting at position 0 can match only at the start, so a result of 0 means the
      // message begins with the quoted path and ": ".
      EXPECT_EQ(message.rfind("Cannot create the output folder '" + folder + "': ", 0), 0u) << message;
      // Something must follow the prefix, so the cause is never left empty.
      EXPECT_GT(message.size(), ("Cannot create the output folder '" + folder + "': ").size()) << message;
    }
  }
}

}  // namespace
}  // namespace glyphory
