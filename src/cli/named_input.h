// Files the command line names: they must be regular files that can be read,
// so that a typing error never passes for "no file" and a FIFO or a device
// never makes the program wait for a writer.
#pragma once

#include <string>

namespace glyphory::cli {

// Throws EUsageError ("<option>: cannot read '<path>': <cause>", "... is a
// folder, not a file", "... is not a regular file") unless `path` is a
// regular file this process can open for reading.
void CheckNamedInput(const std::string& option, const std::string& path);

// The whole content of the named file, checked as above; a failing read is an
// EUsageError with its cause as well.
[[nodiscard]] std::string ReadNamedInput(const std::string& option, const std::string& path);

}  // namespace glyphory::cli
