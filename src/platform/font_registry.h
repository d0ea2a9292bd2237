// The process's font table: font files added for the time of use (a count per
// path, as the desktop keeps it), the installed fonts as fontconfig knows them,
// and the choice of one face for a logical-font record.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/logfont.h"

namespace glyphory {

// Where a face comes from, and what style the rasteriser has to make up.
struct FontSource {
  std::string path;                          // the font file
  std::shared_ptr<const std::string> bytes;  // its content, shared between fonts
  long faceIndex = 0;
  bool syntheticBold = false;
  bool syntheticItalic = false;
};

// What tells one content of a file from another: the file (device, inode),
// its size and its modification and change times. A file whose stamp is
// unchanged is taken to hold the bytes read before.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::int64_t changedSeconds = 0;
  std::int64_t changedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

class FontRegistry {
 public:
  // The one font table of the process (it stands in for the desktop's own).
  static FontRegistry& Instance();

  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  // Adds the faces of a font file; returns how many were added, 0 when the
  // file cannot be read or holds no usable face (neither outlines nor colour
  // bitmaps). Adding a path again counts it again. Of a collection, the
  // first kMaxFacesPerFile faces are read (each face read parses the
  // collection's whole list of faces). Throws std::bad_alloc when memory ran
  // out while the faces were read.
  int AddFontFile(const std::string& path);

  static constexpr long kMaxFacesPerFile = 1024;
  // Withdraws one count of the path; false when it was not added.
  bool RemoveFontFile(const std::string& path);
  // Whether the path is currently added.
  [[nodiscard]] bool IsAdded(const std::string& path) const;

  // Full name (name ID 4) of the first face in a font file, as Windows-1251
  // text; empty when the file is not a font.
  [[nodiscard]] std::string QueryFaceName(const std::string& path) const;

  // Tells every listener that the set of fonts changed.
  void BroadcastFontChange();
  using Listener = std::function<void()>;
  int AddListener(Listener listener);
  void RemoveListener(int id);

  // The face a logical-font record draws with: an added font file whose family
  // or full name is the record's face name, else fontconfig's best match (its
  // substitute when the face is not installed). Throws std::runtime_error when
  // no usable face exists at all.
  [[nodiscard]] FontSource Resolve(const LOGFONT& record);

  // The family (UTF-8) fontconfig draws for `family` (UTF-8): the name itself
  // when it is installed, its substitute otherwise; empty when nothing matches.
  // A font list shows it so that the face really drawn is the one selected.
  [[nodiscard]] std::string MatchedFamily(const std::string& family) const;

  // Families of the installed scalable TrueType/OpenType fonts, sorted.
  [[nodiscard]] std::vector<std::string> InstalledFamilies() const;
  // The families among them that have a face with colour glyphs (colour
  // bitmaps or layers), sorted.
  [[nodiscard]] std::vector<std::string> ColourFamilies() const;

 private:
  FontRegistry() = default;

  struct AddedFace {
    std::string path;
    long index = 0;
    std::string familyName;  // lower case
    std::string fullName;    // lower case
    bool bold = false;
    bool italic = false;
  };
  struct AddedFile {
    int count = 0;
    std::vector<AddedFace> faces;
  };

  // A font file's bytes as the table keeps them while it uses the file.
  std::shared_ptr<const std::string> FileBytes(const std::string& path);
  // A font file's bytes: the copy already in memory (kept by the table, by a
  // face in the pool or by a font) while the file is unchanged, else read
  // anew. A large font is so held once however many users it has.
  std::shared_ptr<const std::string> SharedFileBytes(const std::string& path) const;
  bool FindAdded(const std::string& faceName, bool bold, bool italic, FontSource& source);
  FontSource MatchInstalled(const LOGFONT& record);

  mutable std::mutex mutex_;
  std::map<std::string, AddedFile> added_;
  std::map<std::string, std::shared_ptr<const std::string>> fileCache_;
  struct ReadFile {
    FileStamp stamp;
    std::weak_ptr<const std::string> bytes;
  };
  mutable std::map<std::string, ReadFile> readFiles_;  // every file read, while its bytes live
  std::map<std::string, FontSource> matchCache_;
  std::map<int, Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace glyphory
