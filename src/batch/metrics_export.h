// What an export writes besides the glyph files: the BMFont descriptor of the
// glyphs it wrote and, in the atlas layout, the pages that hold them. The run
// hands every composed glyph to a collector (from any thread) and finishes it
// once when the codes are done.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/bmfont_descriptor.h"
#include "batch/glyph_atlas.h"
#include "batch/run_host.h"
#include "glyph/png_font.h"
#include "platform/file_output.h"
#include "platform/logfont.h"

namespace glyphory {

// A descriptor name that is no plain file name.
class EMetricsNameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refuses an empty name, ".", "..", and names holding "/", a double quote or
// a control character (the text descriptor could not hold them).
void CheckMetricsName(std::string_view name);

// "<name>_<page>.png".
[[nodiscard]] std::string AtlasPageName(std::string_view name, std::int32_t page);

class MetricsCollector {
 public:
  explicit MetricsCollector(MetricsOptions options) : options_(std::move(options)) {}

  [[nodiscard]] const MetricsOptions& Options() const { return options_; }
  // Whether each glyph is still written to its own file (the files layout).
  [[nodiscard]] bool WritesGlyphFiles() const { return options_.layout == GlyphLayout::Files; }

  // Records a composed glyph of `code`, written as `fileName` in the files
  // layout. In the atlas layout keeps its trimmed image; throws
  // EGlyphLargerThanPage when it fits no page (that code fails).
  void Add(std::int32_t code, const TPNGFont& glyph, const std::string& fileName);

  // The metrics of the recorded glyphs, with the pages placed (atlas) and the
  // kerning asked of the font.
  [[nodiscard]] FontMetrics Metrics(const LOGFONT& record, const GlyphOptions& options);

  // Writes the atlas pages (on `threads` threads) and the descriptor into the
  // folder, and returns their names (the pages first); none when no glyph was
  // recorded. Throws what composing or writing throws.
  std::vector<std::string> Finish(const LOGFONT& record, const GlyphOptions& options, ExportFolder& folder,
                                  int threads);

 private:
  struct Entry {
    std::string fileName;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t originX = 0;
    std::int32_t advance = 0;
    GlyphPiece piece;
  };

  void PlaceInAtlas(FontMetrics& metrics);
  void WritePages(const FontMetrics& metrics, const GlyphOptions& options, ExportFolder& folder, int threads);

  MetricsOptions options_;
  std::mutex mutex_;
  std::map<std::int32_t, Entry> entries_;  // by code
  std::vector<PiecePlace> places_;         // atlas: by entry, in code order
};

}  // namespace glyphory
