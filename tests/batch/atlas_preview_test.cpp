// The atlas preview against the export it stands for: for the same options
// its rectangles are the descriptor's places and sizes, its page count the
// descriptor's, and its composed pages encode to the very bytes of the page
// files; its stop check ends it in every phase; the thread that runs it
// serves the newest request only.
#include "batch/atlas_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <tuple>

#include "batch/encoders.h"
#include "batch/export_run.h"
#include "batch/glyph_pipeline.h"
#include "batch/latest_request_thread.h"
#include "test_host.h"
#include "test_support.h"
#include "text_descriptor.h"

namespace glyphory {
namespace {

using test::TempDir;
using test::TestHost;

// page, x, y, width, height
using Place = std::tuple<int, int, int, int, int>;

struct PreviewCase {
  const char* name;
  const char* codes;
  std::uint8_t charset;
  CodeKind kind;
  DescriptorIds ids;
  std::int32_t size;
  std::int32_t edge;
  std::int32_t pageWidth;
  std::int32_t pageHeight;
  std::int32_t padding;
  int bitDepth;
  bool skipMissing;
  std::size_t failed;   // codes whose glyph is larger than a page
  std::size_t skipped;  // codes the face lacks
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

TestHost HostFor(const PreviewCase& c, const std::string& folder) {
  TestHost host;
  host.folder = folder;
  host.codes = c.codes;
  host.record = ComposeLogFont("DejaVu Sans", false, false, c.charset);
  host.kind = c.kind;
  host.options.size = c.size;
  host.options.edgeWidth = c.edge;
  host.encoder.bitDepth = c.bitDepth;
  host.encoder.deflateLevel = 1;
  host.skipMissing = c.skipMissing;
  host.metrics.format = DescriptorFormat::Text;
  host.metrics.layout = GlyphLayout::Atlas;
  host.metrics.ids = c.ids;
  host.metrics.pageWidth = c.pageWidth;
  host.metrics.pageHeight = c.pageHeight;
  host.metrics.padding = c.padding;
  return host;
}

std::vector<Place> PreviewPlaces(const AtlasPreview& preview) {
  std::vector<Place> places;
  for (int page = 0; page < preview.PageCount(); ++page) {
    for (const AtlasGlyph& g : preview.Rectangles(page)) {
      EXPECT_EQ(g.page, page);
      places.emplace_back(page, g.x, g.y, g.width, g.height);
    }
  }
  std::sort(places.begin(), places.end());
  return places;
}

std::vector<Place> DescriptorPlaces(const test::TextDescriptor& descriptor) {
  std::vector<Place> places;
  for (const test::DescriptorFields& f : descriptor.chars) {
    if (test::FieldNumber(f, "width") > 0) {
      places.emplace_back(test::FieldNumber(f, "page"), test::FieldNumber(f, "x"), test::FieldNumber(f, "y"),
                          test::FieldNumber(f, "width"), test::FieldNumber(f, "height"));
    }
  }
  std::sort(places.begin(), places.end());
  return places;
}

class PreviewAgainstExport : public testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewAgainstExport, HasTheExportsRectanglesPagesAndPixels) {
  const PreviewCase& c = GetParam();
  const TempDir dir;
  TestHost host = HostFor(c, dir.Path().string());
  const RunSummary summary = RunExport(host, host, ExportMode::Png, RunPolicy::CommandLine(2));
  ASSERT_EQ(summary.failed, c.failed);
  ASSERT_EQ(summary.skippedMissing, c.skipped);
  const test::TextDescriptor descriptor = test::ParseTextDescriptor(test::ReadFileBytes(dir.File("font.fnt")));

  const RunOptions options = host.Options();
  const auto preview = PreviewAtlas(host.record, options, host.codes, [] { return false; }, 2);
  // The pages are cut as the export cut them, never past the largest size.
  EXPECT_EQ(preview->PageWidth(), test::FieldNumber(descriptor.common, "scaleW"));
  EXPECT_EQ(preview->PageHeight(), test::FieldNumber(descriptor.common, "scaleH"));
  EXPECT_LE(preview->PageWidth(), c.pageWidth);
  EXPECT_LE(preview->PageHeight(), c.pageHeight);
  EXPECT_EQ(preview->FailedCount(), c.failed);
  EXPECT_EQ(preview->SkippedCount(), c.skipped);
  EXPECT_EQ(preview->GlyphCount(), descriptor.chars.size());
  ASSERT_EQ(static_cast<std::size_t>(preview->PageCount()), descriptor.pages.size());
  const std::vector<Place> places = PreviewPlaces(*preview);
  EXPECT_EQ(places, DescriptorPlaces(descriptor));
  if (c.failed > 0) {
    EXPECT_NE(preview->FirstFailure().find("larger than an atlas page"), std::string::npos) << preview->FirstFailure();
  }

