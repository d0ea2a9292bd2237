/*
 * Gathers each code's measurements into a font descriptor and, in the atlas layout, into packed
 * page images. Add may run from several threads and stores a code's size, origin and advance, plus
 * its trimmed piece for an atlas. Finish then builds the metrics, packs the pieces, writes the
 * pages on several threads and writes the descriptor last. PlaceInAtlas, Metrics and WritePages
 * walk the entries in the same order, so the i-th entry and places_[i] belong together.
 */
#include "batch/metrics_export.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <set>
#include <sstream>
#include <thread>

#include "batch/export_code.h"
#include "batch/glyph_pipeline.h"
#include "image/png_writer.h"
#include "platform/code_page.h"
#include "settings/charset_table.h"

namespace glyphory {

namespace {

// A charset byte missing from the table is shown as its decimal number.
std::string CharsetName(std::uint8_t value) {
  for (const CharsetRow& row : CharsetTable) {
    if (row.value == value) return row.name;
  }
  return std::to_string(value);
}

FontInfo InfoOf(const LOGFONT& record, const TPNGFont& glyph, const GlyphOptions& options, const MetricsOptions& m) {
  FontInfo info;
  info.face = Cp1251ToUtf8(record.FaceName());
  // A size in points is converted through the glyph, so the descriptor states the size in pixels.
  info.size = options.sizeInPixels ? options.size : glyph.PointsToPixels(options.size);
  // FW_BOLD is weight 700, so any weight from 700 up counts as bold.
  info.bold = record.lfWeight >= FW_BOLD;
  info.italic = record.lfItalic != 0;
  info.unicode = m.ids == DescriptorIds::Unicode;
  // With Unicode ids the charset name is left empty, while its number is still recorded.
  info.charset = info.unicode ? "" : CharsetName(record.lfCharSet);
  info.charsetNumber = record.lfCharSet;
  info.smooth = true;
  info.outline = options.edgeWidth;
  // Only an atlas puts padding between glyphs; separate glyph files report 0.
  info.spacing = m.layout == GlyphLayout::Atlas ? m.padding : 0;
  return info;
}

}  // namespace

void CheckMetricsName(std::string_view name) {
  // Refuses bytes below 0x20, DEL, slash and double quote; the cast keeps bytes of 0x80 and up
  // from reading as negative and being taken for control characters.
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/' || c == '"';
  });
  if (name.empty() || name == "." || name == ".." || control) {
    throw EMetricsNameError("The descriptor name \"" + std::string(name) +
                            "\" is not a plain file name (no \"/\", double quote or control character).");
  }
}

std::string AtlasPageName(std::string_view name, std::int32_t page) {
  // The name "font" with page 2 gives "font_2.png".
  return std::string(name) + "_" + std::to_string(page) + ".png";
}

void MetricsCollector::Add(std::int32_t code, const TPNGFont& glyph, const std::string& fileName) {
  // Trimming and the page check run outside the lock, so threads trim in parallel; only the
  // insertion is guarded, and a second Add for the same code replaces the first.
  Entry entry{fileName, glyph.Width(), glyph.Height(), glyph.OriginX(), glyph.Advance(), {}};
  if (!WritesGlyphFiles()) {
    entry.piece = TrimGlyph(glyph);
    // A piece too large for a page fails here, for its own code, before any packing.
    if (entry.piece.width > options_.pageWidth || entry.piece.height > options_.pageHeight) {
      throw EGlyphLargerThanPage(entry.piece.width, entry.piece.height, options_.pageWidth, options_.pageHeight);
    }
  }
  const std::lock_guard lock(mutex_);
  entries_[code] = std::move(entry);
}

void MetricsCollector::PlaceInAtlas(FontMetrics& metrics) {
  std::vector<const GlyphPiece*> pieces;
  // Pieces are listed in entry order, so places_[i] is the place of the i-th entry.
  for (const auto& [code, entry] : entries_) pieces.push_back(&entry.piece);
  places_ = PackPieces(pieces, options_.pageWidth, options_.pageHeight, options_.padding);
  for (std::int32_t page = 0; page < PageCount(places_); ++page) {
    metrics.pages.push_back(AtlasPageName(options_.name, page));
  }
  // Every atlas page has the full page size, so the scale is that size.
  metrics.common.scaleW = options_.pageWidth;
  metrics.common.scaleH = options_.pageHeight;
}

