// An export's hold of its folder: other processes are kept out, this process
// never keeps itself out, and the lock goes with the last hold.
#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "folder_locks.h"
#include "platform/file_output.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;

TEST(FolderHold, HoldsOfOneProcessShareTheFolderAndTheLastOneReleasesIt) {
  const test::TempDir dir;
  fs::create_directory(dir.Path() / "out");
  fs::create_directory_symlink("out", dir.Path() / "link");
  EXPECT_TRUE(test::FolderFree(dir.Path() / "out"));
  // Three opens of one folder under three texts: each is its own open of the
  // folder, yet none refuses the others.
  std::optional<ExportFolder> first(std::in_place, dir.File("out"));
  std::optional<ExportFolder> second(std::in_place, dir.File("out") + "/");
  std::optional<ExportFolder> third(std::in_place, dir.File("link"));
  first->HoldForExport();
  second->HoldForExport();
  third->HoldForExport();
  third->HoldForExport();  // a second call on one object adds no hold
  EXPECT_FALSE(test::FolderFree(dir.Path() / "out"));
  first.reset();
  EXPECT_FALSE(test::FolderFree(dir.Path() / "out")) << "released while two holds remain";
  second.reset();
  EXPECT_FALSE(test::FolderFree(dir.Path() / "out")) << "released while one hold remains";
  third.reset();
  EXPECT_TRUE(test::FolderFree(dir.Path() / "out"));
  // Held again after all were gone.
  ExportFolder again(dir.File("out"));
  again.HoldForExport();
  EXPECT_FALSE(test::FolderFree(dir.Path() / "out"));
}

TEST(FolderHold, FolderHeldByAnotherProcessIsRefusedWithItsName) {
  const test::TempDir dir;
  const std::string folder = dir.File("out");
  fs::create_directory(folder);
  {
    const test::OtherProcessHold other(folder);
    ASSERT_TRUE(other.Held());
    ExportFolder refused(folder);
    try {
      refused.HoldForExport();
      ADD_FAILURE() << "no error";
    } catch (const EFolderBusy& error) {
      EXPECT_EQ(std::string(error.what()), "Another export is writing into the folder \"" + folder + "\".");
    }
    // The refusal left no hold of this process behind, so it asks again.
    EXPECT_THROW(refused.HoldForExport(), EFolderBusy);
  }
  ExportFolder taken(folder);
  taken.HoldForExport();
  EXPECT_FALSE(test::OtherProcessHold(folder).Held());
}

TEST(FolderHold, FolderThatCannotBeOpenedHoldsNothing) {
  const test::TempDir dir;
  ExportFolder missing(dir.File("missing"));
  EXPECT_NO_THROW(missing.HoldForExport());
  EXPECT_THROW(missing.Write("65.png", "x"), EWriteError);
}

}  // namespace
}  // namespace glyphory
