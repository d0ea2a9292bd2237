/*
 * Takes each code's result from worker threads into three sinks. FileSink writes one file per code
 * into the folder RunFolder holds. AtlasSink keeps each glyph's trimmed ink, then packs it and
 * writes pages. DescriptorSink records each code's metrics for a BMFont descriptor. The atlas and
 * descriptor maps are keyed by code, and when entries arrive out of list order the larger entry
 * index stands. Pack must run before the atlas's page count, sizes, places, names or pages are
 * read, and Describe reads them through its AtlasSink pointer.
 */
#include "batch/export_sinks.h"

#include <algorithm>
#include <array>
#include <set>

#include "batch/export_code.h"
#include "batch/stop_flag.h"
#include "batch/worker_pool.h"
#include "image/alpha_passes.h"
#include "platform/code_page.h"
#include "settings/charset_table.h"

namespace glyphory {

namespace {

// Returns the first CharsetTable row's name for the byte; a byte with no row is named by its
// decimal value, so 7 without a row gives "7".
std::string CharsetName(std::uint8_t value) {
  for (const CharsetRow& row : CharsetTable) {
    if (row.value == value) {
      return row.name;
    }
  }
  return std::to_string(value);
}

// Builds the descriptor's info block from the run's LOGFONT and options. Bold needs a weight of at
// least FW_BOLD, a charset name is given only when ids are not Unicode, and spacing is the padding
// only in the atlas layout.
FontInfo InfoOf(const RunFont& font, const GlyphOptions& glyph, const MetricsOptions& m) {
  const LOGFONT& record = font.Record();
  FontInfo info;
  info.face = Cp1251ToUtf8(record.FaceName());
  info.size = font.PixelSize();
  info.bold = record.lfWeight >= FW_BOLD;
  info.italic = record.lfItalic != 0;
  info.unicode = m.ids == DescriptorIds::Unicode;
  info.charset = info.unicode ? "" : CharsetName(record.lfCharSet);
  info.charsetNumber = record.lfCharSet;
  info.smooth = true;
  info.outline = glyph.fieldSpread != 0 ? 0 : glyph.edgeWidth;  // a field has no edging
  info.spacing = m.layout == GlyphLayout::Atlas ? m.padding : 0;
  return info;
}

// Page numbers of a list of any length (at most 1,114,080 codes, one a page)
// take at most 7 digits: "_" + 7 digits + ".png" is the longest suffix of a
// descriptor's name (".json" is shorter).
constexpr std::size_t kLongestNameSuffix = 12;

// Whether a descriptor can name the text: no double quote, control character
// or DEL, and well-formed UTF-8.
bool DescriptorCanHold(std::string_view text) {
  const bool unfit = std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"';
  });
  return !unfit && IsValidUtf8(text);
}

// The text with control characters and DEL shown as "?" (and, when it is not
// UTF-8, every byte above ASCII), for a message about a name that may hold
// them.
std::string Printable(std::string_view text) {
  // UTF-8 validity is judged once for the whole text before any byte is replaced, so valid
  // multi-byte characters survive; "a\tb" shows as "a?b".
  const bool utf8 = IsValidUtf8(text);
  std::string shown(text);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || (byte > 0x7F && !utf8)) {
      c = '?';
    }
  }
  return shown;
}

// Keeps `value` under `code` unless a later entry of the list holds it
// already: workers may finish codes out of list order.
template <typename Value>
void KeepLatest(std::map<std::int32_t, Value>& values, std::int32_t code, Value value) {
  // try_emplace inserts only a new code. An existing value is replaced when its index is not
  // larger, so with entries 3 and 7 for one code, 7 stands in either arrival order, and an equal
  // index replaces the earlier value.
  const auto [at, inserted] = values.try_emplace(code, value);
  if (!inserted && at->second.entryIndex <= value.entryIndex) {
    at->second = std::move(value);
  }
}

}  // namespace

EMetricsNameError EMetricsNameError::NotPlain(const std::string& shownName) {
  EMetricsNameError error(Kind::NotPlain, "The descriptor name \"" + shownName +
                                              "\" is not a plain file name (no \"/\", double quote, control "
                                              "character or text that is not UTF-8).");
  error.name_ = shownName;
  return error;
}

