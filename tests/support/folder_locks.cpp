/*
 * Tries an exclusive, non-blocking flock on the folder through a descriptor opened for this object
 * alone; FolderFree makes one such attempt and reports whether it succeeded.
 */
#include "folder_locks.h"

#include <fcntl.h>
#include <sys/file.h>

namespace glyphory::test {

OtherProcessHold::OtherProcessHold(const std::filesystem::path& folder)
    : folder_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      held_(folder_.Valid() && ::flock(folder_.Get(), LOCK_EX | LOCK_NB) == 0) {}

bool FolderFree(const std::filesystem::path& folder) { return OtherProcessHold(folder).Held(); }

}  // namespace glyphory::test
