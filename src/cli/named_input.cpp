/*
 * Opens a path named on the command line read-only without blocking, then tests the open
 * descriptor with fstat, so the check and any read concern the same file. CheckNamedInput stops
 * there, while ReadNamedInput reads the whole file. Each failure is an EUsageError naming the
 * option and the path.
 */
#include "cli/named_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cli/cli_options.h"
#include "platform/file_output.h"

namespace glyphory::cli {

namespace {

std::string CannotRead(const std::string& option, const std::string& path, int error) {
  return option + ": cannot read '" + path + "': " + std::system_category().message(error);
}

// Opens the file without waiting: a FIFO without a writer would block.
int OpenWithoutWaiting(const std::string& option, const std::string& path) {
  // O_NONBLOCK makes opening a FIFO with no writer return at once, and O_CLOEXEC keeps the
  // descriptor out of programs this process starts.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    throw EUsageError(CannotRead(option, path, errno));
  }
  return fd;
}

// Refuses anything but a regular file.
void RefuseNonRegular(const std::string& option, const std::string& path, const FileDescriptor& file) {
  struct stat status {};
  const bool known = ::fstat(file.Get(), &status) == 0;
  // A folder is tested first so it gets its own message, since it would fail the regular-file test
  // too; a failed fstat also counts as not regular.
  if (known && S_ISDIR(status.st_mode)) {
    throw EUsageError(option + ": '" + path + "' is a folder, not a file");
  }
  if (!known || !S_ISREG(status.st_mode)) {
    throw EUsageError(option + ": '" + path + "' is not a regular file");
  }
}

}  // namespace

void CheckNamedInput(const std::string& option, const std::string& path) {
  const FileDescriptor file(OpenWithoutWaiting(option, path));
  RefuseNonRegular(option, path, file);
}

std::string ReadNamedInput(const std::string& option, const std::string& path) {
  const FileDescriptor file(OpenWithoutWaiting(option, path));
  RefuseNonRegular(option, path, file);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got == 0) {
      return bytes;
    }
    if (got < 0) {
      // A read interrupted by a signal, such as the program's Ctrl-C handler, is tried again
      // rather than reported.
      if (errno == EINTR) {
        continue;
      }
      throw EUsageError(CannotRead(option, path, errno));
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace glyphory::cli
