#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <map>
#include <mutex>
#include <utility>

#include "platform/file_output.h"

namespace glyphory {

namespace {

using FolderKey = std::pair<dev_t, ino_t>;

// A folder this process holds: the handle that carries its lock, and how
// many holds share it.
struct HeldFolder {
  explicit HeldFolder(int folder) : handle(::fcntl(folder, F_DUPFD_CLOEXEC, 0)), error(handle.Valid() ? 0 : errno) {}

  FileDescriptor handle;
  int error;  // why the handle could not be made; 0 when it was
  std::size_t holds = 0;
};

// The folders this process holds, by device and inode.
struct HeldFolders {
  std::mutex mutex;
  std::map<FolderKey, HeldFolder> folders;
};

HeldFolders& Held() {
  static HeldFolders held;
  return held;
}

// Takes the folder's lock without waiting: false when another open of the
// folder (another process) has it. A file system that does not lock gives
// the hold without a lock.
bool LockWithoutWaiting(int handle) {
  int result = 0;
  do {
    result = ::flock(handle, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 || errno != EWOULDBLOCK;
}

}  // namespace

EFolderBusy::EFolderBusy(const std::string& folder)
    : std::runtime_error("Another export is writing into the folder \"" + folder + "\"."), folder_(folder) {}

FolderHold::FolderHold(int folder, const std::string& shown) {
  struct stat info {};
  if (::fstat(folder, &info) != 0) {
    return;  // no folder to hold: writing into it reports why
  }
  const FolderKey key(info.st_dev, info.st_ino);
  HeldFolders& held = Held();
  const std::lock_guard lock(held.mutex);
  const auto [at, first] = held.folders.try_emplace(key, folder);
  if (first) {
    if (!at->second.handle.Valid()) {
      const int error = at->second.error;
      held.folders.erase(at);
      throw EWriteError(shown, error);
    }
    if (!LockWithoutWaiting(at->second.handle.Get())) {
      held.folders.erase(at);
      throw EFolderBusy(shown);
    }
  }
  ++at->second.holds;
  device_ = key.first;
  inode_ = key.second;
  held_ = true;
}

FolderHold::~FolderHold() {
  if (!held_) {
    return;
  }
  HeldFolders& held = Held();
  const std::lock_guard lock(held.mutex);
  const auto at = held.folders.find(FolderKey(device_, inode_));
  if (at != held.folders.end() && --at->second.holds == 0) {
    // Unlocked explicitly: the folder's other handles (the one the hold was
    // made from) may still be open.
    (void)::flock(at->second.handle.Get(), LOCK_UN);
    held.folders.erase(at);
  }
}

}  // namespace glyphory