EMetricsNameError EMetricsNameError::TooLong(std::size_t length, std::size_t maxLength) {
  EMetricsNameError error(Kind::TooLong, "The descriptor name is " + std::to_string(length) +
                                             " bytes long: with its longest page name it passes the " +
                                             std::to_string(maxLength) + " bytes a file name may have.");
  error.length_ = length;
  error.maxLength_ = maxLength;
  return error;
}

EMetricsNameError EMetricsNameError::NamesNotDescribable() {
  return EMetricsNameError(Kind::NamesNotDescribable,
                           "The PNG name format gives file names a descriptor cannot hold (no double quote, control "
                           "character or text that is not UTF-8).");
}

void CheckMetricsName(std::string_view name) {
  // A name with a slash or an unfit byte, an empty name, "." and ".." are refused; the message
  // goes through Printable so control bytes never reach it.
  const bool refused = std::any_of(name.begin(), name.end(), [](char c) { return c == '/'; }) ||
                       !DescriptorCanHold(name) || name.empty() || name == "." || name == "..";
  if (refused) {
    throw EMetricsNameError::NotPlain(Printable(name));
  }
  // Checked only for a plain name, and always with the longest suffix: a name is refused when its
  // bytes plus 12 pass kMaxFileNameBytes, however few pages the run would write.
  if (name.size() + kLongestNameSuffix > kMaxFileNameBytes) {
    throw EMetricsNameError::TooLong(name.size(), kMaxFileNameBytes);
  }
}

void CheckDescribedNameFormat(std::string_view format) {
  // Only the descriptor check applies here; unlike a descriptor name, a format is not refused for
  // a slash.
  if (!DescriptorCanHold(format)) {
    throw EMetricsNameError::NamesNotDescribable();
  }
}

ExportFolder& RunFolder::Open(const std::string& folderText) {
  // The lock lets concurrent workers share one open folder: the first caller opens and holds it,
  // and the rest get the same object.
  const std::lock_guard lock(mutex_);
  // The old folder is reset before the new one is emplaced, so it is let go before the next folder
  // is held.
  if (!folder_ || folder_->Folder() != folderText) {
    folder_.reset();
    folder_.emplace(folderText);
    try {
      folder_->HoldForExport();
    } catch (...) {
      folder_.reset();  // nothing goes into a folder another export holds; the next use asks again
      throw;
    }
  }
  // The reference lasts until a later Open with other text or Close resets folder_, and callers
  // write through it after the lock is released.
  return *folder_;
}

void RunFolder::Close() {
  const std::lock_guard lock(mutex_);
  folder_.reset();
}

void FileSink::Write(const std::string& name, const std::string& bytes, const std::string& folderText) {
  // The write comes first, so a write that throws leaves FilesWritten unchanged.
  folder_.Open(folderText).Write(name, bytes);
  // The NUL keeps ("a", "bc") and ("ab", "c") apart, and the set counts a file that two codes
  // wrote only once.
  std::string key = folderText;
  key += '\0';
  key += name;
  const std::lock_guard lock(mutex_);
  written_.insert(std::move(key));
}

std::size_t FileSink::FilesWritten() const {
  const std::lock_guard lock(mutex_);
  return written_.size();
}

bool DescriptorNames(std::int32_t code, CodeKind kind, DescriptorIds ids,
                     const std::array<char32_t, 256>& bytePoints) {
  // With code ids every code is named; only Unicode ids need a character, so only then is a code
  // without one left out.
  return ids != DescriptorIds::Unicode || ExportCodePoint(code, kind, bytePoints).has_value();
}

void AtlasSink::Take(const CodeResult& result, std::size_t entryIndex) {
  // Trimming and the size check against the options' page size run outside the lock, so workers
  // copy ink in parallel and only the map update is serialized.
  GlyphPiece piece = TrimGlyph(*result.image, result.ink);
  if (piece.width > options_.pageWidth || piece.height > options_.pageHeight) {
    throw EGlyphLargerThanPage(piece.width, piece.height, options_.pageWidth, options_.pageHeight);
  }
  const std::lock_guard lock(mutex_);
  KeepLatest(kept_, result.code, Kept{entryIndex, std::move(piece), {}});
}

std::vector<const GlyphPiece*> AtlasSink::Pieces() const {
  // These are pointers into kept_ in code order; they hold only while the map is unchanged, hence
  // the callers' lock.
  std::vector<const GlyphPiece*> pieces;
  pieces.reserve(kept_.size());
  for (const auto& [code, kept] : kept_) {
    pieces.push_back(&kept.piece);
  }
  return pieces;
}

