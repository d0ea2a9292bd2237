#include "platform/pair_classes.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <utility>

namespace glyphory {

namespace {

// Data that runs past its table, or lists out of the order a binary search
// needs: the shaping library would not read it as written, so it is not
// grouped by either.
struct Unreadable {};

// Big-endian reads within one table; a read past its end is Unreadable.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}

  [[nodiscard]] std::uint32_t U8(std::size_t at) const {
    Need(at, 1);
    return static_cast<unsigned char>(data_[at]);
  }
  [[nodiscard]] std::uint32_t U16(std::size_t at) const { return U8(at) << 8 | U8(at + 1); }
  [[nodiscard]] std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
  // The bytes from `at` to the end.
  [[nodiscard]] Bytes From(std::size_t at) const {
    Need(at, 0);
    return Bytes(data_.substr(at));
  }
  [[nodiscard]] std::size_t Size() const { return data_.size(); }
  // Unreadable unless `count` bytes from `at` are in the table.
  void Need(std::size_t at, std::size_t count) const {
    if (at > data_.size() || data_.size() - at < count) {
      throw Unreadable{};
    }
  }

 private:
  std::string_view data_;
};

// Glyph ranges, each giving its glyphs a value: `base` plus `step` for each
// glyph past the range's first.
class GlyphRanges {
 public:
  struct Range {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::int64_t base = 0;
    std::int64_t step = 0;
  };

  // Adds a range after the last; ranges out of order are Unreadable.
  void Add(const Range& range) {
    if (range.first > range.last || (!ranges_.empty() && range.first <= ranges_.back().last)) {
      throw Unreadable{};
    }
    ranges_.push_back(range);
  }

  [[nodiscard]] std::optional<std::int64_t> Find(std::uint32_t glyph) const {
    const auto after = std::upper_bound(ranges_.begin(), ranges_.end(), glyph,
                                        [](std::uint32_t g, const Range& r) { return g < r.first; });
    if (after == ranges_.begin() || glyph > std::prev(after)->last) {
      return std::nullopt;
    }
    const Range& range = *std::prev(after);
    return range.base + range.step * (glyph - range.first);
  }

 private:
  std::vector<Range> ranges_;
};

// An OpenType coverage table: each glyph's coverage index.
GlyphRanges ReadCoverage(const Bytes& table) {
  GlyphRanges coverage;
  const std::uint32_t format = table.U16(0);
  const std::uint32_t count = table.U16(2);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (format == 1) {
      const std::uint32_t glyph = table.U16(4 + 2 * i);
      coverage.Add({glyph, glyph, i, 0});
    } else if (format == 2) {
      const std::size_t at = 4 + 6 * static_cast<std::size_t>(i);
      coverage.Add({table.U16(at), table.U16(at + 2), table.U16(at + 4), 1});
    } else {
      throw Unreadable{};
    }
  }
  return coverage;
}

// A run of glyphs from a first glyph, each with a 16-bit class (others: 0):
// the first glyph, the count and the classes from `at`. The form of an
// OpenType class definition's format 1 and of a `kern` class table.
GlyphRanges ReadClassArray(const Bytes& table, std::size_t at) {
  GlyphRanges classes;
  const std::uint32_t start = table.U16(at);
  const std::uint32_t count = table.U16(at + 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    classes.Add({start + i, start + i, table.U16(at + 4 + 2 * static_cast<std::size_t>(i)), 0});
  }
  return classes;
}

// An OpenType class definition: each listed glyph's class (others: 0).
GlyphRanges ReadClassDef(const Bytes& table) {
  GlyphRanges classes;
  const std::uint32_t format = table.U16(0);
  if (format == 1) {
    classes = ReadClassArray(table, 2);
  } else if (format == 2) {
    const std::uint32_t count = table.U16(2);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = 4 + 6 * static_cast<std::size_t>(i);
      classes.Add({table.U16(at), table.U16(at + 2), table.U16(at + 4), 0});
    }
  } else {
    throw Unreadable{};
  }
  return classes;
}

std::int64_t ClassOf(const GlyphRanges& classes, std::uint32_t glyph) { return classes.Find(glyph).value_or(0); }

bool Has(const std::vector<std::uint32_t>& sorted, std::uint32_t glyph) {
  return std::binary_search(sorted.begin(), sorted.end(), glyph);
}

// Sorts and dedupes a list of glyphs.
std::vector<std::uint32_t> SortedSet(std::vector<std::uint32_t> glyphs) {
  std::sort(glyphs.begin(), glyphs.end());
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  return glyphs;
}

std::size_t ValueRecordSize(std::uint32_t valueFormat) { return 2 * std::bitset<16>(valueFormat).count(); }

}  // namespace

class PairClasses::Subtable {
 public:
  virtual ~Subtable() = default;
  [[nodiscard]] virtual std::int64_t First(std::uint32_t glyph) const = 0;
  [[nodiscard]] virtual std::int64_t Second(std::uint32_t glyph) const = 0;
};