  const auto encoder = EncoderFor(ExportMode::Png, options.encoder);
  for (const auto& [page, name] : descriptor.pages) {
    SCOPED_TRACE(name);
    std::unique_ptr<TPNGObject> image = preview->ComposePage(page);
    EXPECT_EQ(encoder->Encode(*image), test::ReadFileBytes(dir.File(name)));
    double covered = 0;
    for (const auto& [p, x, y, w, h] : places) {
      covered += p == page ? static_cast<double>(w) * h : 0;
    }
    EXPECT_DOUBLE_EQ(preview->Fill(page), covered / (preview->PageWidth() * preview->PageHeight()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewAgainstExport,
    testing::Values(
        PreviewCase{"DefaultListOnSmallPages", "32-126,168,176,184,192-255", DEFAULT_CHARSET, CodeKind::Byte,
                    DescriptorIds::Unicode, 20, 1, 128, 96, 1, 16, false, 0, 0},
        PreviewCase{"WideEdgingAndPadding", "65-90,97-122", DEFAULT_CHARSET, CodeKind::Byte, DescriptorIds::Unicode,
                    30, 4, 200, 160, 3, 8, false, 0, 0},
        PreviewCase{"CodePointsWithoutPadding", "913-937,945-969,1040-1103", DEFAULT_CHARSET, CodeKind::CodePoint,
                    DescriptorIds::Unicode, 18, 0, 256, 128, 0, 8, false, 0, 0},
        // Bytes 170, 210 and 255 stand for no character of code page 1253:
        // Unicode ids leave them off the pages, code ids keep them.
        PreviewCase{"UndecodableBytesByUnicode", "65-90,170,210,255", GREEK_CHARSET, CodeKind::Byte,
                    DescriptorIds::Unicode, 24, 1, 64, 64, 1, 16, false, 0, 0},
        PreviewCase{"UndecodableBytesByCode", "65-90,170,210,255", GREEK_CHARSET, CodeKind::Byte, DescriptorIds::Code,
                    24, 1, 64, 64, 1, 16, false, 0, 0},
        // A glyph larger than the page fails; the face lacks the ideographs.
        PreviewCase{"TooLargeAndMissing", "46,87,19968-19970", DEFAULT_CHARSET, CodeKind::CodePoint,
                    DescriptorIds::Unicode, 60, 1, 30, 80, 1, 8, true, 1, 3}),
    [](const testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

TEST(AtlasPreview, ListsTheExportWouldRefuseAreRefused) {
  TestHost host;
  const RunOptions options = host.Options();
  const auto never = [] { return false; };
  EXPECT_THROW((void)PreviewAtlas(host.record, options, "65-x", never), ECodeListRefused);
  EXPECT_THROW((void)PreviewAtlas(host.record, options, ",,", never), EEmptyCodeList);
  EXPECT_THROW((void)PreviewAtlas(host.record, options, "65,abc", never), std::exception);
}

// The stop check is asked while the list is planned (every 4096 entries),
// before every code is drawn and before every page is packed: a check that
// says yes at its n-th call ends the preview in each of those phases.
TEST(AtlasPreview, TheStopCheckEndsItInEveryPhase) {
  TestHost host;
  host.options.size = 40;
  host.metrics.pageWidth = 128;
  host.metrics.pageHeight = 128;
  const std::string codes = "65-90,97-122";
  const RunOptions options = host.Options();
  std::atomic<int> calls{0};
  const auto preview = PreviewAtlas(host.record, options, codes, [&] { return ++calls, false; });
  const int pages = preview->PageCount();
  ASSERT_GT(pages, 1);
  const int total = calls;
  ASSERT_EQ(total, 1 + 52 + pages) << "one planning check, one per code, one per page";
  for (const int stopAt : {1, 2, 30, 53, 54, total}) {
    SCOPED_TRACE(stopAt);
    calls = 0;
    EXPECT_THROW((void)PreviewAtlas(host.record, options, codes, [&] { return ++calls >= stopAt; }), EPreviewStopped);
    EXPECT_EQ(calls, stopAt) << "no further check once stopped";
  }
}

// A new request tells the one under way to stop and runs after it; the
// thread's end stops the task under way too.
TEST(LatestRequestThread, ANewRequestStopsTheOneUnderWay) {
  std::promise<void> firstStarted;
  std::promise<bool> firstSawStop;
  std::promise<int> secondRan;
  auto thread = std::make_unique<LatestRequestThread>();
  thread->Submit([&](const std::function<bool()>& stopped) {
    firstStarted.set_value();
    while (!stopped()) {
      std::this_thread::yield();
    }
    firstSawStop.set_value(true);
  });
  firstStarted.get_future().wait();
  thread->Submit([&](const std::function<bool()>& stopped) { secondRan.set_value(stopped() ? 0 : 2); });
  EXPECT_TRUE(firstSawStop.get_future().get());
  EXPECT_EQ(secondRan.get_future().get(), 2);

  std::promise<void> thirdStarted;
  std::atomic<bool> thirdStopped{false};
  thread->Submit([&](const std::function<bool()>& stopped) {
    thirdStarted.set_value();
    while (!stopped()) {
      std::this_thread::yield();
    }
    thirdStopped = true;
  });
  thirdStarted.get_future().wait();
  thread.reset();
  EXPECT_TRUE(thirdStopped);
}

TEST(LatestRequestThread, CancelStopsTheTaskAndDropsTheWaitingOne) {
  LatestRequestThread thread;
  std::promise<void> started;
  std::promise<void> release;
  std::promise<bool> sawStop;
  thread.Submit([&](const std::function<bool()>& stopped) {
    started.set_value();
    release.get_future().wait();
    sawStop.set_value(stopped());
  });
  started.get_future().wait();
  std::atomic<bool> waitingRan{false};
  thread.Submit([&](const std::function<bool()>&) { waitingRan = true; });
  thread.Cancel();
  release.set_value();
  EXPECT_TRUE(sawStop.get_future().get());
  std::promise<bool> last;
  thread.Submit([&](const std::function<bool()>& stopped) { last.set_value(stopped()); });
  EXPECT_FALSE(last.get_future().get()) << "a request after Cancel runs unstopped";
  EXPECT_FALSE(waitingRan) << "tasks run in order: the dropped one would have run before the last";
}

}  // namespace
}  // namespace glyphory
