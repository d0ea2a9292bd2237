// Keeping two exports out of one folder. Two programs writing into one
// folder at once would leave the images of one beside the descriptor of the
// other, and both would report success; so an export holds its folder for as
// long as it runs, and an export of another process that asks for a folder
// held this way fails at once.
//
// The hold is an advisory lock (flock) on the folder itself: no lock file is
// left behind, and the system drops the lock when a process ends, however it
// ends. A flock belongs to one open file description, so a process that
// opened one folder twice would lock itself out; this process therefore
// keeps one registry of the folders it holds (by device and inode, whatever
// text names them) and locks each only on its first hold. Holds of one folder
// in one process are counted, never refused.
#pragma once

#include <sys/types.h>

#include <stdexcept>
#include <string>

namespace glyphory {

// The folder is held by an export of another process. The message names the
// folder, which the error keeps as it was shown (UTF-8), so that a front end
// can word the message in its own language.
class EFolderBusy : public std::runtime_error {
 public:
  explicit EFolderBusy(const std::string& folder);
  [[nodiscard]] const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

// Holds a folder for this process's exports while the object lives.
class FolderHold {
 public:
  // `folder` is an open handle of the folder (the hold keeps a duplicate of
  // its own); `shown` names the folder in the message. Throws EFolderBusy
  // when another process holds the folder. A folder whose file system does
  // not lock is held without a lock (the export goes on as it would without
  // one).
  FolderHold(int folder, const std::string& shown);
  ~FolderHold();
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;

 private:
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool held_ = false;  // false when the folder could not be inspected
};

}  // namespace glyphory