// With the stop check as the poll, a stop requested while packing ends it with ERunStopped.
void AtlasSink::Pack() { Pack(ThrowIfStopRequested); }

void AtlasSink::Pack(const std::function<void()>& poll) {
  const std::lock_guard lock(mutex_);
  // Places come back in the order of Pieces(), which is the map's code order, so the loop below
  // hands them out by index.
  FittedPages fitted =
      PackToFit(Pieces(), options_.pageWidth, options_.pageHeight, options_.padding, options_.powerOfTwo, poll);
  places_ = std::move(fitted.places);
  pageWidth_ = fitted.width;
  pageHeight_ = fitted.height;
  // This is never below 1, since PageCount counts page 0 even when no glyph is kept.
  pageCount_ = glyphory::PageCount(places_);
  std::size_t index = 0;
  for (auto& [code, kept] : kept_) {
    kept.place = places_[index++];
  }
}

std::int32_t AtlasSink::PageCount() const {
  const std::lock_guard lock(mutex_);
  return pageCount_;
}

std::int32_t AtlasSink::PageWidth() const {
  const std::lock_guard lock(mutex_);
  return pageWidth_;
}

std::int32_t AtlasSink::PageHeight() const {
  const std::lock_guard lock(mutex_);
  return pageHeight_;
}

std::vector<AtlasGlyph> AtlasSink::Glyphs() const {
  const std::lock_guard lock(mutex_);
  std::vector<AtlasGlyph> glyphs;
  glyphs.reserve(kept_.size());
  for (const auto& [code, kept] : kept_) {
    // Width and height are the trimmed piece's, so a glyph without ink reports 0 x 0.
    glyphs.push_back({code, kept.place.page, kept.place.x, kept.place.y, kept.piece.width, kept.piece.height});
  }
  return glyphs;
}

std::unique_ptr<TPNGObject> AtlasSink::ComposePage(std::int32_t page, int bitDepth) const {
  // MakePage takes no lock of its own; std::mutex is not recursive, so the lock is taken here once
  // around it.
  const std::lock_guard lock(mutex_);
  return MakePage(Pieces(), page, bitDepth);
}

std::unique_ptr<TPNGObject> AtlasSink::MakePage(const std::vector<const GlyphPiece*>& pieces, std::int32_t page,
                                                int bitDepth) const {
  auto image = glyphory::ComposePage(pieces, places_, page, pageWidth_, pageHeight_, bitDepth);
  if (alpha_ == AlphaModel::Straight) {
    BleedIntoTransparent(*image);
  }
  return image;
}

std::optional<PiecePlace> AtlasSink::PlaceOf(std::int32_t code) const {
  const std::lock_guard lock(mutex_);
  const auto found = kept_.find(code);
  // A code the atlas never took has no place, for example one whose ink was larger than a page.
  if (found == kept_.end()) {
    return std::nullopt;
  }
  return found->second.place;
}

std::vector<std::string> AtlasSink::PageNames(std::string_view extension) const {
  std::vector<std::string> names;
  // The max keeps the width at 1 when there are no pages; one page gives "_0", and no pages give
  // no names.
  const std::size_t width = std::to_string(std::max(pageCount_ - 1, 0)).size();
  for (std::int32_t page = 0; page < pageCount_; ++page) {
    std::string number = std::to_string(page);
    number.insert(0, width - number.size(), '0');
    names.push_back(options_.name + "_" + number + std::string(extension));
  }
  return names;
}

void AtlasSink::WritePages(const ImageEncoder& encoder, ExportFolder& folder, int threads,
                           const std::function<void()>& pageWritten) const {
  // The lock is held for the whole write, so no Take or Pack changes the pieces while workers
  // compose pages from them.
  const std::lock_guard lock(mutex_);
  const std::vector<const GlyphPiece*> pieces = Pieces();
  const std::vector<std::string> names = PageNames(encoder.Extension());
  ParallelFor(pageCount_, threads, [&](int page) {
    // The stop is checked before each page and passed to the encoder, so a stop ends the work
    // between pages or inside one.
    ThrowIfStopRequested();
    auto image = MakePage(pieces, page, encoder.BitDepth());
    folder.Write(names[static_cast<std::size_t>(page)], encoder.Encode(*image, ThrowIfStopRequested));
    if (pageWritten) {
      // This runs on whichever worker wrote the page, possibly on several workers at once.
      pageWritten();
    }
  });
}

