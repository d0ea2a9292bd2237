// How a face's pair-kerning tables sort its glyphs. Two glyphs with the same
// first key kern alike wherever they stand first in a pair, two with the same
// second key alike wherever they stand second, so one pair of each two keys
// stands for all of them. Read from the GPOS pair-positioning lookups (plain
// pair lists and class pairs, also behind extension lookups) and from the
// old `kern` table's pair lists and class tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace glyphory {

using PairKey = std::vector<std::int64_t>;

class PairClasses {
 public:
  // `gpos`, `kern` and `gdef` are the face's tables (empty when absent);
  // `lookups` the indices of the GPOS lookups that kerning uses.
  PairClasses(std::string_view gpos, const std::vector<unsigned>& lookups, std::string_view kern,
              std::string_view gdef);
  ~PairClasses();
  PairClasses(const PairClasses&) = delete;
  PairClasses& operator=(const PairClasses&) = delete;

  // False when some table could not be read: a GPOS kerning lookup of
  // another kind than pair positioning (contextual kerning), or data out of
  // bounds or out of the order a binary search needs, in any of the tables.
  // Then no two glyphs may be assumed to kern alike.
  [[nodiscard]] bool AllRead() const { return allRead_; }

  // The glyph's class in the glyph definitions (0: none; base, ligature,
  // mark and component glyphs are classes 1 to 4).
  [[nodiscard]] std::int64_t GlyphClass(std::uint32_t glyph) const;

  // The glyph's class in every subtable read as the first glyph of a pair,
  // then as the second (-1 where the subtable does not take it there).
  [[nodiscard]] PairKey Key(std::uint32_t glyph) const;

  class Subtable;

 private:
  void ReadGpos(std::string_view gpos, const std::vector<unsigned>& lookups);
  void ReadKern(std::string_view kern);
  void ReadGdef(std::string_view gdef);

  class Ranges;
  std::vector<std::unique_ptr<Subtable>> subtables_;
  std::unique_ptr<Ranges> glyphClasses_;
  bool allRead_ = true;
};

}  // namespace glyphory
