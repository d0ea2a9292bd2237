// Owners for FreeType and fontconfig objects: each is freed exactly once, on
// every path, and a FreeType face always goes before its library.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace glyphory {

// The memory of one FreeType library: the system's, and when that runs out,
// a reserve set aside when the library was made. FreeType's own error paths
// after a failed allocation are not all safe, so the call that met the
// shortage is let finish on the reserve; the library's owner then sees
// `Failed()` and gives up that library with everything made from it.
class FtMemory {
 public:
  FtMemory();
  FtMemory(const FtMemory&) = delete;
  FtMemory& operator=(const FtMemory&) = delete;

  [[nodiscard]] FT_Memory Get() { return &record_; }
  [[nodiscard]] bool Failed() const { return failed_; }

 private:
  static void* Allocate(FT_Memory memory, long size);
  static void Free(FT_Memory memory, void* block);
  static void* Reallocate(FT_Memory memory, long currentSize, long newSize, void* block);
  void* FromReserve(long size);
  [[nodiscard]] bool InReserve(const void* block) const;

  static constexpr std::size_t kReserveBytes = 256 * 1024;
  FT_MemoryRec_ record_{};
  std::unique_ptr<unsigned char[]> reserve_;
  std::size_t reserveUsed_ = 0;
  bool failed_ = false;
};

struct FtLibraryDeleter {
  std::shared_ptr<FtMemory> memory;  // null: a library with FreeType's own memory
  void operator()(FT_Library library) const {
    if (memory) {
      FT_Done_Library(library);
    } else {
      FT_Done_FreeType(library);
    }
  }
};
struct FtFaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct FcPatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FcFontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct FcObjectSetDeleter {
  void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};

using FtLibraryPtr = std::unique_ptr<FT_LibraryRec_, FtLibraryDeleter>;
using FtFacePtr = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcFontSetDeleter>;
using FcObjectSetPtr = std::unique_ptr<FcObjectSet, FcObjectSetDeleter>;

// A FreeType library with the default modules, on memory of its own (see
// FtMemory); throws std::runtime_error, std::bad_alloc.
FtLibraryPtr NewFtLibrary();

// Whether an allocation of the library (or a face made from it) failed.
[[nodiscard]] inline bool FtMemoryFailed(const FtLibraryPtr& library) {
  return library.get_deleter().memory && library.get_deleter().memory->Failed();
}

// A face of colour bitmaps in fixed sizes (CBDT/CBLC, sbix) without
// outlines: FreeType draws it only at its strikes' sizes, and its glyphs are
// scaled to other sizes by the text service.
[[nodiscard]] inline bool IsColourBitmapFace(FT_Face face) {
  return !FT_IS_SCALABLE(face) && FT_HAS_FIXED_SIZES(face) && FT_HAS_COLOR(face);
}

// A face Glyphory draws: one with outlines, or one of colour bitmaps.
[[nodiscard]] inline bool IsUsableFace(FT_Face face) { return FT_IS_SCALABLE(face) || IsColourBitmapFace(face); }

// A face read from font file bytes held by the caller (which must outlive it);
// null when the bytes are not a font FreeType can read. Throws std::bad_alloc
// when FreeType gave up for want of memory (even the library's reserve), so
// that a lack of memory is reported as such and not as a font without a face.
inline FtFacePtr OpenFtFace(FT_Library library, const std::string& bytes, FT_Long index) {
  FT_Face face = nullptr;
  const FT_Error error = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                            static_cast<FT_Long>(bytes.size()), index, &face);
  if (FT_ERROR_BASE(error) == FT_Err_Out_Of_Memory) {
    throw std::bad_alloc();
  }
  if (error != 0) {
    return nullptr;
  }
  return FtFacePtr(face);
}

}  // namespace glyphory
