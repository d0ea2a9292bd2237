#include "platform/face_pool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/font_registry.h"
#include "platform/logfont.h"
#include "platform/text_service.h"
#include "test_support.h"

namespace glyphory {
namespace {

std::shared_ptr<const std::string> FontBytes() {
  return std::make_shared<const std::string>(test::ReadFileBytes(test::TestFontPath()));
}

TEST(FacePool, ReturnedFaceIsLeasedAgainButNeverToTwoHoldersAtOnce) {
  FacePool& pool = FacePool::Instance();
  const auto bytes = FontBytes();
  auto first = pool.Lease(bytes, 0, 16);
  auto second = pool.Lease(bytes, 0, 16);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->face.get(), second->face.get());
  FT_Face returned = first->face.get();
  pool.Return(std::move(first));
  const auto again = pool.Lease(bytes, 0, 16);
  EXPECT_EQ(again->face.get(), returned);
  pool.Return(std::move(second));
}

// A face that saw a FreeType error, or that a font let go of while an error
// unwound, may be half way through an allocation: it is closed, never leased
// again.
TEST(FacePool, ADamagedFaceIsClosedNotLeasedAgain) {
  FacePool pool;
  const auto bytes = FontBytes();
  auto face = pool.Lease(bytes, 0, 16);
  ASSERT_TRUE(face);
  face->charSize = 1234;  // marks this face: a new one has no size yet
  face->damaged = true;
  static_assert(noexcept(pool.Return(std::move(face))));
  pool.Return(std::move(face));
  auto next = pool.Lease(bytes, 0, 16);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->charSize, 0);
  EXPECT_FALSE(next->damaged);
}

TEST(FacePool, AFontGoneWhileAnErrorUnwindsClosesItsFace) {
  struct Unwinding {};
  LOGFONT record;
  record.SetFaceName("DejaVu Sans");
  record.lfHeight = 23;  // a height no other test leaves idle
  const auto bytes = FontRegistry::Instance().Resolve(record).bytes;
  // Whether the pool holds a face set up for that height.
  const auto idleAtHeight = [&] {
    auto face = FacePool::Instance().Lease(bytes, 0, record.lfHeight);
    const bool sized = face && face->charSize != 0 && face->requestedHeight == record.lfHeight;
    FacePool::Instance().Return(std::move(face));
    return sized;
  };
  try {
    const TFont font(record);
    throw Unwinding{};
  } catch (const Unwinding&) {
  }
  EXPECT_FALSE(idleAtHeight());
  { const TFont font(record); }
  EXPECT_TRUE(idleAtHeight()) << "a font that goes in the normal way gives its face back";
}

// A library's memory: an allocation the system refuses is served from the
// reserve (FreeType's error paths are not all safe) and marks the library.
TEST(FtMemory, ARefusedAllocationMarksTheLibrary) {
#ifdef GLYPHORY_SANITIZED
  GTEST_SKIP() << "the sanitizers' allocator stops the program on a request this large";
#endif
  FtMemory memory;
  FT_Memory record = memory.Get();
  void* small = record->alloc(record, 64);
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(memory.Failed());
  constexpr long kRefused = 1L << 60;  // more than any system gives
  EXPECT_EQ(record->alloc(record, kRefused), nullptr) << "larger than the reserve as well";
  EXPECT_TRUE(memory.Failed());
  void* grown = record->realloc(record, 64, kRefused, small);
  EXPECT_EQ(grown, nullptr);
  record->free(record, small);
  const FtLibraryPtr library = NewFtLibrary();
  EXPECT_FALSE(FtMemoryFailed(library));
}

TEST(FacePool, BytesThatHoldNoFaceLeaseNothing) {
  EXPECT_EQ(FacePool::Instance().Lease(std::make_shared<const std::string>("not a font"), 0, 16), nullptr);
}

// Made before main, so the program destroys it after every static object made
// while it runs, the pool among them.
std::unique_ptr<TFont> fontDestroyedAfterThePool;

TEST(FacePoolDeathTest, AFontDestroyedAtExitAfterThePoolGivesItsFaceBackSafely) {
  EXPECT_EXIT(
      {
        const LOGFONT record = ComposeLogFont("DejaVu Sans", false, false, RUSSIAN_CHARSET);
        (void)TFont(record);  // leaves an idle face, so the pool holds memory when it goes
        fontDestroyedAfterThePool = std::make_unique<TFont>(record);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

std::vector<std::unique_ptr<PooledFace>> LeaseMany(const std::shared_ptr<const std::string>& bytes,
                                                  std::size_t count) {
  std::vector<std::unique_ptr<PooledFace>> leased;
  for (std::size_t i = 0; i < count; ++i) {
    leased.push_back(FacePool::Instance().Lease(bytes, 0, 16));
  }
  return leased;
}

TEST(FacePool, OnlyTheLastReturnedFacesStayIdle) {
  FacePool& pool = FacePool::Instance();
  const auto bytes = FontBytes();
  const std::size_t count = FacePool::kMaxIdle + 3;
  std::vector<std::unique_ptr<PooledFace>> first = LeaseMany(bytes, count);
  std::set<FT_Face> newest;
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= count - FacePool::kMaxIdle) {
      newest.insert(first[i]->face.get());
    }
    pool.Return(std::move(first[i]));
  }
  std::vector<std::unique_ptr<PooledFace>> second = LeaseMany(bytes, count);
  std::size_t reused = 0;
  for (auto& face : second) {
    reused += newest.count(face->face.get());
    pool.Return(std::move(face));
  }
  EXPECT_EQ(reused, FacePool::kMaxIdle);
}

// Fonts made one after another reuse one face; each still gets its own size
// and text table, so measuring does not depend on what came before.
TEST(FacePool, FontsOnAReusedFaceMeasureAsTheFirstOne) {
  LOGFONT record = ComposeLogFont("DejaVu Sans", false, false, RUSSIAN_CHARSET);
  const std::string text = "As_\xC1\xB8 32";
  record.lfHeight = 16;
  const TSize small = TFont(record).TextExtent(text);
  record.lfHeight = 100;
  const TSize large = TFont(record).TextExtent(text);
  record.lfCharSet = SYMBOL_CHARSET;
  (void)TFont(record).TextExtent(text);
  record.lfHeight = 16;
  record.lfCharSet = RUSSIAN_CHARSET;
  const TSize smallAgain = TFont(record).TextExtent(text);
  record.lfHeight = 100;
  const TSize largeAgain = TFont(record).TextExtent(text);
  EXPECT_EQ(small.cx, smallAgain.cx);
  EXPECT_EQ(small.cy, smallAgain.cy);
  EXPECT_EQ(large.cx, largeAgain.cx);
  EXPECT_EQ(large.cy, largeAgain.cy);
  EXPECT_GT(large.cx, small.cx);
}

}  // namespace
}  // namespace glyphory
