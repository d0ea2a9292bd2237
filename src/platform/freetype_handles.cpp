/*
 * Gives FreeType an allocator that, when malloc or realloc fails, marks the failure and serves
 * blocks from a reserve made up front, so the library keeps working after memory runs out. Each
 * library from NewFtLibrary owns its own FtMemory through the shared pointer its deleter holds.
 */
#include "platform/freetype_handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace glyphory {

namespace {

FtMemory& Owner(FT_Memory memory) { return *static_cast<FtMemory*>(memory->user); }

constexpr std::size_t kAlignment = alignof(std::max_align_t);

}  // namespace

FtMemory::FtMemory() : reserve_(std::make_unique_for_overwrite<unsigned char[]>(kReserveBytes)) {
  record_.user = this;
  record_.alloc = Allocate;
  record_.free = Free;
  record_.realloc = Reallocate;
}

void* FtMemory::FromReserve(long size) {
  // Bump allocation rounded up to max_align_t; e.g. with 16-byte alignment a request of 20 takes
  // 32. Reserve blocks are never reused.
  const std::size_t rounded = (static_cast<std::size_t>(size) + kAlignment - 1) / kAlignment * kAlignment;
  // Compared as a subtraction, so the sum of used and requested bytes cannot overflow.
  if (rounded > kReserveBytes - reserveUsed_) {
    return nullptr;
  }
  void* block = reserve_.get() + reserveUsed_;
  reserveUsed_ += rounded;
  return block;
}

bool FtMemory::InReserve(const void* block) const {
  const auto* byte = static_cast<const unsigned char*>(block);
  return byte >= reserve_.get() && byte < reserve_.get() + kReserveBytes;
}

void* FtMemory::Allocate(FT_Memory memory, long size) {
  void* block = std::malloc(static_cast<std::size_t>(size));
  // Zero and negative sizes never use the reserve or mark a failure.
  if (block != nullptr || size <= 0) {
    return block;
  }
  FtMemory& owner = Owner(memory);
  owner.failed_ = true;
  return owner.FromReserve(size);
}

void FtMemory::Free(FT_Memory memory, void* block) {
  if (!Owner(memory).InReserve(block)) {
    std::free(block);  // a block of the reserve goes with the reserve
  }
}

void* FtMemory::Reallocate(FT_Memory memory, long currentSize, long newSize, void* block) {
  FtMemory& owner = Owner(memory);
  // A block already in the reserve moves to a new reserve block, since realloc cannot take it.
  if (!owner.InReserve(block)) {
    void* moved = std::realloc(block, static_cast<std::size_t>(newSize));
    if (moved != nullptr || newSize <= 0) {
      return moved;
    }
    owner.failed_ = true;
  }
  void* moved = owner.FromReserve(newSize);
  if (moved != nullptr) {
    std::memcpy(moved, block, static_cast<std::size_t>(std::min(currentSize, newSize)));
    Free(memory, block);
  }
  return moved;  // null: the old block stays as it was, as realloc leaves it
}

FtLibraryPtr NewFtLibrary() {
  auto memory = std::make_shared<FtMemory>();
  FT_Library library = nullptr;
  if (FT_New_Library(memory->Get(), &library) != 0) {
    throw std::runtime_error("The font engine could not be started.");
  }
  FT_Add_Default_Modules(library);
  FT_Set_Default_Properties(library);
  // The deleter keeps the allocator alive for as long as the library that calls it.
  return FtLibraryPtr(library, FtLibraryDeleter{std::move(memory)});
}

}  // namespace glyphory
