// The faces that draw the codes the main face lacks: each a font file, added
// to the font table for as long as the run holds it, or an installed face;
// composed with the main record's height, weight, style and character set.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/logfont.h"

namespace glyphory {

// A fallback that names neither a font file with a usable face nor an
// installed face.
class EFallbackFaceError : public std::runtime_error {
 public:
  enum class Kind {
    NotAFace,      // Entry() names neither a font file nor an installed face
    NoUsableFace,  // the font file Entry() holds no face to draw with
  };
  EFallbackFaceError(Kind kind, std::string entry);

  [[nodiscard]] Kind WhatKind() const { return kind_; }
  // The entry as given (UTF-8).
  [[nodiscard]] const std::string& Entry() const { return entry_; }

 private:
  Kind kind_;
  std::string entry_;
};

class FallbackFaces {
 public:
  // `entries` (UTF-8): an entry that names a regular file is a font file,
  // any other an installed face's family. Throws EFallbackFaceError for the
  // first entry that gives no face.
  FallbackFaces(const std::vector<std::string>& entries, const LOGFONT& main);

  // The records, in the entries' order.
  [[nodiscard]] const std::vector<LOGFONT>& Records() const { return records_; }
  // Each fallback's face name (UTF-8), as the summary names it.
  [[nodiscard]] std::vector<std::string> Names() const;

 private:
  // Font files added to the font table, taken out again when it goes (also
  // when a later entry makes the constructor throw).
  class AddedFiles {
   public:
    AddedFiles() = default;
    ~AddedFiles();
    AddedFiles(const AddedFiles&) = delete;
    AddedFiles& operator=(const AddedFiles&) = delete;
    // The face name (Windows-1251) of the file's first face; throws
    // EFallbackFaceError when it holds none.
    [[nodiscard]] std::string Add(const std::string& path);

   private:
    std::vector<std::string> paths_;
  };

  AddedFiles files_;
  std::vector<LOGFONT> records_;
};

}  // namespace glyphory
