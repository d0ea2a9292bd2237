#include "platform/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <filesystem>
#include <streambuf>
#include <vector>

namespace glyphory {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool FileDescriptor::Close() {
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0;
}

namespace {

// A buffered stream buffer over a file descriptor that reports failed writes
// to its stream (which then sets badbit) and keeps the cause.
class FdStreamBuf : public std::streambuf {
 public:
  explicit FdStreamBuf(int fd) : fd_(fd), buffer_(64 * 1024) { ResetBuffer(); }

  // The errno of the write that failed; 0 when none did.
  [[nodiscard]] int Error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override {
    if (!FlushBuffer()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }
  int sync() override { return FlushBuffer() ? 0 : -1; }

 private:
  void ResetBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  bool FlushBuffer() {
    const char* data = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0) {
      const ssize_t written = ::write(fd_, data, left);
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        error_ = written < 0 ? errno : ENOSPC;
        return false;
      }
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    ResetBuffer();
    return true;
  }

  int fd_;
  std::vector<char> buffer_;
  int error_ = 0;
};

// Removes the temporary file from its folder unless it was renamed into place.
class TempFileGuard {
 public:
  TempFileGuard(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  ~TempFileGuard() {
    if (!name_.empty()) {
      ::unlinkat(folder_, name_.c_str(), 0);
    }
  }
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  [[nodiscard]] const std::string& Name() const { return name_; }
  void Release() { name_.clear(); }

 private:
  int folder_;
  std::string name_;
};

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
// More links than this in a row are taken as a loop, as the kernel does.
constexpr int kMaxSymlinkHops = 40;

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// The file a write really replaces: the end of a chain of symbolic links (a
// link to a missing file names the file to create). Throws on a loop.
std::filesystem::path ResolveTarget(const std::string& path) {
  std::filesystem::path target(path);
  for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
      return target;
    }
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) {
      throw EWriteError(path, error.value());
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  throw EWriteError(path, ELOOP);
}

// What is at `name` in the folder before the write.
enum class Existing { None, File, Link };

// An existing file must be a regular file with a write bit set that this
// process may write: a file its owner protected against writing is not
// replaced even by a user (such as root) whom the folder would let rename. A
// symbolic link (when links are not followed) is simply replaced.
Existing CheckExisting(int folder, const std::string& name, const std::string& shown, struct stat& existing) {
  if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      return Existing::None;
    }
    throw EWriteError(shown, errno);
  }
  if (S_ISLNK(existing.st_mode)) {
    return Existing::Link;
  }
  if (S_ISDIR(existing.st_mode)) {
    throw EWriteError(shown, EISDIR);
  }
  if (!S_ISREG(existing.st_mode) || (existing.st_mode & kAnyWriteBit) == 0) {
    throw EWriteError(shown, EACCES);
  }
  if (::faccessat(folder, name.c_str(), W_OK, 0) != 0) {
    throw EWriteError(shown, errno);
  }
  return Existing::File;
}

// ".<name>.tmp<pid>_<random>", the name cut so that the whole fits the limit.
std::string TempNameFor(const std::string& name, std::uint32_t random) {
  std::string suffix(kTempFileMarker);
  suffix.append(std::to_string(::getpid())).append("_").append(std::to_string(random));
  const std::size_t room = kMaxFileNameBytes - 1 - suffix.size();
  std::string temp(1, '.');
  temp.append(name, 0, std::min(room, name.size())).append(suffix);
  return temp;
}

// Creates a new, empty file in the folder with a name nothing else uses.
FileDescriptor CreateTempFile(int folder, const std::string& name, const std::string& shown, std::string& tempName) {
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    // Unpredictable, so that nobody can take the names ahead of the export;
    // arc4random draws from a per-thread buffer without a system call.
    tempName = TempNameFor(name, ::arc4random());
    const int fd = ::openat(folder, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      return FileDescriptor(fd);
    }
    error = errno;
  }
  throw EWriteError(shown, error);
}

// The replacement takes over the permission bits and, when allowed, the owner
// of the file it replaces. A changed owner is only kept as far as the process
// may: an ordinary user cannot give files away, and that is no error.
void CopyAttributes(int fd, const struct stat& existing, const std::string& shown) {
  struct stat created {};
  if (::fstat(fd, &created) == 0 && (created.st_uid != existing.st_uid || created.st_gid != existing.st_gid)) {
    (void)::fchown(fd, existing.st_uid, existing.st_gid);
  }
  if (::fchmod(fd, existing.st_mode & 07777) != 0) {
    throw EWriteError(shown, errno);
  }
}

// A name the folder can hold: plain (see IsPlainFileName) and within the limit.
void CheckFileName(const std::string& name, const std::string& shown) {
  if (!IsPlainFileName(name)) {
    throw EWriteError(shown, EINVAL);
  }
  if (name.size() > kMaxFileNameBytes) {
    throw EWriteError(shown, ENAMETOOLONG);
  }
}

