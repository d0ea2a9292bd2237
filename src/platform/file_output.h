// Writing files so that a crash, a kill or a failed write never leaves a
// half-written file behind: the content goes to a temporary file in the same
// folder, which replaces the target by rename only once it is complete and on
// disk. This is the one file writer of the program: images and settings files
// both go through it.
//
// While a write is under way the temporary file is named
// ".<target name>.tmp<pid>_<random>" in the target's folder (the target's name
// cut so that the whole stays within the 255-byte name limit). It is removed on
// every failure the program sees; only a process killed in the middle of a
// write can leave one behind, and it never carries a final name.
//
// Exports write through ExportFolder: the folder is opened once, and every
// file is created, renamed and cleaned up relative to that handle, so a folder
// swapped for a link mid-run receives nothing. An output name that is a
// symbolic link is replaced by the new file; the link's target is untouched.
// Settings files (WriteFileReplacing) keep following links.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/folder_lock.h"

namespace glyphory {

// A file or stream that could not be written; the message names the target,
// followed by the cause when the system gave one: "Unable to write to
// out/65.png: No space left on device".
class EWriteError : public std::runtime_error {
 public:
  explicit EWriteError(const std::string& target) : std::runtime_error("Unable to write to " + target) {}
  // `error` is an errno value; 0 adds no cause.
  EWriteError(const std::string& target, int error);

  // The cause as an errno value; 0 when the system gave none.
  [[nodiscard]] int Cause() const { return cause_; }

 private:
  int cause_ = 0;
};

// Longest file name (in bytes) the file systems take.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// Whether `name` can be a file in a folder: not empty, no "/" and no NUL,
// neither "." nor "..".
[[nodiscard]] bool IsPlainFileName(std::string_view name);

// Name used in EWriteError when the target is a stream and not a file.
inline constexpr const char* kStreamTargetName = "the output stream";

// Marks the temporary files of WriteFileReplacing (after the leading "." and
// the target's own name).
inline constexpr std::string_view kTempFileMarker = ".tmp";

// Owns an open file descriptor (closed with the object, unless Close() was
// called, which reports whether closing worked).
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Valid() const { return fd_ >= 0; }
  [[nodiscard]] bool Close();

 private:
  int fd_;
};

// When a written file reaches the disk. `Now` syncs the file and its folder
// before returning (settings and other single files). `Deferred` leaves that
// to the page cache and a later SyncFileSystemOf: an export writes hundreds of
// images, and one sync at its end costs a fraction of one sync per image.
// Either way a file only ever appears under its final name complete.
enum class FileSync { Now, Deferred };

// Writes bytes to a stream; throws EWriteError when the stream fails.
void CheckedWrite(std::ostream& out, const void* data, std::size_t length);
// Flushes a stream; throws EWriteError when the stream fails.
void CheckedFlush(std::ostream& out);

// Creates or replaces the file at `path` with what `write` puts into the
// stream. A symbolic link is followed: the file it names is replaced and the
// link stays. A replaced file keeps its permission bits (and, where the
// process may, its owner). After the rename the folder is synced too, so the
// new name survives a power loss.
//
// Throws EWriteError (naming `path`) when the path is empty, the folder is
// missing or not writable, something other than a regular file is there, the
// existing file is read-only (no write bit set; this holds for a privileged
// user as well, whom the folder alone would let replace it), or any write,
// flush, sync or close fails. Errors thrown by `write` itself pass through.
// In every failure the target is untouched and no temporary file is left.
void WriteFileReplacing(const std::string& path, const std::function<void(std::ostream&)>& write,
                        FileSync sync = FileSync::Now);

// Throws the EWriteError that WriteFileReplacing(path, ...) would throw
// before writing anything (the path, its folder, what is there now), and
// writes nothing. A write can still fail later, for want of space.
void CheckFileReplaceable(const std::string& path);

// WriteFileReplacing with a fixed content.
void WriteFileBytesReplacing(const std::string& path, std::string_view bytes, FileSync sync = FileSync::Now);

// Flushes everything written to the file system that holds `folder` to disk.
// Best effort: a folder that cannot be opened is skipped.
void SyncFileSystemOf(const std::string& folder);

// The folder of an export, opened once. Files are written into it by name
// (never by path), so whatever later happens to the folder's path — renamed,
// replaced by a link to another folder — the files go to the folder that was
// opened, and temporaries are removed from it. The written files are not
// synced one by one: the folder's file system is synced once when the object
// goes, however the export that owns it ends. Writers on several threads may
// share one.
class ExportFolder {
 public:
  // Opens `folder` (the empty text is not a folder). A folder that cannot be
  // opened makes every write fail with the cause.
  explicit ExportFolder(std::string folder);
  ~ExportFolder();
  ExportFolder(const ExportFolder&) = delete;
  ExportFolder& operator=(const ExportFolder&) = delete;

  [[nodiscard]] const std::string& Folder() const { return folder_; }
  // Folder + "/" + name: how messages name a file of the folder.
  [[nodiscard]] std::string PathOf(std::string_view name) const;

  // Creates or replaces the file `name` (a plain name, see IsPlainFileName)
  // with the bytes. An existing regular file must be writable (see
  // WriteFileReplacing) and keeps its mode and owner; an existing symbolic
  // link is replaced by the file, its target untouched. Throws EWriteError
  // naming PathOf(name), with the cause.
  void Write(std::string_view name, std::string_view bytes);

  // Removes the file `name` if it is there, and makes the removal durable
  // before anything else is written. Throws EWriteError naming PathOf(name)
  // when it is there and cannot be removed.
  void Remove(std::string_view name);

  // Holds the folder for this process's exports until the object goes (see
  // FolderHold): an export of another process that asks for it meanwhile
  // fails. Throws EFolderBusy, naming Folder(), when another process holds
  // it. Nothing when the folder could not be opened (every write fails
  // anyway); once held, further calls do nothing.
  void HoldForExport();

 private:
  std::string folder_;
  int fd_ = -1;
  int openError_ = 0;
  std::atomic<bool> written_{false};
  std::optional<FolderHold> hold_;  // released after the folder's sync and close
};

}  // namespace glyphory
