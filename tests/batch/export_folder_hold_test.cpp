// A run holds its output folder from before its first file to its end: an
// export of another process that holds the folder refuses the run before it
// writes anything, while runs of this process — one after another, or one
// started while another unwinds (the window's Start during a stopped run) —
// never keep each other out, and however a run ends the folder is free after
// it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "batch/export_run.h"
#include "batch/stop_flag.h"
#include "folder_locks.h"
#include "platform/folder_lock.h"
#include "test_host.h"
#include "test_support.h"

namespace glyphory {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TestHost;

using test::FilesIn;

std::string BusyMessage(const std::string& folder) {
  return "Another export is writing into the folder \"" + folder + "\".";
}

TEST(ExportFolderHold, FolderHeldByAnotherProcessRefusesTheRunBeforeAnythingIsWritten) {
  for (const RunPolicy& policy : {RunPolicy::Window(), RunPolicy::CommandLine(2)}) {
    const TempDir out;
    TestHost host;
    host.folder = out.Path().string();
    host.codes = "65-70";
    host.metrics.format = DescriptorFormat::Text;
    // An earlier run's files: the refused run must not even take its
    // descriptor away.
    test::WriteFileBytes(out.File("font.fnt"), "an earlier descriptor");
    test::WriteFileBytes(out.File("2113.png"), "an earlier image");
    const test::OtherProcessHold other(out.Path());
    ASSERT_TRUE(other.Held());
    try {
      RunExport(host, host, ExportMode::Png, policy);
      ADD_FAILURE() << "the run was not refused";
    } catch (const EFolderBusy& error) {
      EXPECT_EQ(std::string(error.what()), BusyMessage(host.folder));
    }
    EXPECT_EQ(FilesIn(out.Path()), (std::set<std::string>{"2113.png", "font.fnt"}));
    EXPECT_EQ(test::ReadFileBytes(out.File("font.fnt")), "an earlier descriptor");
    EXPECT_EQ(test::ReadFileBytes(out.File("2113.png")), "an earlier image");
    EXPECT_TRUE(host.failures.empty());
    EXPECT_EQ(host.locks, 1);
    EXPECT_EQ(host.unlocks, 1);
  }
}

TEST(ExportFolderHold, RunsOneAfterAnotherIntoOneFolderEachHoldItAndLeaveItFree) {
  const TempDir out;
  int round = 0;
  for (const RunPolicy& policy : {RunPolicy::Window(), RunPolicy::CommandLine(2), RunPolicy::Window()}) {
    TestHost host;
    host.folder = out.Path().string();
    host.codes = "65-70";
    host.metrics.format = DescriptorFormat::Text;
    bool heldDuringRun = true;
    host.onProcessEvents = [&] { heldDuringRun = heldDuringRun && !test::FolderFree(out.Path()); };
    const RunSummary summary = RunExport(host, host, ExportMode::Png, policy);
    EXPECT_EQ(summary.written, 6u) << "round " << round;
    EXPECT_FALSE(summary.descriptor.empty()) << "round " << round;
    EXPECT_TRUE(host.failures.empty()) << "round " << round;
    EXPECT_TRUE(heldDuringRun) << "round " << round;
    EXPECT_TRUE(test::FolderFree(out.Path())) << "round " << round;
    ++round;
  }
}

// A run that ends with an error gives the folder back as well.
TEST(ExportFolderHold, RunEndedByAnErrorLeavesTheFolderFree) {
  for (const RunPolicy& policy : {RunPolicy::Window(), RunPolicy::CommandLine(2)}) {
    const TempDir out;
    TestHost host;
    host.folder = out.Path().string();
    host.codes = "65-70";
    host.onProcessEvents = [] { throw std::runtime_error("the front end failed"); };
    EXPECT_THROW(RunExport(host, host, ExportMode::Png, policy), std::runtime_error);
    EXPECT_TRUE(test::FolderFree(out.Path()));
  }
}

// The window can start a run while a stopped one still unwinds (its events
// are processed between two codes): the second run into the same folder
// goes ahead, and the folder stays held until the first one ends.
TEST(ExportFolderHold, RunStartedWhileAnotherRunsIntoTheSameFolderGoesAhead) {
  const TempDir out;
  TestHost outer;
  outer.folder = out.Path().string();
  outer.codes = "65-67";
  outer.metrics.format = DescriptorFormat::Text;
  outer.metrics.name = "outer";
  TestHost inner;
  inner.folder = outer.folder;
  inner.codes = "97-99";
  inner.metrics.format = DescriptorFormat::Text;
  inner.metrics.name = "inner";
  bool innerRan = false;
  bool heldAfterInner = false;
  RunSummary innerSummary;
  outer.onProcessEvents = [&] {
    if (!innerRan) {
      innerRan = true;
      innerSummary = RunExport(inner, ExportMode::Png);
      heldAfterInner = !test::FolderFree(out.Path());
    }
  };
  const RunSummary outerSummary = RunExport(outer, ExportMode::Png);
  EXPECT_TRUE(innerRan);
  EXPECT_EQ(innerSummary.written, 3u);
  EXPECT_TRUE(inner.failures.empty());
  EXPECT_TRUE(heldAfterInner) << "the inner run gave back the folder the outer run still writes into";
  EXPECT_EQ(outerSummary.written, 3u);
  EXPECT_TRUE(outer.failures.empty());
  EXPECT_EQ(FilesIn(out.Path()), (std::set<std::string>{"2113.png", "2114.png", "2115.png", "2145.png", "2146.png",
                                                         "2147.png", "inner.fnt", "outer.fnt"}));
  EXPECT_TRUE(test::FolderFree(out.Path()));
}

// The window reads the folder again for every code: a folder that another
// process holds fails each code meant for it, with the reason, and receives
// nothing; the folder the run left is free again.
TEST(ExportFolderHold, FolderChangedMidRunToOneHeldElsewhereFailsItsCodes) {
  const TempDir dir;
  fs::create_directory(dir.Path() / "first");
  fs::create_directory(dir.Path() / "held");
  TestHost host;
  host.folder = dir.File("first");
  host.codes = "65-67";
  const test::OtherProcessHold other(dir.Path() / "held");
  ASSERT_TRUE(other.Held());
  bool firstFreeAfterChange = false;
  host.onProcessEvents = [&] {
    if (host.folder != dir.File("held")) {
      host.folder = dir.File("held");
    } else {
      firstFreeAfterChange = test::FolderFree(dir.Path() / "first");
    }
  };
  const RunSummary summary = RunExport(host, ExportMode::Png);
  EXPECT_EQ(summary.written, 1u);
  EXPECT_EQ(summary.failed, 2u);
  ASSERT_EQ(host.failures.size(), 2u);
  for (const auto& [message, cause] : host.failures) {
    EXPECT_EQ(cause, BusyMessage(dir.File("held")));
  }
  EXPECT_EQ(FilesIn(dir.Path() / "first"), std::set<std::string>{"2113.png"});
  EXPECT_TRUE(FilesIn(dir.Path() / "held").empty());
  EXPECT_TRUE(firstFreeAfterChange);
}

}  // namespace
}  // namespace glyphory
