// Kerning of one face of a font file: the pair adjustments HarfBuzz's shaping
// applies with the face's `kern` feature (GPOS), or its old `kern` table when
// GPOS has no kerning, in whole pixels at a size. The shaping library stays
// inside this unit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glyphory {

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

  // The code points whose glyphs take part in pair positioning (in a GPOS
  // `kern` lookup or a pair of the `kern` table), in the order given; only
  // pairs of these can have an adjustment.
  [[nodiscard]] std::vector<char32_t> Participants(const std::vector<char32_t>& codePoints) const;

  // Every ordered pair of the code points with a non-zero adjustment: the
  // advance of the two shaped with the `kern` feature minus without it, in
  // font units, scaled to pixels and rounded. Only participants are shaped.
  [[nodiscard]] std::vector<PairAdjustment> Pairs(const std::vector<char32_t>& codePoints) const;

  // The same difference for one pair, in font units.
  [[nodiscard]] std::int32_t PairUnits(char32_t first, char32_t second) const;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  double pixelsPerUnit_ = 0;
};

}  // namespace glyphory
