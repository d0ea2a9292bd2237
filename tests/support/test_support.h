// Helpers shared by the test suites: scratch folders and the test fonts.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace glyphory::test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  [[nodiscard]] std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Path of a font file of the DejaVu family, e.g. "DejaVuSans.ttf".
std::string TestFontPath(const std::string& fileName = "DejaVuSans.ttf");

// The whole content of a file (empty when it cannot be read).
std::string ReadFileBytes(const std::string& path);
// Writes bytes to a file, replacing it.
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The names of the entries of a folder.
std::set<std::string> FilesIn(const std::filesystem::path& folder);

// Creates an empty settings file "empty.ini" in the folder and returns its
// path: glyphory-cli given it starts from the built-in defaults, whatever
// settings file lies beside the program.
std::string EmptySettingsFile(const TempDir& dir);

// Writes a tiny TrueType font (the fuzz seed "a-triangle") made hostile: 16
// units per em, a win ascent of 1 and no descent, every advance 32767 units,
// so that a glyph of an ordinary size is millions of pixels wide.
void WriteWideFont(const std::string& path);

// Writes the emoji sequence face of tests/support/sequence_font.py (made with
// fontTools): its GSUB joins U+1F469 U+200D U+1F33E, U+1F1FA U+1F1E6 and
// U+0031 U+FE0F U+20E3 into one glyph each; every glyph is one rectangle of a
// width of its own (the kSequence...Ink widths below). Fails the test when it cannot.
void WriteSequenceFont(const std::string& path);
// The ink widths, in font units at 1000 per em, of the face's glyphs that
// the tests tell apart.
inline constexpr int kSequenceFarmerInk = 900;
inline constexpr int kSequenceFlagInk = 860;
inline constexpr int kSequenceKeycapInk = 820;
inline constexpr int kSequenceWomanInk = 300;

}  // namespace glyphory::test
