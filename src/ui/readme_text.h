// The read-me "readme.txt": Windows-1251 text that holds the help in several
// languages. A line "#language xx" (xx as a locale names the language: "ru",
// "en") starts the part of that language, which runs to the next such line;
// text before the first one is a note for people reading the file itself.
// Within a part each line is one paragraph, wrapped where it is shown; a line
// in capital letters is a heading, a line that starts with "- " an item of a
// list, and a line that starts with two blanks an example (a command, a piece
// of a file).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace glyphory {

// The line that starts a language's part, before the language's name.
inline constexpr std::string_view kReadmeLanguageMarker = "#language ";

// The part for `language` (a locale's language: "ru"); without one, the
// English part, else the first part; a text without any marker line is one
// part for every language.
[[nodiscard]] std::string_view ReadmePart(std::string_view readme, std::string_view language);

// The read-me's Windows-1251 text as Unicode lines; a line ends at CR, at LF
// or at CR LF.
[[nodiscard]] QString ReadmeText(std::string_view bytes);

enum class ReadmeLine {
  Paragraph,
  Heading,  // every letter a capital, at least two letters
  Item,     // "- " and the item
  Example,  // two blanks and the example
};

[[nodiscard]] ReadmeLine KindOfReadmeLine(const QString& line);

}  // namespace glyphory
