/*
 * Keeps the process's font table: files added by path with a use count and the faces parsed from
 * each, and fontconfig lookups for installed fonts. Font bytes pass through two layers. readFiles_
 * remembers every file read, by stamp and through weak pointers, so a copy still alive is reused
 * while the file is unchanged. fileCache_ holds strong references for the files the table itself
 * uses. Resolve turns a logical-font record into a FontSource, trying added faces first and
 * fontconfig second, and keeps the answer in matchCache_, which adding a file or withdrawing its
 * last count clears; public members take mutex_, private helpers expect it held.
 */
#include "platform/font_registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/code_page.h"
#include "platform/freetype_handles.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace glyphory {

namespace {

// Font files larger than this are not read (no real font comes near it).
constexpr long kMaxFontFileBytes = 256L * 1024 * 1024;
// Only name records with this ID take part in FullNameOf.
constexpr FT_UShort kFullNameId = 4;

// Each byte goes through unsigned char, so Windows-1251 bytes above 0x7F never reach std::tolower
// as negative values.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Lets the unique_ptr in ReadWholeFile close the stream on every return path.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file's stamp as the system reports it for an open file or a path.
FileStamp StampFrom(const struct stat& status) {
  // The nanosecond parts keep a rewrite within the same second from looking unchanged, and the
  // change time moves even when a modification time is set back.
  return {status.st_dev,          status.st_ino,          status.st_size,
          status.st_mtim.tv_sec,  status.st_mtim.tv_nsec, status.st_ctim.tv_sec,
          status.st_ctim.tv_nsec};
}

// Looked up by path (following links); nullopt when the path cannot be inspected, and nullopt
// never equals a stored stamp, so the file is then read again.
std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return StampFrom(status);
}

// The whole file and the stamp of what was read, or nullptr when it cannot
// be read.
std::shared_ptr<const std::string> ReadWholeFile(const std::string& path, FileStamp& stamp) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  struct stat status {};
  // The stamp comes from fstat on the open stream, so it describes the file actually read even if
  // the path is replaced meanwhile; anything but a regular file is refused.
  if (!file || ::fstat(::fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
    return nullptr;
  }
  const off_t size = status.st_size;
  // Empty files and files over 256 MiB are refused before any buffer is made.
  if (size <= 0 || size > kMaxFontFileBytes) {
    return nullptr;
  }
  auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(size), '\0');
  // A short read, as when the file shrinks while being read, gives nullptr rather than a partial
  // font.
  if (std::fread(bytes->data(), 1, bytes->size(), file.get()) != bytes->size()) {
    return nullptr;
  }
  // The stamp is written only on success; on failure the caller's value is left as it was.
  stamp = StampFrom(status);
  return bytes;
}

// One code point in one to four bytes; e.g. U+0416 (below 0x800) gives 0xC0|0x10 = 0xD0 and
// 0x80|0x16 = 0x96.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16BE name bytes (unpaired surrogates dropped) as UTF-8.
std::string Utf16BeToUtf8(const FT_Byte* data, FT_UInt length) {
  std::string out;
  // An odd trailing byte is ignored, since each unit needs two bytes.
  for (FT_UInt i = 0; i + 1 < length; i += 2) {
    char32_t unit = (static_cast<char32_t>(data[i]) << 8) | data[i + 1];
    // A high surrogate with another unit after it: e.g. D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < length) {
      const char32_t low = (static_cast<char32_t>(data[i + 2]) << 8) | data[i + 3];
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        // With the loop's own step of two, this skips both units of the pair.
        i += 2;
      }
      // A high surrogate not followed by a low one is dropped, and the next iteration reads the
      // following unit on its own.
      continue;
    }
    // Lone surrogates are dropped here, including a high one in the last unit, which the pair test
    // above skips.
    if (unit >= 0xD800 && unit < 0xE000) {
      continue;
    }
    AppendUtf8(out, unit);
  }
  return out;
}