namespace {

// GPOS pair positioning, format 1: a list of second glyphs for each first
// glyph. A first glyph's class is its list (by offset), a second glyph is its
// own class when some list holds it.
class GposPairList final : public PairClasses::Subtable {
 public:
  explicit GposPairList(const Bytes& table) : coverage_(ReadCoverage(table.From(table.U16(2)))) {
    const std::size_t recordSize = 2 + ValueRecordSize(table.U16(4)) + ValueRecordSize(table.U16(6));
    const std::uint32_t setCount = table.U16(8);
    std::vector<std::uint32_t> seconds;
    for (std::uint32_t i = 0; i < setCount; ++i) {
      const std::uint32_t offset = table.U16(10 + 2 * i);
      setOffsets_.push_back(offset);
      const Bytes set = table.From(offset);
      const std::uint32_t count = set.U16(0);
      std::optional<std::uint32_t> previous;
      for (std::uint32_t p = 0; p < count; ++p) {
        const std::uint32_t second = set.U16(2 + p * recordSize);
        set.Need(2 + p * recordSize, recordSize);
        if (previous && second <= *previous) {
          throw Unreadable{};
        }
        previous = second;
        seconds.push_back(second);
      }
    }
    seconds_ = SortedSet(std::move(seconds));
  }

  std::int64_t First(std::uint32_t glyph) const override {
    const std::optional<std::int64_t> index = coverage_.Find(glyph);
    return index && *index < static_cast<std::int64_t>(setOffsets_.size()) ? setOffsets_[static_cast<std::size_t>(*index)]
                                                                           : -1;
  }
  std::int64_t Second(std::uint32_t glyph) const override { return Has(seconds_, glyph) ? glyph : -1; }

 private:
  GlyphRanges coverage_;
  std::vector<std::uint32_t> setOffsets_;
  std::vector<std::uint32_t> seconds_;
};

// Pairs by class: a value for each class of the first glyph and class of
// the second (0: every glyph the classes leave out). GPOS pair positioning's
// format 2 takes only the first glyphs of its coverage; the `kern` table's
// format 2 takes any.
class ClassPairs final : public PairClasses::Subtable {
 public:
  ClassPairs(std::optional<GlyphRanges> coverage, GlyphRanges first, GlyphRanges second)
      : coverage_(std::move(coverage)), first_(std::move(first)), second_(std::move(second)) {}

  std::int64_t First(std::uint32_t glyph) const override {
    return !coverage_ || coverage_->Find(glyph) ? ClassOf(first_, glyph) : -1;
  }
  std::int64_t Second(std::uint32_t glyph) const override { return ClassOf(second_, glyph); }

 private:
  std::optional<GlyphRanges> coverage_;  // none: every glyph may stand first
  GlyphRanges first_;
  GlyphRanges second_;
};

std::unique_ptr<PairClasses::Subtable> ReadGposClassPairs(const Bytes& table) {
  return std::make_unique<ClassPairs>(ReadCoverage(table.From(table.U16(2))), ReadClassDef(table.From(table.U16(8))),
                                      ReadClassDef(table.From(table.U16(10))));
}

// The `kern` table's format 0: a sorted list of glyph pairs.
class KernPairList final : public PairClasses::Subtable {
 public:
  explicit KernPairList(const Bytes& body) {
    const std::uint32_t count = body.U16(0);
    std::vector<std::uint32_t> firsts;
    std::vector<std::uint32_t> seconds;
    std::optional<std::uint32_t> previous;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = 8 + 6 * static_cast<std::size_t>(i);
      const std::uint32_t pair = body.U32(at);
      body.Need(at, 6);
      if (previous && pair <= *previous) {
        throw Unreadable{};
      }
      previous = pair;
      firsts.push_back(pair >> 16);
      seconds.push_back(pair & 0xFFFF);
    }
    firsts_ = SortedSet(std::move(firsts));
    seconds_ = SortedSet(std::move(seconds));
  }

  std::int64_t First(std::uint32_t glyph) const override { return Has(firsts_, glyph) ? glyph : -1; }
  std::int64_t Second(std::uint32_t glyph) const override { return Has(seconds_, glyph) ? glyph : -1; }

 private:
  std::vector<std::uint32_t> firsts_;
  std::vector<std::uint32_t> seconds_;
};

// The `kern` table's format 2: left and right class tables, with offsets
// from the subtable's start.
std::unique_ptr<PairClasses::Subtable> ReadKernClassPairs(const Bytes& subtable, std::size_t header) {
  return std::make_unique<ClassPairs>(std::nullopt, ReadClassArray(subtable.From(subtable.U16(header + 2)), 0),
                                      ReadClassArray(subtable.From(subtable.U16(header + 4)), 0));
}

// The `kern` table's format 3: a class byte for every glyph up to a count.
class KernClassArrays final : public PairClasses::Subtable {
 public:
  explicit KernClassArrays(const Bytes& body) {
    const std::uint32_t glyphs = body.U16(0);
    const std::size_t values = 6 + 2 * static_cast<std::size_t>(body.U8(2));
    for (std::uint32_t g = 0; g < glyphs; ++g) {
      left_.push_back(static_cast<std::uint8_t>(body.U8(values + g)));
      right_.push_back(static_cast<std::uint8_t>(body.U8(values + glyphs + g)));
    }
  }

