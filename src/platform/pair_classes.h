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
  // `gpos` and `kern` are the face's tables (empty when absent); `lookups`
  // the indices of the GPOS lookups that kerning uses.
  PairClasses(std::string_view gpos, const std::vector<unsigned>& lookups, std::string_view kern);
  ~PairClasses();
  PairClasses(const PairClasses&) = delete;
  PairClasses& operator=(const PairClasses&) = delete;

  // The GPOS lookups that were not read: other kinds than pair positioning
  // (contextual kerning), or pair lookups whose data is out of bounds or out
  // of order. Their glyphs must each be taken on their own.
  [[nodiscard]] const std::vector<unsigned>& UnreadLookups() const { return unreadLookups_; }
  // False when the `kern` table could not be read: then no two glyphs may be
  // assumed to kern alike.
  [[nodiscard]] bool KernTableRead() const { return kernTableRead_; }

  // The glyph's class in every subtable read, as the first or the second
  // glyph of a pair (-1 where the subtable does not take it there).
  [[nodiscard]] PairKey FirstKey(std::uint32_t glyph) const;
  [[nodiscard]] PairKey SecondKey(std::uint32_t glyph) const;

  class Subtable;

 private:
  void ReadGpos(std::string_view gpos, const std::vector<unsigned>& lookups);
  void ReadKern(std::string_view kern);

  std::vector<std::unique_ptr<Subtable>> subtables_;
  std::vector<unsigned> unreadLookups_;
  bool kernTableRead_ = true;
};

}  // namespace glyphory