// Full name of a face as Windows-1251 text: the Microsoft Unicode record of
// name ID 4 (US English first), else a Macintosh Roman one, else the family.
std::string FullNameOf(FT_Face face) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  std::string unicodeName;
  std::string romanName;
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != kFullNameId) {
      continue;
    }
    if (name.platform_id == TT_PLATFORM_MICROSOFT &&
        (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_SYMBOL_CS)) {
      // The first Unicode record is kept unless a US English one turns up, which then replaces it.
      if (unicodeName.empty() || name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) {
        unicodeName = Utf16BeToUtf8(name.string, name.string_len);
      }
    } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
               romanName.empty()) {
      // Macintosh Roman bytes are kept as they are; only the first such record counts.
      romanName.assign(reinterpret_cast<const char*>(name.string), name.string_len);
    }
  }
  if (!unicodeName.empty()) {
    // The UTF-8 text is converted to the Windows-1251 encoding the records' face names use.
    return Utf8ToCp1251(unicodeName);
  }
  if (!romanName.empty()) {
    return romanName;
  }
  return face->family_name != nullptr ? std::string(face->family_name) : std::string();
}

// The first string value of the property, or empty when it is absent or not a string.
std::string PatternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
    return {};
  }
  return reinterpret_cast<const char*>(value);
}

int PatternInt(FcPattern* pattern, const char* object, int fallback) {
  // The result of the call is not checked, so the value starts as the fallback for when nothing is
  // written.
  int value = fallback;
  FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

// fontconfig's best scalable match for a family (UTF-8; empty asks for the
// default face) in a style: the family itself when installed, else the
// substitute fontconfig's configuration names. Null when nothing matches.
FcPatternPtr MatchScalable(const std::string& family, bool bold, bool italic) {
  FcPatternPtr pattern(FcPatternCreate());
  if (!pattern) {
    return nullptr;
  }
  // Without a family the pattern has no name, and the substitution steps below supply the default
  // one.
  if (!family.empty()) {
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Configuration substitution runs before default substitution and matching, so configured
  // aliases and substitutes apply to the pattern being matched.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return FcPatternPtr(FcFontMatch(nullptr, pattern.get(), &result));
}

}  // namespace

// A function-local static: built on first use, with initialisation that C++ makes thread-safe.
FontRegistry& FontRegistry::Instance() {
  static FontRegistry registry;
  return registry;
}

// Strong cache first; otherwise the bytes are shared or read through SharedFileBytes and pinned in
// fileCache_ so they outlive any one user. Failed reads are not cached, so each later call tries
// again.
std::shared_ptr<const std::string> FontRegistry::FileBytes(const std::string& path) {
  const auto cached = fileCache_.find(path);
  if (cached != fileCache_.end()) {
    return cached->second;
  }
  auto bytes = SharedFileBytes(path);
  if (bytes) {
    fileCache_[path] = bytes;
  }
  return bytes;
}

std::shared_ptr<const std::string> FontRegistry::SharedFileBytes(const std::string& path) const {
  // An entry answers only while some owner keeps the bytes alive and the path's current stamp
  // equals the stamp of what was read.
  const auto known = readFiles_.find(path);
  if (known != readFiles_.end()) {
    auto bytes = known->second.bytes.lock();
    if (bytes && StampOf(path) == known->second.stamp) {
      return bytes;
    }
  }
  FileStamp stamp;
  auto bytes = ReadWholeFile(path, stamp);
  if (bytes) {
    // A fresh read is recorded for later sharing; a failed one removes the stale entry.
    readFiles_[path] = {stamp, bytes};
  } else {
    readFiles_.erase(path);
  }
  return bytes;
}

int FontRegistry::AddFontFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto existing = added_.find(path);
  // A path already added only gains a count and reports its earlier face total; the file is not
  // read again.
  if (existing != added_.end()) {
    ++existing->second.count;
    return static_cast<int>(existing->second.faces.size());
  }
  fileCache_.erase(path);  // the file may have changed since it was last read
  const auto bytes = FileBytes(path);
  if (!bytes) {
    return 0;
  }
  // Each call parses with its own FreeType library and allocator.
  const FtLibraryPtr library = NewFtLibrary();
  AddedFile file;
  FT_Long faceCount = 1;
  // faceCount starts at 1 and is set from the first face's num_faces; e.g. a collection of 3 reads
  // indices 0, 1 and 2, at most kMaxFacesPerFile.
  for (FT_Long index = 0; index < faceCount; ++index) {
    const FtFacePtr face = OpenFtFace(library.get(), *bytes, index);
    if (!face) {
      // A face that fails to open ends the scan; faces already read are kept.
      break;
    }
    faceCount = std::min<FT_Long>(face->num_faces, kMaxFacesPerFile);
    // Unusable faces are skipped, yet later indices are still read.
    if (!IsUsableFace(face.get())) {
      continue;
    }
    AddedFace added;
    added.path = path;
    added.index = index;
    // Lower-cased so FindAdded can compare with the lower-cased face name from Resolve.
    added.familyName = LowerAscii(face->family_name != nullptr ? face->family_name : "");
    added.fullName = LowerAscii(FullNameOf(face.get()));
    added.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    added.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    file.faces.push_back(std::move(added));
  }
  // When the library reports that memory ran out, even the faces read are dropped and the bytes
  // unpinned.
  if (FtMemoryFailed(library)) {
    fileCache_.erase(path);
    throw std::bad_alloc();  // the faces could not all be read: nothing is added
  }
  // With no usable face the path is not recorded, so a later add reads the file anew.
  if (file.faces.empty()) {
    fileCache_.erase(path);
    return 0;
  }
  file.count = 1;
  const int faces = static_cast<int>(file.faces.size());
  added_[path] = std::move(file);
  // Earlier matches may now resolve to this file instead of an installed font.
  matchCache_.clear();
  return faces;
}

