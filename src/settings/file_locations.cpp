/*
 * Decides where settings, the log state, data files and output go, from the executable's folder
 * and the XDG variables. LocateFiles picks the portable layout when the language table lies beside
 * the executable, and the installed layout otherwise. The installed layout builds an ordered,
 * duplicate-free list of data folders that DataFile searches first to last; PrepareConfigFolder
 * and the PlacesInUse pair only read the result.
 */
#include "settings/file_locations.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "settings/ini_store.h"
#include "settings/language_table.h"

namespace glyphory {

namespace {

constexpr const char* kInstalledFolderName = "glyphory";
constexpr const char* kInstalledSettingsName = "glyphory.ini";
constexpr const char* kLogStateName = "log.ini";
constexpr const char* kPortableOutputName = "out";
constexpr const char* kInstalledOutputName = "Glyphory";
constexpr const char* kDefaultDataDirs = "/usr/local/share/:/usr/share/";

// An unset variable and one set to the empty text both give "".
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string PasswordHome() {
  // The buffer size is fixed; a failed lookup, a missing entry or an entry without a home folder
  // all give "".
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return {};
  }
  return found->pw_dir;
}

// The folder part of a path, ending in "/" ("" for a bare name).
std::string FolderOf(const std::string& path) {
  // For example "/usr/bin/glyphory" gives "/usr/bin/" and "glyphory" gives "".
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// `folder` with exactly one "/" at its end.
std::string WithSlash(std::string folder) {
  // Trailing slashes are stripped down to one character, so "/home/u//" gives "/home/u/", "/"
  // stays "/", and "" gives "/".
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  return folder == "/" ? folder : folder + "/";
}

// The XDG rules ignore relative paths: only an absolute one counts.
bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// <prefix>/share/glyphory/ for a program in <prefix>/bin/.
std::string ShippedDataFolder(const std::string& programFolder) {
  std::string bin = programFolder;
  while (!bin.empty() && bin.back() == '/') {
    bin.pop_back();
  }
  // Trailing slashes are dropped first so FolderOf yields the folder above bin: "/usr/local/bin/"
  // gives "/usr/local/share/glyphory/".
  return FolderOf(bin) + "share/" + kInstalledFolderName + "/";
}

std::string ConfigFolder(const XdgEnvironment& environment) {
  // A relative or empty XDG_CONFIG_HOME falls back to HOME, so HOME=/home/u gives
  // "/home/u/.config/glyphory/".
  const std::string base =
      IsAbsolute(environment.configHome) ? environment.configHome : WithSlash(environment.home) + ".config";
  return WithSlash(base) + kInstalledFolderName + "/";
}

// Each absolute entry of XDG_DATA_DIRS + "glyphory/"; the standard list when
// the variable is unset or empty.
std::vector<std::string> XdgDataFolders(const XdgEnvironment& environment) {
  const std::string list = environment.dataDirs.empty() ? kDefaultDataDirs : environment.dataDirs;
  std::vector<std::string> folders;
  std::size_t start = 0;
  // Using <= lets the text after the last colon count as an entry, and npos is clamped to the size
  // so that entry ends at the text's end. For "/a::/b/" the entries are "/a", "" and "/b/", giving
  // "/a/glyphory/" and "/b/glyphory/"; the empty one is skipped as not absolute.
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    const std::string entry = list.substr(start, colon - start);
    if (IsAbsolute(entry)) {
      folders.push_back(WithSlash(entry) + kInstalledFolderName + "/");
    }
    start = colon + 1;
  }
  return folders;
}

void AppendOnce(std::vector<std::string>& folders, const std::string& folder) {
  // A linear search keeps the first place of a folder, so a later duplicate cannot move it down
  // the search order.
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
    folders.push_back(folder);
  }
}

FileLocations InstalledLocations(const std::string& programFolder, const XdgEnvironment& environment) {
  FileLocations places;
  places.portable = false;
  places.programFolder = programFolder;
  places.configFolder = ConfigFolder(environment);
  // The config folder comes first so a copy the user puts there is found before the shipped one.
  places.dataFolders = {places.configFolder};
  AppendOnce(places.dataFolders, ShippedDataFolder(programFolder));
  for (const std::string& folder : XdgDataFolders(environment)) {
    AppendOnce(places.dataFolders, folder);
  }
  places.settingsPath = places.configFolder + kInstalledSettingsName;
  places.defaultOutputFolder = WithSlash(environment.home) + kInstalledOutputName;
  return places;
}

}  // namespace

XdgEnvironment CurrentXdgEnvironment() {
  XdgEnvironment environment{Variable("HOME"), Variable("XDG_CONFIG_HOME"), Variable("XDG_DATA_DIRS")};
  // A relative HOME is treated like an unset one; the result may still be empty when the password
  // lookup fails.
  if (!IsAbsolute(environment.home)) {
    environment.home = PasswordHome();
  }
  return environment;
}

std::string FileLocations::DataFile(std::string_view name) const {
  // Only regular files count, so a folder of that name does not stop the search.
  for (const std::string& folder : dataFolders) {
    if (IsFile(folder + std::string(name))) {
      return folder + std::string(name);
    }
  }
  // The shipped place: the program folder, or the prefix's share folder
  // (the second folder of an installed program).
  const std::string& shipped = portable || dataFolders.size() < 2 ? dataFolders.front() : dataFolders[1];
  return shipped + std::string(name);
}

std::string FileLocations::LogStatePath() const { return configFolder + kLogStateName; }

// portable keeps its default true; config and data both point at the program folder, so
// "/opt/g/Glyphory" gives settings "/opt/g/Glyphory.ini" and output "/opt/g/out".
FileLocations PortableLocations(const std::string& windowExecutablePath) {
  FileLocations places;
  places.programFolder = FolderOf(windowExecutablePath);
  places.configFolder = places.programFolder;
  places.dataFolders = {places.programFolder};
  places.settingsPath = IniPathFor(windowExecutablePath);
  places.defaultOutputFolder = places.programFolder + kPortableOutputName;
  return places;
}

FileLocations LocateFiles(const std::string& windowExecutablePath, const XdgEnvironment& environment) {
  const std::string programFolder = FolderOf(windowExecutablePath);
  if (IsFile(programFolder + kLanguageFileName)) {
    return PortableLocations(windowExecutablePath);
  }
  return InstalledLocations(programFolder, environment);
}

void PrepareConfigFolder(const FileLocations& locations) {
  if (locations.portable) {
    return;
  }
  std::error_code error;
  // create_directories returns true only when it made the folder, so an existing folder keeps its
  // mode; owner_all sets the leaf to 0700, and errors stay in `error` unreported.
  if (std::filesystem::create_directories(locations.configFolder, error)) {
    std::filesystem::permissions(locations.configFolder, std::filesystem::perms::owner_all, error);
  }
}

std::vector<PlaceInUse> PlacesInUse(const FileLocations& locations) {
  std::string folders;
  for (const std::string& folder : locations.dataFolders) {
    folders += (folders.empty() ? "" : ", ") + folder;
  }
  return {{"Settings", locations.settingsPath},
          {"Log window", locations.LogStatePath()},
          {"Data files, first found in", folders},
          {"Default output", locations.defaultOutputFolder}};
}

std::string FilesInUseText(const FileLocations& locations) {
  std::string text;
  for (const PlaceInUse& place : PlacesInUse(locations)) {
    text += place.caption + ": " + place.where + "\n";
  }
  return text;
}

}  // namespace glyphory
