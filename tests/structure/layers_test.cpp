// The folders of src/ are layers; a file may include only from its own layer
// and the layers below it. These tests read the include lines of the tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// What each folder may include: itself and the layers below it.
const std::map<std::string, std::set<std::string>>& AllowedFolders() {
  // Each folder lists itself and the folders below it; ui and cli sit side by side, so neither may
  // include the other, and only app may include ui.
  static const std::map<std::string, std::set<std::string>> table = {
      {"platform", {"platform"}},
      {"image", {"platform", "image"}},
      {"settings", {"platform", "settings"}},
      {"glyph", {"platform", "image", "settings", "glyph"}},
      {"batch", {"platform", "image", "settings", "glyph", "batch"}},
      {"cli", {"platform", "image", "settings", "glyph", "batch", "cli"}},
      {"ui", {"platform", "image", "settings", "glyph", "batch", "ui"}},
      {"app", {"platform", "image", "settings", "glyph", "batch", "ui", "app"}},
  };
  return table;
}

// Folders whose code builds without the window toolkit.
const std::set<std::string> kQtFree = {"platform", "image", "settings", "glyph", "batch", "cli"};

// What an include line names: the text between its quotes or angle
// brackets, with `quoted` telling which; nothing for other lines.
struct Include {
  // The text between the delimiters, e.g. glyph/png_font.h for #include "glyph/png_font.h".
  std::string target;
  // True for double quotes, false for angle brackets.
  bool quoted = false;
};

// Blanks are skipped before the # and between it and include, so "  #  include" counts; a line
// whose first non-blank is / (a comment) gives nothing.
std::optional<Include> IncludeOf(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') {
    return std::nullopt;
  }
  at = line.find_first_not_of(" \t", at + 1);
  // compare returns nonzero when fewer than seven characters remain, so a line cut short after the
  // # is rejected.
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) {
    return std::nullopt;
  }
  at = line.find_first_not_of(" \t", at + 7);
  // Only a double quote or < may open the target; an include of a macro name gives nothing.
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) {
    return std::nullopt;
  }
  const char close = line[at] == '"' ? '"' : '>';
  // A line with no closing delimiter is not counted.
  const std::size_t end = line.find(close, at + 1);
  if (end == std::string::npos) {
    return std::nullopt;
  }
  // For #include <hb.h>, at is the index of < and end that of >, so the substring is hb.h.
  return Include{line.substr(at + 1, end - at - 1), close == '"'};
}

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Whether an include breaks the layering of a file in `folder`.
bool Breaks(const std::string& folder, const std::set<std::string>& allowed, const Include& include) {
  const std::size_t slash = include.target.find('/');
  // A quoted path with a folder is judged by its first segment alone: image/canvas.h including
  // settings/ini_store.h gives settings, which is absent from image's set, so it breaks.
  if (include.quoted && slash != std::string::npos) {
    return allowed.count(include.target.substr(0, slash)) == 0;
  }
  // A quoted name without a slash never breaks.
  if (include.quoted) {
    return false;
  }
  // In folders built without the toolkit, any angle-bracket header starting with Q breaks, e.g.
  // <QString> in batch.
  if (kQtFree.count(folder) != 0 && StartsWith(include.target, "Q")) {
    return true;
  }
  // FreeType, fontconfig and HarfBuzz headers may be included only from platform; any other
  // angle-bracket include, such as <string>, passes.
  const bool engine = include.target == "ft2build.h" || StartsWith(include.target, "fontconfig/") ||
                      include.target == "hb.h" || StartsWith(include.target, "hb-") ||
                      StartsWith(include.target, "harfbuzz/");
  return folder != "platform" && engine;
}