bool FontRegistry::RemoveFontFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto existing = added_.find(path);
  if (existing == added_.end()) {
    return false;
  }
  // The file leaves the table only when its last count is withdrawn; its bytes are then unpinned
  // and cached matches dropped.
  if (--existing->second.count == 0) {
    added_.erase(existing);
    fileCache_.erase(path);
    matchCache_.clear();
  }
  return true;
}

bool FontRegistry::IsAdded(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return added_.count(path) != 0;
}

std::string FontRegistry::QueryFaceName(const std::string& path) const {
  std::shared_ptr<const std::string> bytes;
  {
    std::lock_guard lock(mutex_);
    // Only the byte lookup runs under the lock, and the bytes are not pinned in fileCache_;
    // parsing runs outside it with a private library.
    bytes = SharedFileBytes(path);
  }
  if (!bytes) {
    return {};
  }
  const FtLibraryPtr library = NewFtLibrary();
  const FtFacePtr face = OpenFtFace(library.get(), *bytes, 0);
  if (FtMemoryFailed(library)) {
    throw std::bad_alloc();
  }
  if (!face || !IsUsableFace(face.get())) {
    return {};
  }
  return FullNameOf(face.get());
}

void FontRegistry::BroadcastFontChange() {
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, listener] : listeners_) {
      listeners.push_back(listener);
    }
  }
  for (const auto& listener : listeners) {
    listener();
  }
}

int FontRegistry::AddListener(Listener listener) {
  std::lock_guard lock(mutex_);
  // Ids start at 1 and only increase.
  const int id = nextListenerId_++;
  listeners_[id] = std::move(listener);
  return id;
}

