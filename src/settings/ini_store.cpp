/*
 * Reads and writes INI keys through one path, with reads served from a small process-wide cache of
 * parsed files keyed by path and file stamp. Every read goes through Index, which uses the cache
 * outside a batch and the batch's own text inside one. Every write reads the current text, changes
 * one key with SetIniValue and replaces the file, or inside a batch only changes batchText_;
 * TIniBatch counts nesting on the store.
 */
#include "settings/ini_store.h"

#include <sys/stat.h>

#include <mutex>
#include <optional>

#include "platform/int_text.h"
#include "settings/color_text.h"
#include "settings/file_replace.h"

namespace glyphory {

std::string IniPathFor(const std::string& executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  const std::size_t dot = executablePath.rfind('.');
  // A dot counts only after the last slash: "tool.exe" gives "tool.ini", while "/opt/g.d/run" has
  // no extension and gives "/opt/g.d/run.ini".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? executablePath.substr(0, dot) : executablePath) + ".ini";
}

std::string WindowSettingsPath(const std::string& programFolder) {
  return IniPathFor(programFolder + kWindowProgramName);
}

namespace {

// What tells one state of a file from another without reading it.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  // A missing or non-regular path gets no stamp, so it is never cached and is read afresh each
  // time.
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// The parsed texts of the files read last, shared by every store of the
// process (a run makes a store per read). A few files are read over and over
// (the settings, the character map, the language table), so a few entries do.
class ParsedFileCache {
 public:
  static ParsedFileCache& Instance() {
    static ParsedFileCache cache;
    return cache;
  }

  std::shared_ptr<const TIniIndex> Get(const std::string& path) {
    const std::optional<FileStamp> stamp = StampOf(path);
    if (stamp) {
      // The lock covers only the lookup; parsing happens unlocked, so two threads may parse the
      // same file and the later Remember replaces the earlier entry.
      const std::lock_guard lock(mutex_);
      for (const Entry& entry : entries_) {
        if (entry.path == path && entry.stamp == *stamp) {
          return entry.index;
        }
      }
    }
    // An unreadable file parses as the empty text, which reads back as every default.
    auto index = std::make_shared<const TIniIndex>(ReadFileContents(path).value_or(std::string()));
    if (stamp) {
      // Stamped before reading: a change during the read makes the next read
      // see another stamp and parse again.
      Remember(path, *stamp, index);
    }
    return index;
  }

 private:
  struct Entry {
    std::string path;
    FileStamp stamp;
    std::shared_ptr<const TIniIndex> index;
  };
  static constexpr std::size_t kEntries = 8;

  void Remember(const std::string& path, const FileStamp& stamp, std::shared_ptr<const TIniIndex> index) {
    const std::lock_guard lock(mutex_);
    // Dropping the path's old entry first keeps one entry per path; then, at eight entries, the
    // oldest, at the front, makes room.
    std::erase_if(entries_, [&](const Entry& entry) { return entry.path == path; });
    if (entries_.size() >= kEntries) {
      entries_.erase(entries_.begin());
    }
    entries_.push_back({path, stamp, std::move(index)});
  }

  std::mutex mutex_;
  std::vector<Entry> entries_;  // oldest first
};

}  // namespace

std::shared_ptr<const TIniIndex> TIniStore::Index() const {
  if (!batchText_) {
    return ParsedFileCache::Instance().Get(path_);
  }
  // The batch text is parsed on the first read after a write and reused until the next batch write
  // resets batchIndex_.
  if (!batchIndex_) {
    batchIndex_ = std::make_shared<const TIniIndex>(*batchText_);
  }
  return batchIndex_;
}

std::string TIniStore::ReadString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  auto value = Index()->Value(section, key);
  return value ? std::move(*value) : std::string(defaultValue);
}

std::int32_t TIniStore::ReadInteger(std::string_view section, std::string_view key,
                                    std::int32_t defaultValue) const {
  // Integer text reads "0x" hex like "$" hex.
  return TryStrToInt(ReadString(section, key, "")).value_or(defaultValue);
}

bool TIniStore::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // The default goes through as 1 or 0, so a missing key gives it back; a stored "2" reads as
  // true.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

TColor TIniStore::ReadColor(std::string_view section, std::string_view key, TColor defaultValue) const {
  // The default is passed in as its text, so a missing key converts back to the same colour while
  // a stored non-colour throws.
  return StringToColor(ReadString(section, key, ColorToString(defaultValue)));
}

void TIniStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (openBatches_ > 0) {
    WriteInBatch(section, key, value);
    return;
  }
  ReplaceFile(SetIniValue(TextToChange(), section, key, value));
}

std::string TIniStore::TextToChange() const {
  int readError = 0;
  auto text = ReadFileContents(path_, &readError);
  // A missing file gives the empty text, so the write creates a file holding only this key; only
  // something unreadable throws.
  if (!text) {
    throw EIniFileError(path_, readError);
  }
  return std::move(*text);
}

void TIniStore::ReplaceFile(const std::string& text) {
  try {
    ReplaceFileContents(path_, text);
  } catch (const EWriteError& error) {
    throw EIniFileError(path_, error.Cause());
  }
  ++fileWrites_;
}

// The checks a write alone makes before it writes, then the change in the
// batch's text. A write that fails leaves the batch as it was.
void TIniStore::WriteInBatch(std::string_view section, std::string_view key, std::string_view value) {
  std::optional<std::string> fileText;
  if (!batchText_) {
    // The file is read only for a batch's first write; later writes build on batchText_.
    fileText = TextToChange();
  }
  try {
    CheckReplaceable(path_);
  } catch (const EWriteError& error) {
    throw EIniFileError(path_, error.Cause());
  }
  // batchText_ is set only after both checks passed, so a failed first write leaves the batch
  // empty.
  if (fileText) {
    batchText_ = std::move(fileText);
  }
  batchText_ = SetIniValue(*batchText_, section, key, value);
  batchIndex_.reset();
}

void TIniStore::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void TIniStore::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniStore::WriteColor(std::string_view section, std::string_view key, TColor value) {
  WriteString(section, key, ColorToString(value));
}

std::vector<std::string> TIniStore::ReadSections() const { return Index()->SectionNames(); }

std::vector<std::string> TIniStore::ReadSectionKeys(std::string_view section) const {
  return Index()->KeyNames(section);
}

bool TIniStore::ValueExists(std::string_view section, std::string_view key) const {
  return Index()->HasKey(section, key);
}

TIniBatch::TIniBatch(TIniStore& store) : store_(store), outermost_(store.openBatches_ == 0) {
  ++store_.openBatches_;
}

TIniBatch::~TIniBatch() {
  // Only the last batch to close drops the text, so writes no Commit reached vanish and the file
  // is untouched.
  if (--store_.openBatches_ == 0) {
    store_.batchText_.reset();
    store_.batchIndex_.reset();
  }
}

void TIniBatch::Commit() {
  if (!outermost_ || !store_.batchText_) {
    return;
  }
  // The text is taken out and the batch cleared before writing, so a throwing ReplaceFile leaves
  // no writes to commit again; batchText_ is set only by a write, so a batch without writes
  // replaces nothing.
  const std::string text = std::move(*store_.batchText_);
  store_.batchText_.reset();
  store_.batchIndex_.reset();
  store_.ReplaceFile(text);
}

}  // namespace glyphory
