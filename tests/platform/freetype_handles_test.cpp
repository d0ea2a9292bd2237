#include "platform/freetype_handles.h"

#include <gtest/gtest.h>

#include FT_MODULE_H

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "test_support.h"

namespace glyphory {
namespace {

// FreeType's allocator that refuses every allocation after the first
// `allowed` ones it is asked for, so that a face can be opened with too little
// memory at every step of its reading.
struct LimitedMemory {
  long allowed = 0;
  long made = 0;
  FT_MemoryRec_ record{};

  LimitedMemory() {
    record.user = this;
    record.alloc = [](FT_Memory memory, long size) -> void* {
      auto* self = static_cast<LimitedMemory*>(memory->user);
      return self->made++ < self->allowed ? std::malloc(static_cast<std::size_t>(size)) : nullptr;
    };
    record.free = [](FT_Memory, void* block) { std::free(block); };
    record.realloc = [](FT_Memory memory, long, long size, void* block) -> void* {
      auto* self = static_cast<LimitedMemory*>(memory->user);
      return self->made++ < self->allowed ? std::realloc(block, static_cast<std::size_t>(size)) : nullptr;
    };
  }
};

// A library over caller-owned memory: FT_Done_Library, not FT_Done_FreeType
// (which would free the memory record itself).
struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_Library(library); }
};
using OwnLibrary = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;

OwnLibrary NewLibrary(LimitedMemory& memory) {
  FT_Library library = nullptr;
  if (FT_New_Library(&memory.record, &library) != 0) {
    return nullptr;
  }
  FT_Add_Default_Modules(library);
  return OwnLibrary(library);
}

// A face that cannot be read for want of memory is a lack of memory, never
// "no face in these bytes": the font is good, and a run must say that memory
// ran out instead of calling it unusable.
TEST(FreetypeHandles, AFaceOpenedWithoutEnoughMemoryThrowsBadAllocAtEveryStep) {
  const std::string bytes = test::ReadFileBytes(test::TestFontPath());
  LimitedMemory memory;
  memory.allowed = 1L << 30;
  const OwnLibrary library = NewLibrary(memory);
  ASSERT_TRUE(library);
  const long atStart = memory.made;
  ASSERT_TRUE(OpenFtFace(library.get(), bytes, 0));
  const long needed = memory.made - atStart;
  ASSERT_GT(needed, 0);
  for (long allowed = 0; allowed < needed; ++allowed) {
    SCOPED_TRACE(allowed);
    memory.made = 0;
    memory.allowed = allowed;
    EXPECT_THROW((void)OpenFtFace(library.get(), bytes, 0), std::bad_alloc);
  }
}

TEST(FreetypeHandles, BytesThatHoldNoFaceGiveNoFaceWithoutAnError) {
  LimitedMemory memory;
  memory.allowed = 1L << 30;
  const OwnLibrary library = NewLibrary(memory);
  ASSERT_TRUE(library);
  EXPECT_EQ(OpenFtFace(library.get(), "this is text, not a font", 0), nullptr);
  EXPECT_EQ(OpenFtFace(library.get(), "", 0), nullptr);
}

}  // namespace
}  // namespace glyphory