  std::int64_t First(std::uint32_t glyph) const override { return glyph < left_.size() ? left_[glyph] : -1; }
  std::int64_t Second(std::uint32_t glyph) const override { return glyph < right_.size() ? right_[glyph] : -1; }

 private:
  std::vector<std::uint8_t> left_;
  std::vector<std::uint8_t> right_;
};

// The pair subtables of one GPOS lookup (pair positioning, or extensions
// of it); Unreadable for any other kind.
std::vector<std::unique_ptr<PairClasses::Subtable>> ReadPairLookup(const Bytes& lookup) {
  const std::uint32_t type = lookup.U16(0);
  const std::uint32_t count = lookup.U16(4);
  std::vector<std::unique_ptr<PairClasses::Subtable>> subtables;
  for (std::uint32_t i = 0; i < count; ++i) {
    Bytes subtable = lookup.From(lookup.U16(6 + 2 * i));
    if (type == 9) {  // an extension: the real subtable behind a 32-bit offset
      if (subtable.U16(0) != 1 || subtable.U16(2) != 2) {
        throw Unreadable{};
      }
      subtable = subtable.From(subtable.U32(4));
    } else if (type != 2) {
      throw Unreadable{};
    }
    const std::uint32_t format = subtable.U16(0);
    if (format == 1) {
      subtables.push_back(std::make_unique<GposPairList>(subtable));
    } else if (format == 2) {
      subtables.push_back(ReadGposClassPairs(subtable));
    } else {
      throw Unreadable{};
    }
  }
  return subtables;
}

}  // namespace

// The glyph definitions' classes, as read.
class PairClasses::Ranges : public GlyphRanges {
 public:
  explicit Ranges(GlyphRanges ranges) : GlyphRanges(std::move(ranges)) {}
};

PairClasses::PairClasses(std::string_view gpos, const std::vector<unsigned>& lookups, std::string_view kern,
                         std::string_view gdef) {
  ReadGpos(gpos, lookups);
  ReadKern(kern);
  ReadGdef(gdef);
}

void PairClasses::ReadGdef(std::string_view gdef) {
  if (gdef.empty()) {
    return;
  }
  try {
    const Bytes table(gdef);
    const std::uint32_t offset = table.U16(4);
    if (offset != 0) {
      glyphClasses_ = std::make_unique<Ranges>(ReadClassDef(table.From(offset)));
    }
  } catch (const Unreadable&) {
    allRead_ = false;
  }
}

std::int64_t PairClasses::GlyphClass(std::uint32_t glyph) const {
  if (!glyphClasses_) {
    return 0;
  }
  const std::int64_t value = ClassOf(*glyphClasses_, glyph);
  return value >= 1 && value <= 4 ? value : 0;  // other numbers are no class
}

PairClasses::~PairClasses() = default;

void PairClasses::ReadGpos(std::string_view gpos, const std::vector<unsigned>& lookups) {
  const Bytes table(gpos);
  for (const unsigned index : lookups) {
    try {
      const Bytes list = table.From(table.U16(8));
      if (index >= list.U16(0)) {
        throw Unreadable{};
      }
      auto read = ReadPairLookup(list.From(list.U16(2 + 2 * static_cast<std::size_t>(index))));
      std::move(read.begin(), read.end(), std::back_inserter(subtables_));
    } catch (const Unreadable&) {
      allRead_ = false;
    }
  }
}

void PairClasses::ReadKern(std::string_view kern) {
  if (kern.empty()) {
    return;
  }
  try {
    const Bytes table(kern);
    const bool apple = table.U16(0) == 1;  // version 1.0 (32 bits) in Apple's form
    const std::size_t header = apple ? 8 : 6;
    const std::uint32_t count = apple ? table.U32(4) : table.U16(2);
    std::size_t at = apple ? 8 : 4;
    for (std::uint32_t t = 0; t < count && at < table.Size(); ++t) {
      const Bytes subtable = table.From(at);
      const std::uint32_t length = apple ? subtable.U32(0) : subtable.U16(2);
      const std::uint32_t format = apple ? subtable.U8(5) : subtable.U8(4);
      if (format == 0) {
        subtables_.push_back(std::make_unique<KernPairList>(subtable.From(header)));
      } else if (format == 2) {
        subtables_.push_back(ReadKernClassPairs(subtable, header));
      } else if (format == 3 && apple) {
        subtables_.push_back(std::make_unique<KernClassArrays>(subtable.From(header)));
      } else {
        throw Unreadable{};
      }
      if (length < header) {
        break;  // no length to follow: no subtable can come after it
      }
      at += length;
    }
  } catch (const Unreadable&) {
    allRead_ = false;
  }
}

PairKey PairClasses::Key(std::uint32_t glyph) const {
  PairKey key;
  key.reserve(2 * subtables_.size());
  for (const auto& subtable : subtables_) {
    key.push_back(subtable->First(glyph));
  }
  for (const auto& subtable : subtables_) {
    key.push_back(subtable->Second(glyph));
  }
  return key;
}

}  // namespace glyphory
