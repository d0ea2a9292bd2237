/*
 * Builds an atlas preview in two stages, both run by the constructor. Draw expands and plans the
 * code list, renders every planned code on a worker pool and hands the written glyphs to the atlas
 * sink. Pack then lets the sink lay them out and sorts the inked rectangles into one list per
 * page. Workers meet only through mutex_, which guards the skipped and failure counts and the
 * first cause, and through the abandoned flag, which makes the remaining workers return at once.
 * The page queries read pages_, which Pack fills.
 */
#include "batch/atlas_preview.h"

#include <atomic>
#include <exception>

#include "batch/code_list.h"
#include "batch/code_step.h"
#include "batch/export_code.h"
#include "batch/fallback_faces.h"
#include "batch/glyph_pipeline.h"
#include "batch/sequence_entries.h"
#include "batch/worker_pool.h"
#include "platform/font_registry.h"

namespace glyphory {

namespace {

// How many entries are planned between two stop checks: planning costs
// little, a check a call through the front end's function.
constexpr std::size_t kEntriesBetweenStopChecks = 4096;

// The metrics of an atlas export with the page's options.
MetricsOptions AtlasMetrics(const RunOptions& options) {
  // Copies the page's metrics and forces the atlas layout, whatever layout the options name, so
  // the sink packs as an atlas export would.
  MetricsOptions metrics = options.metrics;
  metrics.layout = GlyphLayout::Atlas;
  return metrics;
}

// A refusal is checked before emptiness and carries the last message the callback was given, so a
// refused list never reaches EEmptyCodeList.
CodeList ExpandOrRefuse(const std::string& codesText) {
  std::string refusal;
  CodeList entries = ExpandCodes(codesText, [&refusal](const std::string& message) { refusal = message; });
  if (!refusal.empty()) {
    throw ECodeListRefused(refusal);
  }
  if (entries.empty()) {
    throw EEmptyCodeList();
  }
  return entries;
}

// Every drawn code of the list with its file's name, as an export plans it.
std::vector<PlannedCode> PlanAll(const CodeList& entries, const RunOptions& options, const StopCheck& stopped) {
  std::vector<PlannedCode> plans;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The check runs on entries 0, 4096, 8192 and so on. A list of 5000 entries asks it twice, and
    // the first entry is always checked.
    if (i % kEntriesBetweenStopChecks == 0 && stopped()) {
      throw EPreviewStopped();
    }
    // PlanCode may return nothing for an entry, and such entries are dropped. plans can therefore
    // be shorter than entries, and each plan's entryIndex, not its position in plans, is what
    // reaches the sink.
    if (std::optional<PlannedCode> plan = PlanCode(ExportMode::Png, options, i, entries[i])) {
      plans.push_back(std::move(*plan));
    }
  }
  return plans;
}

}  // namespace

AtlasPreview::AtlasPreview(const LOGFONT& record, const RunOptions& options, const std::string& codesText,
                           const StopCheck& stopped, int threads)
    : metrics_(AtlasMetrics(options)),
      alpha_(options.glyph.alpha),
      bitDepth_(metrics_.pageBitDepth),
      sink_(metrics_, alpha_) {
  // Pack must follow Draw, since it packs whatever glyphs the sink took. An exception from either
  // leaves the preview unconstructed.
  Draw(record, options, codesText, stopped, threads);
  Pack(stopped);
}