FontMetrics MetricsCollector::Metrics(const LOGFONT& record, const GlyphOptions& options) {
  const std::lock_guard lock(mutex_);
  FontMetrics metrics;
  // With no entries the descriptor is empty, and Finish takes that as nothing to write.
  if (entries_.empty()) return metrics;
  // A glyph of the first code gives the font at the run's size.
  const auto probe = ConstructGlyph(record, options, CodeGlyphText(entries_.begin()->first, options_.kind));
  const TFont& font = probe->Canvas().Font();
  metrics.info = InfoOf(record, *probe, options, options_);
  metrics.common.lineHeight = font.CellHeight();
  metrics.common.base = font.Ascent();
  const bool atlas = !WritesGlyphFiles();
  if (atlas) PlaceInAtlas(metrics);
  // For byte codes, the record's charset maps each byte to a code point; code-point codes are used
  // as they are.
  const std::array<char32_t, 256> bytePoints = CodePointsOfBytes(record.lfCharSet);
  const auto codePointOf = [&](std::int32_t code) {
    return options_.kind == CodeKind::CodePoint ? static_cast<char32_t>(code)
                                                : bytePoints[static_cast<unsigned char>(code)];
  };
  std::map<char32_t, std::uint32_t> idOfPoint;
  std::set<std::uint32_t> ids;
  std::size_t index = 0;
  for (const auto& [code, entry] : entries_) {
    // The index also advances for skipped entries, keeping `at` aligned with places_.
    const std::size_t at = index++;
    const char32_t point = codePointOf(code);
    const std::uint32_t id = options_.ids == DescriptorIds::Unicode ? point : static_cast<std::uint32_t>(code);
    // With Unicode ids, two byte codes can map to one point; only the first in entry order is
    // listed.
    if (point == kUndecodable || !ids.insert(id).second) continue;  // no character, or one already listed
    idOfPoint.emplace(point, id);
    GlyphMetrics g;
    g.id = id;
    g.xadvance = entry.advance;
    if (atlas) {
      g.page = places_[at].page;
      g.x = places_[at].x;
      g.y = places_[at].y;
      g.width = entry.piece.width;
      g.height = entry.piece.height;
      // The offset runs from the pen origin to the trimmed piece: piece.left 5 and originX 2 give
      // 3.
      g.xoffset = entry.piece.left - entry.originX;
      g.yoffset = entry.piece.top;
    } else {
      // Without an atlas, each listed glyph's page is its own file, indexed by its position in
      // pages, and the scale grows to the widest and tallest image.
      g.page = static_cast<std::int32_t>(metrics.pages.size());
      metrics.pages.push_back(entry.fileName);
      g.width = entry.width;
      g.height = entry.height;
      g.xoffset = -entry.originX;
      metrics.common.scaleW = std::max(metrics.common.scaleW, entry.width);
      metrics.common.scaleH = std::max(metrics.common.scaleH, entry.height);
    }
    metrics.chars.push_back(g);
  }
  // Only listed points are passed, and each pair's two points are mapped back through idOfPoint to
  // ids.
  if (options_.kerning) {
    std::vector<char32_t> points;
    for (const auto& [point, id] : idOfPoint) points.push_back(point);
    for (const PairAdjustment& pair : font.Kerning(points)) {
      metrics.kernings.push_back({idOfPoint.at(pair.first), idOfPoint.at(pair.second), pair.amount});
    }
  }
  return metrics;
}

void MetricsCollector::WritePages(const FontMetrics& metrics, const GlyphOptions& options, ExportFolder& folder,
                                  int threads) {
  std::vector<const GlyphPiece*> pieces;
  for (const auto& [code, entry] : entries_) pieces.push_back(&entry.piece);
  const auto pageCount = static_cast<std::int32_t>(metrics.pages.size());
  // Each page is claimed through the atomic counter, so exactly one thread composes it, in no
  // fixed order.
  std::atomic<std::int32_t> next{0};
  std::mutex errorMutex;
  std::exception_ptr error;
  auto work = [&] {
    for (std::int32_t page = next++; page < pageCount; page = next++) {
      try {
        auto image = ComposePage(pieces, places_, page, options_.pageWidth, options_.pageHeight, options.bitDepth);
        image->SetRowFilters(options.rowFilters);
        image->SetDeflateLevel(options.deflateLevel);
        std::ostringstream out(std::ios::binary);
        SavePNGToStream(*image, out);
        folder.Write(metrics.pages[static_cast<std::size_t>(page)], out.str());
      } catch (...) {
        const std::lock_guard lock(errorMutex);
        // Only the first failure is kept; the remaining pages are still composed and written.
        if (!error) error = std::current_exception();
      }
    }
  };
  std::vector<std::thread> workers;
  // The calling thread also works, so min(threads, pageCount) - 1 threads start: 4 threads and 2
  // pages start one, and 1 thread or 1 page starts none.
  for (int t = 1; t < std::min(threads, pageCount); ++t) {
    try {
      workers.emplace_back(work);
    } catch (const std::exception&) {
      break;  // no more threads: the calling thread works too
    }
  }
  work();
  for (auto& worker : workers) worker.join();
  // Rethrown only after every thread has joined, so no worker outlives the locals it refers to.
  if (error) std::rethrow_exception(error);
}

std::vector<std::string> MetricsCollector::Finish(const LOGFONT& record, const GlyphOptions& options,
                                                  ExportFolder& folder, int threads) {
  const FontMetrics metrics = Metrics(record, options);
  if (metrics.chars.empty()) return {};
  const std::string descriptor = FormatDescriptor(options_.format, metrics);  // refused forms fail before any page
  std::vector<std::string> written;
  // Metrics releases the lock before it returns, so the lock is taken again for the pages, which
  // read entries_ and places_.
  if (!WritesGlyphFiles()) {
    const std::lock_guard lock(mutex_);
    WritePages(metrics, options, folder, threads);
    written = metrics.pages;
  }
  // The descriptor is written after every page has succeeded; in the glyph-file layout it is the
  // only file written here.
  written.push_back(DescriptorFileName(options_.format, options_.name));
  folder.Write(written.back(), descriptor);
  return written;
}

}  // namespace glyphory
