// The atlas pages an export would write for a set of options, worked out
// without writing anything: the code list planned and drawn by the export's
// own per-code step, the glyphs kept and packed by its atlas sink. Every
// glyph's rectangle and page, and every page's pixels, are therefore those of
// an atlas export with the same options (the metrics page's size, padding and
// ids, whatever its layout and format say).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/export_sinks.h"
#include "batch/run_options.h"
#include "image/png_object.h"
#include "platform/logfont.h"

namespace glyphory {

// Answers, from any thread, whether the work should be abandoned.
using StopCheck = std::function<bool()>;

// The work was abandoned because its stop check said so.
class EPreviewStopped : public std::runtime_error {
 public:
  EPreviewStopped() : std::runtime_error("The atlas preview was stopped.") {}
};

// The code list does not expand (the message is the export's own,
// Windows-1251 text).
class ECodeListRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The packed pages, held until they are shown.
class AtlasPreview {
 public:
  // Plans, draws and packs the codes of `codesText` (Windows-1251) with the
  // options and font record as an atlas export would, on `threads` threads.
  // `stopped` is asked from every thread between codes and before each page;
  // when it says yes, EPreviewStopped is thrown. Throws ECodeListRefused for
  // a list that does not expand, EEmptyCodeList for one without entries, the
  // conversion error for an entry that is no number, and the error of a
  // glyph that cannot be built at all, as the window's export does.
  AtlasPreview(const LOGFONT& record, const RunOptions& options, const std::string& codesText,
               const StopCheck& stopped, int threads);
  AtlasPreview(const AtlasPreview&) = delete;
  AtlasPreview& operator=(const AtlasPreview&) = delete;

  // The pages' size, cut to what the glyphs need as the export cuts it.
  [[nodiscard]] std::int32_t PageWidth() const { return sink_.PageWidth(); }
  [[nodiscard]] std::int32_t PageHeight() const { return sink_.PageHeight(); }
  // How the pages hold colour and alpha.
  [[nodiscard]] AlphaModel Alpha() const { return alpha_; }
  // At least 1: a set without glyphs has one empty page.
  [[nodiscard]] std::int32_t PageCount() const { return static_cast<std::int32_t>(pages_.size()); }
  // The rectangles of the glyphs with ink on page `page` (0-based), in code
  // order.
  [[nodiscard]] const std::vector<AtlasGlyph>& Rectangles(std::int32_t page) const;
  // The share (0..1) of the page's area its glyph rectangles cover.
  [[nodiscard]] double Fill(std::int32_t page) const;
  // Page `page` with its glyphs, as the export composes it before encoding.
  [[nodiscard]] std::unique_ptr<TPNGObject> ComposePage(std::int32_t page) const;

  // The glyphs the pages hold (those without ink too), the codes that fail
  // (a glyph larger than a page, a name the format cannot give, ...) with
  // the first one's cause, and the codes left out for a missing glyph.
  [[nodiscard]] std::size_t GlyphCount() const { return glyphCount_; }
  [[nodiscard]] std::size_t FailedCount() const { return failedCount_; }
  [[nodiscard]] const std::string& FirstFailure() const { return firstFailure_; }
  [[nodiscard]] std::size_t SkippedCount() const { return skippedCount_; }

 private:
  void Draw(const LOGFONT& record, const RunOptions& options, const std::string& codesText,
            const StopCheck& stopped, int threads);
  void Take(const CodeResult& result, std::size_t entryIndex, const std::optional<MessageTexts>& texts);
  void Fail(const std::string& cause);
  void Pack(const StopCheck& stopped);

  MetricsOptions metrics_;
  AlphaModel alpha_;
  int bitDepth_;
  AtlasSink sink_;
  std::vector<std::vector<AtlasGlyph>> pages_;
  std::mutex mutex_;  // guards the counts while codes are drawn
  std::size_t glyphCount_ = 0;
  std::size_t failedCount_ = 0;
  std::size_t skippedCount_ = 0;
  std::string firstFailure_;
};

// The preview of the codes of `codesText` (see the constructor).
[[nodiscard]] std::unique_ptr<AtlasPreview> PreviewAtlas(const LOGFONT& record, const RunOptions& options,
                                                         const std::string& codesText, const StopCheck& stopped,
                                                         int threads = 1);

}  // namespace glyphory