// Writes the file `name` of the opened folder through a temporary file that is
// renamed over it once complete. `shown` names the file in errors.
void WriteInFolder(int folder, const std::string& name, const std::string& shown,
                   const std::function<void(std::ostream&)>& write, FileSync sync) {
  CheckFileName(name, shown);
  struct stat existing {};
  const Existing before = CheckExisting(folder, name, shown, existing);
  std::string tempName;
  FileDescriptor file = CreateTempFile(folder, name, shown, tempName);
  TempFileGuard guard(folder, tempName);
  {
    FdStreamBuf buffer(file.Get());
    try {
      std::ostream out(&buffer);
      write(out);
      CheckedFlush(out);
    } catch (const EWriteError&) {
      throw EWriteError(shown, buffer.Error());
    }
  }
  if (before == Existing::File) {
    CopyAttributes(file.Get(), existing, shown);
  }
  const bool syncNow = sync == FileSync::Now;
  if (syncNow && ::fsync(file.Get()) != 0) {
    throw EWriteError(shown, errno);
  }
  if (!file.Close()) {
    throw EWriteError(shown, errno);
  }
  if (::renameat(folder, guard.Name().c_str(), folder, name.c_str()) != 0) {
    throw EWriteError(shown, errno);
  }
  guard.Release();
  if (syncNow) {
    (void)::fsync(folder);  // the new name is complete either way
  }
}

// The folder that holds the file a write of `path` replaces (links
// followed), opened, and the file's name in it.
struct TargetInFolder {
  FileDescriptor folder;
  std::string name;
};

TargetInFolder OpenTarget(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    throw EWriteError(path, path.empty() ? ENOENT : EINVAL);
  }
  const std::filesystem::path target = ResolveTarget(path);
  std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") {
    throw EWriteError(path, EISDIR);
  }
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    throw EWriteError(path, errno);
  }
  return TargetInFolder{FileDescriptor(folder), std::move(name)};
}

std::string CauseText(int error) { return error == 0 ? std::string() : ": " + std::system_category().message(error); }

}  // namespace

void CheckedWrite(std::ostream& out, const void* data, std::size_t length) {
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
  if (!out) {
    throw EWriteError(kStreamTargetName);
  }
}

void CheckedFlush(std::ostream& out) {
  out.flush();
  if (!out) {
    throw EWriteError(kStreamTargetName);
  }
}

EWriteError::EWriteError(const std::string& target, int error)
    : std::runtime_error("Unable to write to " + target + CauseText(error)), cause_(error) {}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

void WriteFileReplacing(const std::string& path, const std::function<void(std::ostream&)>& write, FileSync sync) {
  const TargetInFolder target = OpenTarget(path);
  WriteInFolder(target.folder.Get(), target.name, path, write, sync);
}

void CheckFileReplaceable(const std::string& path) {
  const TargetInFolder target = OpenTarget(path);
  CheckFileName(target.name, path);
  struct stat existing {};
  (void)CheckExisting(target.folder.Get(), target.name, path, existing);
  // The temporary file is created in the folder.
  if (::faccessat(target.folder.Get(), ".", W_OK | X_OK, 0) != 0) {
    throw EWriteError(path, errno);
  }
}

void WriteFileBytesReplacing(const std::string& path, std::string_view bytes, FileSync sync) {
  WriteFileReplacing(
      path, [bytes](std::ostream& out) { CheckedWrite(out, bytes.data(), bytes.size()); }, sync);
}

void SyncFileSystemOf(const std::string& folder) {
  FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.Valid()) {
    (void)::syncfs(handle.Get());
  }
}

ExportFolder::ExportFolder(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty() || folder_.find('\0') != std::string::npos) {
    openError_ = ENOENT;
    return;
  }
  fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    openError_ = errno;
  }
}

ExportFolder::~ExportFolder() {
  if (fd_ < 0) {
    return;
  }
  if (written_) {
    (void)::syncfs(fd_);
  }
  ::close(fd_);
}

std::string ExportFolder::PathOf(std::string_view name) const { return folder_ + "/" + std::string(name); }

void ExportFolder::Remove(std::string_view name) {
  if (fd_ < 0) {
    return;  // no folder, so no such file
  }
  if (::unlinkat(fd_, std::string(name).c_str(), 0) != 0) {
    if (errno == ENOENT) {
      return;
    }
    throw EWriteError(PathOf(name), errno);
  }
  (void)::fsync(fd_);
}

void ExportFolder::HoldForExport() {
  if (fd_ >= 0 && !hold_) {
    hold_.emplace(fd_, folder_);
  }
}

void ExportFolder::Write(std::string_view name, std::string_view bytes) {
  const std::string shown = PathOf(name);
  if (fd_ < 0) {
    throw EWriteError(shown, openError_);
  }
  WriteInFolder(
      fd_, std::string(name), shown,
      [bytes](std::ostream& out) { CheckedWrite(out, bytes.data(), bytes.size()); }, FileSync::Deferred);
  written_ = true;
}

}  // namespace glyphory