void FontRegistry::RemoveListener(int id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

// Scores prefer weight over slant: matching bold gives 2, matching italic 1. E.g. asking bold
// italic, a bold upright face (2) beats a regular italic one (1); ties keep the first face found
// in path order.
bool FontRegistry::FindAdded(const std::string& faceName, bool bold, bool italic, FontSource& source) {
  const AddedFace* best = nullptr;
  int bestScore = -1;
  // A record holds a face name of at most LF_FACESIZE - 1 bytes: a longer
  // name of an added face is found by the part the record kept.
  const auto named = [&faceName](const std::string& name) { return name.substr(0, LF_FACESIZE - 1) == faceName; };
  for (const auto& [path, file] : added_) {
    for (const auto& face : file.faces) {
      if (!named(face.familyName) && !named(face.fullName)) {
        continue;
      }
      const int score = (face.bold == bold ? 2 : 0) + (face.italic == italic ? 1 : 0);
      if (score > bestScore) {
        best = &face;
        bestScore = score;
      }
    }
  }
  if (best == nullptr) {
    return false;
  }
  source.path = best->path;
  source.bytes = FileBytes(best->path);
  source.faceIndex = best->index;
  // Only style the face lacks is made up; a bold face asked for as regular is used as it is.
  source.syntheticBold = bold && !best->bold;
  source.syntheticItalic = italic && !best->italic;
  // False when the file can no longer be read, so Resolve falls back to fontconfig.
  return source.bytes != nullptr;
}

FontSource FontRegistry::MatchInstalled(const LOGFONT& record) {
  // A weight of FW_SEMIBOLD or more counts as bold.
  const bool bold = record.lfWeight >= FW_SEMIBOLD;
  const bool italic = record.lfItalic != 0;
  const std::string family = Cp1251ToUtf8(record.FaceName());
  const FcPatternPtr match = MatchScalable(family, bold, italic);
  if (!match) {
    throw std::runtime_error("No font is installed that could draw \"" + family + "\".");
  }
  FontSource source;
  source.path = PatternString(match.get(), FC_FILE);
  // The mask keeps the low 16 bits of fontconfig's index, where it keeps the face number.
  source.faceIndex = PatternInt(match.get(), FC_INDEX, 0) & 0xFFFF;
  // Synthesis is asked for only when the match is lighter than demibold, or roman when italic was
  // asked; an oblique match is used as it is.
  source.syntheticBold = bold && PatternInt(match.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) < FC_WEIGHT_DEMIBOLD;
  source.syntheticItalic = italic && PatternInt(match.get(), FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
  // Installed files are pinned in fileCache_ just as added ones are.
  source.bytes = FileBytes(source.path);
  if (!source.bytes) {
    throw std::runtime_error("The font file \"" + source.path + "\" could not be read.");
  }
  return source;
}

FontSource FontRegistry::Resolve(const LOGFONT& record) {
  const bool bold = record.lfWeight >= FW_SEMIBOLD;
  const bool italic = record.lfItalic != 0;
  const std::string faceName = LowerAscii(record.FaceName());
  // E.g. "Arial" bold upright gives "arial|b", regular italic "arial|i".
  const std::string key = faceName + (bold ? "|b" : "|") + (italic ? "i" : "");
  std::lock_guard lock(mutex_);
  const auto cached = matchCache_.find(key);
  if (cached != matchCache_.end()) {
    return cached->second;
  }
  FontSource source;
  // An empty face name goes straight to fontconfig's default face.
  if (faceName.empty() || !FindAdded(faceName, bold, italic, source)) {
    // Throws from MatchInstalled leave nothing cached, so a later call tries again.
    source = MatchInstalled(record);
  }
  matchCache_[key] = source;
  return source;
}

namespace {

// The families of the installed scalable TrueType/OpenType fonts, sorted;
// with `colourOnly`, of those with colour glyphs only.
std::vector<std::string> ListFamilies(bool colourOnly) {
  FcPatternPtr pattern(FcPatternCreate());
  FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr));
  if (!pattern || !objects) {
    return {};
  }
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (colourOnly) {
    FcPatternAddBool(pattern.get(), FC_COLOR, FcTrue);
  }
  FcFontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
  // The set drops duplicate families across styles and sorts them by bytes.
  std::set<std::string> families;
  // A null font set gives an empty list.
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    const std::string format = PatternString(fonts->fonts[i], FC_FONTFORMAT);
    // Only the TrueType and CFF formats pass; other scalable formats are left out.
    if (format != "TrueType" && format != "CFF") {
      continue;
    }
    const std::string family = PatternString(fonts->fonts[i], FC_FAMILY);
    if (!family.empty()) {
      families.insert(family);
    }
  }
  return {families.begin(), families.end()};
}

}  // namespace

std::vector<std::string> FontRegistry::InstalledFamilies() const { return ListFamilies(false); }

std::vector<std::string> FontRegistry::ColourFamilies() const { return ListFamilies(true); }

std::string FontRegistry::MatchedFamily(const std::string& family) const {
  // Asked in regular upright style, so the answer names the family as a plain face would be drawn.
  const FcPatternPtr match = MatchScalable(family, false, false);
  return match ? PatternString(match.get(), FC_FAMILY) : std::string();
}

}  // namespace glyphory
