// Kerning of one face of a font file: the pair adjustments HarfBuzz's shaping
// applies with the face's `kern` feature (GPOS), or its old `kern` table when
// GPOS has no kerning, in whole pixels at a size. The shaping library stays
// inside this unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace glyphory {

// Kerning that would list more pairs, or shape more, than a descriptor can
// sensibly hold or a run can wait for. The error keeps which limit it passed
// and the limit, in pairs.
class EKerningTooLarge : public std::runtime_error {
 public:
  enum class Kind {
    Pairs,   // more pairs than a descriptor sensibly holds
    Shapes,  // more pairs to shape than a run can wait for
  };
  EKerningTooLarge(Kind kind, std::size_t limit);
  [[nodiscard]] Kind WhatKind() const { return kind_; }
  [[nodiscard]] std::size_t Limit() const { return limit_; }

 private:
  Kind kind_;
  std::size_t limit_;
};

struct PairAdjustment {
  char32_t first = 0;
  char32_t second = 0;
  std::int32_t amount = 0;  // pixels, added to the first glyph's advance

  friend bool operator==(const PairAdjustment&, const PairAdjustment&) = default;
};

class KerningSource {
 public:
  // The face `faceIndex` of the font file's bytes, measured at `pixelsPerEm`.
  KerningSource(std::shared_ptr<const std::string> bytes, long faceIndex, double pixelsPerEm);
  ~KerningSource();
  KerningSource(const KerningSource&) = delete;
  KerningSource& operator=(const KerningSource&) = delete;

  // Every ordered pair of the code points the face maps with a non-zero
  // adjustment, first by first point then by second, in list order: the
  // advance of the two shaped with the `kern` feature minus without it, in
  // font units, scaled to pixels and rounded. Points that the face's tables
  // sort into one kind kern alike, so one pair is shaped for each two kinds.
  // `poll` is called now and then and may throw to abandon the work. Throws
  // EKerningTooLarge past a million pairs, or when so many kinds would take
  // more than sixteen million shapings.
  [[nodiscard]] std::vector<PairAdjustment> Pairs(const std::vector<char32_t>& codePoints,
                                                  const std::function<void()>& poll = {}) const;

  // Whether the face maps the code point to a glyph (only those kern).
  [[nodiscard]] bool Maps(char32_t codePoint) const;
  // The difference for one pair, in font units, and in rounded pixels.
  [[nodiscard]] std::int32_t PairUnits(char32_t first, char32_t second) const;
  [[nodiscard]] std::int32_t PairPixels(char32_t first, char32_t second) const;

 private:
  struct Handles;
  struct Mapped;
  [[nodiscard]] Mapped MapPoints(const std::vector<char32_t>& codePoints) const;
  [[nodiscard]] std::vector<std::vector<std::int64_t>> KeysOf(const Mapped& mapped) const;

  std::unique_ptr<Handles> handles_;
  double pixelsPerUnit_ = 0;
};

}  // namespace glyphory
