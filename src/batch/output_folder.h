// The output folder of an export: checked and made before the first code is
// drawn, by the window and the command line alike.
#pragma once

#include <stdexcept>
#include <string>

namespace glyphory {

// An output folder that cannot be used: the text is empty, or the folder is
// missing and cannot be created. The message says which and why.
class EOutputFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refuses an empty folder text (files would otherwise go to "/" + name) and
// creates a missing folder with its parents. An existing folder is left as it
// is; whether it can be written shows when the first file is written.
// `folder` is a UTF-8 path.
void EnsureOutputFolder(const std::string& folder);

}  // namespace glyphory
