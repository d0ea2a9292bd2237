// The INI store: one INI file read and written key by key. Every read looks at
// the file again, so a change made by hand takes effect at the next read; the
// parsed text of a file is kept and used again only while the file's identity
// (device and inode), size and modification and change times stay the same.
// Reads cost time linear in the file's size, and nothing for a file read
// before that did not change. Every write replaces the file atomically and
// keeps all lines it does not touch byte for byte; the writes made while a
// TIniBatch is open replace it once, together.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
  // A store owns the writes of its open batch, which a copy must not share.
  TIniStore(const TIniStore&) = delete;
  TIniStore& operator=(const TIniStore&) = delete;
  TIniStore(TIniStore&&) = default;
  TIniStore& operator=(TIniStore&&) = default;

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

  // Each write throws EIniFileError when the file cannot be written. Inside
  // a batch a write fails as it would alone whenever that can be known
  // without writing (the file cannot be read, it or its folder is not
  // writable); it changes only the batch's text.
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

  // How often this store has replaced its file: once per write outside a
  // batch, once per committed batch that holds writes.
  [[nodiscard]] int FileWrites() const { return fileWrites_; }

 private:
  friend class TIniBatch;

  // The file's parsed text (with the open batch's writes); empty when the
  // file is missing or unreadable.
  [[nodiscard]] std::shared_ptr<const TIniIndex> Index() const;
  // The file's whole text; throws EIniFileError when something is there that
  // cannot be read, which must not be replaced by a file of the keys written.
  [[nodiscard]] std::string TextToChange() const;
  void ReplaceFile(const std::string& text);
  void WriteInBatch(std::string_view section, std::string_view key, std::string_view value);

  std::string path_;
  int fileWrites_ = 0;
  int openBatches_ = 0;                   // nested batches join the outermost
  std::optional<std::string> batchText_;  // the file's text with the batch's writes
  mutable std::shared_ptr<const TIniIndex> batchIndex_;  // batchText_ parsed, once read
};

// Gathers the writes made through a store while it is open, and puts them
// into the file in one atomic replacement: the file Commit writes is byte for
// byte the one the same writes made one by one would leave. Reads through the
// store see the writes made so far. A batch opened while another is open on
// the same store joins it: only the outermost one writes. Writes that no
// Commit reached are dropped when the outermost batch closes, leaving the
// file as it was.
class TIniBatch {
 public:
  explicit TIniBatch(TIniStore& store);
  ~TIniBatch();
  TIniBatch(const TIniBatch&) = delete;
  TIniBatch& operator=(const TIniBatch&) = delete;

  // Replaces the file once when the batch holds writes (nothing otherwise;
  // nothing in a batch that joined another). Throws EIniFileError when the
  // file cannot be written; the file is then as it was, and the writes are
  // gone.
  void Commit();

 private:
  TIniStore& store_;
  bool outermost_;
};

}  // namespace glyphory
