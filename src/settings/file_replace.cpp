/*
 * Adapts the shared file writer for the settings code and reads whole files, telling a missing
 * file (empty text) apart from one that exists but cannot be read (nothing plus an errno value).
 */
#include "settings/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_output.h"

namespace glyphory {

namespace {

// Stores the cause only when the caller asked for it; the result is always nothing.
std::optional<std::string> Failed(int cause, int* error) {
  if (error != nullptr) {
    *error = cause;
  }
  return std::nullopt;
}

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) { WriteFileBytesReplacing(path, bytes); }

void CheckReplaceable(const std::string& path) { CheckFileReplaceable(path); }

std::optional<std::string> ReadFileContents(const std::string& path, int* error) {
  if (path.empty()) {
    return std::string();
  }
  // Not blocking: a FIFO put where a file is expected must not wait for a writer.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  // Only ENOENT means no file; any other open failure, such as EACCES, is reported.
  if (file.Get() < 0) {
    return errno == ENOENT ? std::optional<std::string>(std::string()) : Failed(errno, error);
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    return Failed(errno, error);
  }
  if (!S_ISREG(status.st_mode)) {
    // A directory reports EISDIR; any other non-regular file, such as a FIFO or a device, reports
    // EACCES.
    return Failed(S_ISDIR(status.st_mode) ? EISDIR : EACCES, error);
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    // An interrupted read is retried rather than treated as an error.
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return Failed(errno, error);  // a read error in the middle of the file
    }
    if (got == 0) {
      return bytes;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace glyphory