void DescriptorSink::Take(const CodeResult& result, std::size_t entryIndex) {
  // Only sizes, origin, advance, ink box and face are copied; the image itself is not kept.
  Recorded recorded{entryIndex,     result.name,    result.image->Width(), result.image->Height(),
                    result.originX, result.originY, result.advance, result.ink, result.face};
  const std::lock_guard lock(mutex_);
  KeepLatest(recorded_, result.code, std::move(recorded));
}

bool DescriptorSink::Empty() const {
  const std::lock_guard lock(mutex_);
  return recorded_.empty();
}

std::string DescriptorSink::FileName() const { return DescriptorFileName(options_.format, options_.name); }

FontMetrics DescriptorSink::Describe(const RunFont& font, const GlyphOptions& glyph, const AtlasSink* atlas,
                                     std::string_view pageExtension) const {
  const std::lock_guard lock(mutex_);
  FontMetrics metrics;
  metrics.info = InfoOf(font, glyph, options_);
  metrics.common.lineHeight = font.LineHeight();
  metrics.common.base = font.Ascent();
  // The range spans both sides of the edge: a spread of 4 gives 8, and no field gives 0.
  metrics.distanceRange = 2 * glyph.fieldSpread;
  if (atlas != nullptr) {
    metrics.pages = atlas->PageNames(pageExtension);
    metrics.common.scaleW = atlas->PageWidth();
    metrics.common.scaleH = atlas->PageHeight();
  }
  const std::array<char32_t, 256> bytePoints = CodePointsOfBytes(font.Record().lfCharSet);
  std::map<char32_t, std::uint32_t> idOfPoint;
  std::set<std::uint32_t> ids;
  // recorded_ is walked in code order, so when two codes yield one id, the lower code is listed
  // and the other skipped.
  for (const auto& [code, entry] : recorded_) {
    // A code without a character is listed by its code (it takes part in no
    // kerning); by Unicode ids it cannot be named, and the sinks left it out.
    const std::optional<char32_t> point = ExportCodePoint(code, options_.kind, bytePoints);
    if (!point && options_.ids == DescriptorIds::Unicode) {
      continue;
    }
    const std::uint32_t id = options_.ids == DescriptorIds::Unicode ? *point : static_cast<std::uint32_t>(code);
    if (!ids.insert(id).second) {
      continue;  // one already listed
    }
    if (point && entry.face == 0) {
      idOfPoint.emplace(*point, id);  // a fallback's glyph kerns with no glyph of the main face
    }
    GlyphMetrics g;
    g.id = id;
    g.xadvance = entry.advance;
    if (atlas != nullptr) {
      // A recorded code the atlas does not hold gets a default place.
      const PiecePlace place = atlas->PlaceOf(code).value_or(PiecePlace{});
      g.page = place.page;
      g.x = place.x;
      g.y = place.y;
      g.width = entry.ink.width;
      g.height = entry.ink.height;
      // Offsets run from the pen origin to the ink's corner: ink left 5 with originX 2 gives
      // xoffset 3.
      g.xoffset = entry.ink.left - entry.originX;
      g.yoffset = entry.ink.top - entry.originY;
    } else {
      // In the files layout each glyph is its own page, numbered in listing order and named by the
      // file written for it.
      g.page = static_cast<std::int32_t>(metrics.pages.size());
      metrics.pages.push_back(entry.fileName);
      g.width = entry.width;
      g.height = entry.height;
      g.xoffset = -entry.originX;
      g.yoffset = -entry.originY;
      // The scale is the largest glyph image, since each page holds one whole image.
      metrics.common.scaleW = std::max(metrics.common.scaleW, entry.width);
      metrics.common.scaleH = std::max(metrics.common.scaleH, entry.height);
    }
    metrics.chars.push_back(g);
  }
  if (options_.kerning) {
    // Only main-face glyphs with a character are offered to the kerning query, in ascending
    // code-point order.
    std::vector<char32_t> points;
    for (const auto& [point, id] : idOfPoint) {
      points.push_back(point);
    }
    for (const PairAdjustment& pair : font.Kerning(points)) {
      // Each pair's characters map back to the ids they were listed under, which are codes when
      // ids are not Unicode.
      metrics.kernings.push_back({idOfPoint.at(pair.first), idOfPoint.at(pair.second), pair.amount});
    }
  }
  return metrics;
}

}  // namespace glyphory