// One line of src/ that breaks the layering, as "folder/file:line: text".
std::vector<std::string> LayerViolations(const fs::path& srcRoot) {
  std::vector<std::string> found;
  // Every regular file counts, whatever its extension.
  for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    const fs::path relative = fs::relative(entry.path(), srcRoot);
    // The first segment of the path under srcRoot names the layer; a file placed directly in
    // srcRoot would give its own name here and fall outside the table.
    const std::string folder = relative.begin()->string();
    const auto allowed = AllowedFolders().find(folder);
    if (allowed == AllowedFolders().end()) {
      // Such a file is reported once and its lines are not read, as the extras/tool.cpp case
      // shows.
      found.push_back(relative.string() + ": a folder outside the layer table");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    // Line numbers count from 1.
    for (int number = 1; std::getline(in, line); ++number) {
      const std::optional<Include> include = IncludeOf(line);
      if (include && Breaks(folder, allowed->second, *include)) {
        found.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
      }
    }
  }
  return found;
}

TEST(Layers, NoFileOfTheTreeIncludesFromALayerAboveItsOwn) {
  const auto violations = LayerViolations(fs::path(GLYPHORY_SOURCE_DIR) / "src");
  std::string listed;
  for (const auto& v : violations) {
    listed += v + "\n";
  }
  // The failure message lists each violation on a line of its own.
  EXPECT_TRUE(violations.empty()) << listed;
}

struct PlantedInclude {
  const char* file;
  const char* line;
  bool violates;
};

class PlantedIncludes : public ::testing::TestWithParam<PlantedInclude> {};

TEST_P(PlantedIncludes, AreFoundExactlyWhenTheyPointUp) {
  const auto& c = GetParam();
  glyphory::test::TempDir dir;
  // The planted file is the only file in its src tree, so the count is exactly its own violations.
  const fs::path file = fs::path(dir.Path()) / "src" / c.file;
  fs::create_directories(file.parent_path());
  // The include sits on the second line, after a comment line.
  std::ofstream(file) << "// a unit\n" << c.line << "\n";
  EXPECT_EQ(LayerViolations(fs::path(dir.Path()) / "src").size(), c.violates ? 1u : 0u) << c.file << " " << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlantedIncludes,
    ::testing::Values(PlantedInclude{"image/canvas.h", "#include \"glyph/png_font.h\"", true},
                      PlantedInclude{"image/canvas.h", "#include \"settings/ini_store.h\"", true},
                      PlantedInclude{"image/canvas.h", "#include \"platform/text_service.h\"", false},
                      PlantedInclude{"platform/code_page.h", "#include \"image/png_object.h\"", true},
                      PlantedInclude{"batch/run.cpp", "#include \"cli/cli_options.h\"", true},
                      PlantedInclude{"ui/main_window.cpp", "#include \"cli/cli_host.h\"", true},
                      PlantedInclude{"ui/main_window.cpp", "#include \"batch/export_run.h\"", false},
                      PlantedInclude{"app/main.cpp", "#include \"ui/main_window.h\"", false},
                      PlantedInclude{"glyph/png_font.cpp", "  #  include \"batch/char_map.h\"", true},
                      PlantedInclude{"batch/export_run.cpp", "#include <QString>", true},
                      PlantedInclude{"cli/main.cpp", "#include <QCoreApplication>", true},
                      PlantedInclude{"ui/dialogs.cpp", "#include <QMessageBox>", false},
                      PlantedInclude{"glyph/png_font.cpp", "#include <ft2build.h>", true},
                      PlantedInclude{"batch/kerning.cpp", "#include <hb.h>", true},
                      PlantedInclude{"batch/kerning.cpp", "#include <harfbuzz/hb-ot.h>", true},
                      PlantedInclude{"platform/kerning.cpp", "#include <hb-ot.h>", false},
                      PlantedInclude{"glyph/png_font.cpp", "// #include \"batch/char_map.h\" is not a line of code", false},
                      PlantedInclude{"platform/text_service.cpp", "#include <ft2build.h>", false},
                      PlantedInclude{"extras/tool.cpp", "#include <string>", true}));

}  // namespace
