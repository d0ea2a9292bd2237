// Where the program's files live. A program whose interface-language table
// "lang.ini" lies beside the executable is portable (the build tree, a copied
// folder): settings, "log.ini" and the data files stay in the program folder.
// Any other program is installed as <prefix>/bin/<name> with its data files in
// <prefix>/share/glyphory/, and follows the XDG base-directory rules: settings
// and "log.ini" in $XDG_CONFIG_HOME/glyphory/, data files looked up there
// first, then in the prefix's share folder, then in each $XDG_DATA_DIRS entry;
// the default output folder is ~/Glyphory. The rule looks at the layout only,
// never at write permission, so it holds for root as well.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyphory {

// The variables the XDG rules read; an unset variable is the empty text.
struct XdgEnvironment {
  std::string home;        // HOME
  std::string configHome;  // XDG_CONFIG_HOME
  std::string dataDirs;    // XDG_DATA_DIRS
};

// The running process's variables; an unset HOME falls back to the user's
// entry in the password database.
[[nodiscard]] XdgEnvironment CurrentXdgEnvironment();

struct FileLocations {
  bool portable = true;
  std::string programFolder;             // the executable's folder, ending in "/"
  std::string configFolder;              // settings and "log.ini", ending in "/"
  std::vector<std::string> dataFolders;  // looked up in this order, each ending in "/"
  std::string settingsPath;              // the window program's settings file
  std::string defaultOutputFolder;       // the output folder when the settings hold none

  // The first data folder that holds `name`; when none does, the shipped
  // place (the program folder, or <prefix>/share/glyphory/).
  [[nodiscard]] std::string DataFile(std::string_view name) const;
  // The log window's state file.
  [[nodiscard]] std::string LogStatePath() const;
};

// The places for the window program at `windowExecutablePath` (the window
// passes its own path; the command line passes its folder + the window
// program's name, so both use the same settings file).
[[nodiscard]] FileLocations LocateFiles(const std::string& windowExecutablePath, const XdgEnvironment& environment);

// The portable places in the executable's folder, whatever lies there.
[[nodiscard]] FileLocations PortableLocations(const std::string& windowExecutablePath);

// Creates an installed program's configuration folder (mode 0700, with its
// parents) so the settings can be saved; a failure is left to the save, which
// reports the file it could not write. Nothing happens for a portable program.
void PrepareConfigFolder(const FileLocations& locations);

// One place in use: what it holds and where it is.
struct PlaceInUse {
  std::string caption;  // "Settings", "Log window", ...
  std::string where;    // a path; the data folders joined with ", "
};

// The places in use: the settings file, the log window's file, the data
// folders and the default output folder.
[[nodiscard]] std::vector<PlaceInUse> PlacesInUse(const FileLocations& locations);

// The same as text, one "caption: where" line each.
[[nodiscard]] std::string FilesInUseText(const FileLocations& locations);

}  // namespace glyphory
