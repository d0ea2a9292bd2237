/*
 * Refuses an empty output folder and creates a missing one, reporting either failure as
 * EOutputFolderError.
 */
#include "batch/output_folder.h"

#include <filesystem>
#include <system_error>

namespace glyphory {

void EnsureOutputFolder(const std::string& folder) {
  if (folder.empty()) {
    throw EOutputFolderError("No output folder is given: choose the folder the files are saved to.");
  }
  std::error_code error;
  // The error_code form reports failure instead of throwing, and an existing folder is no error.
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw EOutputFolderError("Cannot create the output folder '" + folder + "': " + error.message());
  }
}

}  // namespace glyphory
