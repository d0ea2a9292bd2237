/*
 * Turns each fallback entry into a copy of the main LOGFONT with only the face name swapped. A
 * regular file is registered with the font table and named by its first face; any other entry must
 * be a family that fontconfig matches by name. AddedFiles removes the registered files when it
 * goes, including when the constructor throws.
 */
#include "batch/fallback_faces.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/code_page.h"
#include "platform/font_registry.h"

namespace glyphory {

namespace {

bool NamesRegularFile(const std::string& entry) {
  std::error_code error;
  // A name holding NUL is never a file, and the error_code form turns a failed lookup into false
  // rather than a throw.
  return entry.find('\0') == std::string::npos && std::filesystem::is_regular_file(entry, error);
}

bool SameName(const std::string& a, const std::string& b) {
  // Lengths must match, and bytes are compared with ASCII case folded.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The installed family (UTF-8) as the record names it; throws when fontconfig
// has no such family (it would draw a substitute).
std::string InstalledFace(const std::string& family) {
  // An unknown family is matched to some other family, so anything but a case-insensitive match is
  // refused.
  if (!SameName(FontRegistry::Instance().MatchedFamily(family), family)) {
    throw EFallbackFaceError(EFallbackFaceError::Kind::NotAFace, family);
  }
  return Utf8ToCp1251(family);
}

std::string FallbackFaceMessage(EFallbackFaceError::Kind kind, const std::string& entry) {
  if (kind == EFallbackFaceError::Kind::NotAFace) {
    return "The fallback face \"" + entry + "\" is neither a font file nor an installed face.";
  }
  return "The fallback font file \"" + entry + "\" holds no usable face.";
}

}  // namespace

EFallbackFaceError::EFallbackFaceError(Kind kind, std::string entry)
    : std::runtime_error(FallbackFaceMessage(kind, entry)), kind_(kind), entry_(std::move(entry)) {}

FallbackFaces::FallbackFaces(const std::vector<std::string>& entries, const LOGFONT& main) {
  for (const std::string& entry : entries) {
    LOGFONT record = main;
    record.SetFaceName(NamesRegularFile(entry) ? files_.Add(entry) : InstalledFace(entry));
    records_.push_back(record);
  }
}

FallbackFaces::AddedFiles::~AddedFiles() {
  for (const std::string& path : paths_) {
    (void)FontRegistry::Instance().RemoveFontFile(path);
  }
}

std::string FallbackFaces::AddedFiles::Add(const std::string& path) {
  FontRegistry& registry = FontRegistry::Instance();
  // The path is recorded only once the table accepts it, so the destructor removes only files that
  // were added.
  if (registry.AddFontFile(path) == 0) {
    throw EFallbackFaceError(EFallbackFaceError::Kind::NoUsableFace, path);
  }
  paths_.push_back(path);
  return registry.QueryFaceName(path);
}

std::vector<std::string> FallbackFaces::Names() const {
  std::vector<std::string> names;
  for (const LOGFONT& record : records_) {
    names.push_back(Cp1251ToUtf8(record.FaceName()));
  }
  return names;
}

}  // namespace glyphory
