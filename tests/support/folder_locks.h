// The output folder's lock as another process sees it: taken through an open
// of the folder of its own, which conflicts with an export's hold of the
// folder exactly as another process's open would.
#pragma once

#include <filesystem>

#include "platform/file_output.h"

namespace glyphory::test {

// Holds the folder's lock while the object lives, as an export of another
// process does.
class OtherProcessHold {
 public:
  explicit OtherProcessHold(const std::filesystem::path& folder);
  OtherProcessHold(const OtherProcessHold&) = delete;
  OtherProcessHold& operator=(const OtherProcessHold&) = delete;

  // Whether the lock was taken (false: an export holds the folder).
  [[nodiscard]] bool Held() const { return held_; }

 private:
  FileDescriptor folder_;
  bool held_ = false;
};

// Whether another process could take the folder's lock now (it is tried and
// given back at once).
[[nodiscard]] bool FolderFree(const std::filesystem::path& folder);

}  // namespace glyphory::test