// The export's walk over the codes, without its reports and files: each code
// drawn by the per-code step and handed to the atlas sink when the
// descriptor would name it.
void AtlasPreview::Draw(const LOGFONT& record, const RunOptions& options, const std::string& codesText,
                        const StopCheck& stopped, int threads) {
  CodeList entries = ExpandOrRefuse(codesText);
  // The face is looked up once before any worker starts, as an export does.
  try {
    (void)FontRegistry::Instance().Resolve(record);
  } catch (const std::exception&) {
  }
  const FallbackFaces fallbacks(options.fallbacks, record);
  const RunFaces faces(record, fallbacks.Records());
  // Sequences are resolved before the layout check and the planning, so both see the final
  // entries.
  entries = ResolveSequences(std::move(entries), ExportMode::Png, options.kind, faces);
  CheckSequencesLayout(entries, ExportMode::Png, metrics_);
  const std::vector<PlannedCode> plans = PlanAll(entries, options, stopped);
  // Computed once and only read by the workers, for DescriptorNames.
  const std::array<char32_t, 256> bytePoints = CodePointsOfBytes(record.lfCharSet);
  std::atomic<bool> abandoned{false};
  // One call per plan. Once abandoned is set, later calls return without drawing, so after a stop
  // only the codes already being drawn finish.
  ParallelFor(static_cast<int>(plans.size()), threads, [&](int index) {
    if (abandoned) {
      return;
    }
    if (stopped()) {
      abandoned = true;
      return;
    }
    const PlannedCode& plan = plans[static_cast<std::size_t>(index)];
    const CodeResult result = RenderCode(ExportMode::Png, plan, options, faces);
    switch (result.outcome) {
      case CodeOutcome::Written:
        // A code the descriptor would not name is drawn but neither packed nor counted.
        if (DescriptorNames(result.code, result.kind, metrics_.ids, bytePoints)) {
          Take(result, plan.entryIndex, options.messageTexts);
        }
        break;
      // The braces scope the lock to this case.
      case CodeOutcome::SkippedMissing: {
        const std::lock_guard lock(mutex_);
        ++skippedCount_;
        break;
      }
      case CodeOutcome::Failed:
        Fail(result.cause);
        break;
      case CodeOutcome::Fatal:
        // Set before rethrowing, so the other workers skip their remaining codes.
        abandoned = true;
        std::rethrow_exception(result.error);
    }
  });
  // A stop seen by any worker fails the whole preview. The glyphs already taken go away with the
  // object.
  if (abandoned) {
    throw EPreviewStopped();
  }
}

// An error from the sink is counted as a failure, like a Failed outcome, with its cause worded by
// the message texts.
void AtlasPreview::Take(const CodeResult& result, std::size_t entryIndex, const std::optional<MessageTexts>& texts) {
  try {
    sink_.Take(result, entryIndex);
  } catch (const std::exception& error) {
    Fail(FailureCause(error, texts));
  }
}

void AtlasPreview::Fail(const std::string& cause) {
  const std::lock_guard lock(mutex_);
  // Post-increment: only the call that finds the count at 0 keeps its cause. FirstFailure is
  // whichever failure took the lock first, not necessarily the lowest code.
  if (failedCount_++ == 0) {
    firstFailure_ = cause;
  }
}

void AtlasPreview::Pack(const StopCheck& stopped) {
  // The sink calls this at its stop points, and throwing from it abandons packing.
  sink_.Pack([&stopped] {
    if (stopped()) {
      throw EPreviewStopped();
    }
  });
  pages_.assign(static_cast<std::size_t>(sink_.PageCount()), {});
  for (const AtlasGlyph& glyph : sink_.Glyphs()) {
    ++glyphCount_;
    // GlyphCount counts every glyph, but only those with a positive width get a rectangle. A space
    // adds to GlyphCount and not to Rectangles.
    if (glyph.width > 0) {
      pages_[static_cast<std::size_t>(glyph.page)].push_back(glyph);
    }
  }
}

const std::vector<AtlasGlyph>& AtlasPreview::Rectangles(std::int32_t page) const {
  // at() throws std::out_of_range for a page past the end. A negative page converts to a huge
  // index and throws too.
  return pages_.at(static_cast<std::size_t>(page));
}

double AtlasPreview::Fill(std::int32_t page) const {
  double covered = 0;
  for (const AtlasGlyph& glyph : Rectangles(page)) {
    covered += static_cast<double>(glyph.width) * glyph.height;
  }
  // Example: a 256x256 page with two 16x16 rectangles gives 512 / 65536 = 0.0078125.
  return covered / (static_cast<double>(PageWidth()) * PageHeight());
}

std::unique_ptr<TPNGObject> AtlasPreview::ComposePage(std::int32_t page) const {
  (void)Rectangles(page);  // refuses a page that is not there
  return sink_.ComposePage(page, bitDepth_);
}

std::unique_ptr<AtlasPreview> PreviewAtlas(const LOGFONT& record, const RunOptions& options,
                                           const std::string& codesText, const StopCheck& stopped, int threads) {
  return std::make_unique<AtlasPreview>(record, options, codesText, stopped, threads);
}

}  // namespace glyphory
