// The INI store: one INI file read and written key by key. Every read looks at
// the file again, so a change made by hand takes effect at the next read; the
// parsed text of a file is kept and used again only while the file's identity
// (device and inode), size and modification and change times stay the same.
// Reads cost time linear in the file's size, and nothing for a file read
// before that did not change. Every write replaces the file atomically and
// keeps all lines it does not touch byte for byte.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"
#include "platform/file_output.h"
#include "settings/ini_text.h"

namespace glyphory {

// A write the file system refused: "Unable to write to <path>", followed by
// the cause when the system gave one (": Permission denied").
class EIniFileError : public EWriteError {
 public:
  using EWriteError::EWriteError;
};

// The settings file of an executable: its path with the extension (from the
// last "." after the last "/") replaced by ".ini", or ".ini" appended.
[[nodiscard]] std::string IniPathFor(const std::string& executablePath);

// The window program's file name, set by the build ("Glyphory" in the build
// tree): the command line finds the window's settings file by it.
inline constexpr const char* kWindowProgramName = GLYPHORY_WINDOW_PROGRAM_NAME;

// The window program's settings file in `programFolder` (ending in "/"):
// IniPathFor(programFolder + kWindowProgramName).
[[nodiscard]] std::string WindowSettingsPath(const std::string& programFolder);

class TIniStore {
 public:
  TIniStore() = default;
  explicit TIniStore(std::string path) : path_(std::move(path)) {}

  [[nodiscard]] const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  // Missing file, section or key: the default. A key that is present with an
  // empty value reads as the empty text.
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const;
  // Value that is not integer text (empty or missing included): the default.
  [[nodiscard]] std::int32_t ReadInteger(std::string_view section, std::string_view key,
                                         std::int32_t defaultValue) const;
  // True exactly when the integer read is not 0.
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // A colour identifier or integer text; throws EConvertError with the stored
  // text when it is neither. A missing key gives the default.
  [[nodiscard]] TColor ReadColor(std::string_view section, std::string_view key, TColor defaultValue) const;

  // Each write throws EIniFileError when the file cannot be written.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteColor(std::string_view section, std::string_view key, TColor value);

  // Every section name of the file in file order; empty without a file.
  [[nodiscard]] std::vector<std::string> ReadSections() const;
  // The key names of a section in file order.
  [[nodiscard]] std::vector<std::string> ReadSectionKeys(std::string_view section) const;
  // Whether the section holds a key of that name (compared as text, letter
  // case ignored: "065" is not "65").
  [[nodiscard]] bool ValueExists(std::string_view section, std::string_view key) const;

 private:
  // The file's parsed text; empty when the file is missing or unreadable.
  [[nodiscard]] std::shared_ptr<const TIniIndex> Index() const;

  std::string path_;
};

}  // namespace glyphory
