#include "batch/code_step.h"

#include <algorithm>
#include <new>

#include "batch/char_map.h"
#include "batch/error_messages.h"
#include "batch/export_code.h"
#include "batch/glyph_pipeline.h"
#include "batch/sequence_entries.h"
#include "image/png_errors.h"
#include "platform/colour_plane.h"
#include "platform/int_text.h"
#include "settings/ini_store.h"

namespace glyphory {

namespace {

// The glyph text of a planned entry: its code, or its sequence as a cluster.
GlyphText PlannedGlyphText(const PlannedCode& plan, CodeKind kind) {
  return plan.sequence.empty() ? CodeGlyphText(plan.code, kind) : GlyphText::FromCluster(plan.sequence);
}

// A sequence entry planned: drawn as one glyph when the run draws sequences
// and every code is drawable; otherwise the conversion error of an entry
// that is no number (the run's list holds such an entry only where it draws
// it: ResolveSequences).
std::optional<PlannedCode> PlanSequence(ExportMode mode, CodeKind kind, std::size_t index, const std::string& entry,
                                        std::u32string sequence) {
  const bool drawable = std::all_of(sequence.begin(), sequence.end(), [kind](char32_t c) {
    return IsDrawableCode(static_cast<std::int32_t>(c), kind);
  });
  if (mode != ExportMode::Png || kind != CodeKind::CodePoint || !drawable) {
    throw EConvertError::NotAnInteger(entry);
  }
  PlannedCode plan{index, entry, static_cast<std::int32_t>(sequence.front()), {}, {}, {}};
  plan.name = SequenceFileName(sequence);
  plan.sequence = std::move(sequence);
  return plan;
}

std::int32_t BmpNumber(const RunOptions& options, const std::string& entry, std::int32_t code) {
  const TIniStore map(options.charMapPath);
  return CharMapNumber(map, options.charsetName, entry, code);
}

// The glyph of the code, or the result's failure: a glyph too wide (or a
// colour glyph too large) and a lack of memory fail this code alone, a code point with nothing to draw is
// skipped as a missing glyph is, any other error ends the run.
std::unique_ptr<TPNGFont> Construct(const PlannedCode& plan, const RunOptions& options, const LOGFONT& record,
                                    CodeResult& result) {
  try {
    return ConstructGlyph(record, options.glyph, options.encoder.bitDepth, PlannedGlyphText(plan, options.kind));
  } catch (const EGlyphTooWide& error) {
    result.Fail(error.what());
  } catch (const EColourGlyphTooLarge& error) {
    result.Fail(error.what());
  } catch (const EGlyphWithoutInk&) {
    result.outcome = CodeOutcome::SkippedMissing;  // nothing to draw: counted as a glyph the face lacks
  } catch (const std::bad_alloc&) {
    result.Fail(kOutOfMemoryMessage);
  } catch (const EPNGOutMemory&) {
    result.Fail(kOutOfMemoryMessage);
  } catch (const std::exception& error) {
    result.Fail(error.what());
    result.outcome = CodeOutcome::Fatal;
    result.error = std::current_exception();
  }
  return nullptr;
}

// The glyph of the first fallback that has the code's glyph, its text moved
// onto the main face's baseline, or `glyph` (the main face's) when none has
// it. A fallback whose glyph cannot be built is passed over.
std::unique_ptr<TPNGFont> FromFallback(const PlannedCode& plan, const RunOptions& options, const RunFaces& faces,
                                       std::unique_ptr<TPNGFont> glyph, CodeResult& result) {
  const std::int32_t ascent = glyph->Canvas().Font().Ascent();
  for (std::size_t i = 0; i < faces.fallbacks.size(); ++i) {
    CodeResult scratch;
    std::unique_ptr<TPNGFont> other = Construct(plan, options, faces.fallbacks[i], scratch);
    if (other && !LacksGlyph(*other)) {
      other->SetTextY(other->TextY() + ascent - other->Canvas().Font().Ascent());
      result.face = i + 1;
      return other;
    }
  }
  return glyph;
}

void Compose(ExportMode mode, const RunOptions& options, TPNGFont& glyph, CodeResult& result) {
  if (mode == ExportMode::Bmp) {
    ComposeBmpGlyph(glyph, options.glyph);
    return;
  }
  ComposePngGlyph(glyph, options.glyph);
  result.ink = KeptBox(glyph, options.glyph);
}

}  // namespace

bool LeftOutByMap(ExportMode mode, const RunOptions& options, const std::string& entry) {
  if (mode != ExportMode::Bmp || options.allChars || !IsDrawableCode(StrToInt(entry), options.kind)) {
    return false;
  }
  const TIniStore map(options.charMapPath);
  return !CharMapSelects(map, options.charsetName, entry);
}

std::optional<PlannedCode> PlanCode(ExportMode mode, const RunOptions& options, std::size_t index,
                                    const std::string& entry) {
  if (std::u32string sequence = SequenceOfEntry(entry); !sequence.empty()) {
    return PlanSequence(mode, options.kind, index, entry, std::move(sequence));
  }
  const std::int32_t code = StrToInt(entry);
  if (!IsDrawableCode(code, options.kind)) {
    return std::nullopt;
  }
  if (LeftOutByMap(mode, options, entry)) {
    return std::nullopt;
  }
  PlannedCode plan{index, entry, code, {}, {}, {}};
  try {
    plan.name = OutputName(mode, options, entry, code);
  } catch (const std::bad_alloc&) {
    plan.nameError = kOutOfMemoryMessage;
  } catch (const std::exception& error) {
    plan.nameError = FailureCause(error, options.messageTexts);
  }
  return plan;
}

std::string OutputName(ExportMode mode, const RunOptions& options, const std::string& entry, std::int32_t code) {
  if (mode == ExportMode::Png) {
    return PngName(code, options.nameOffset, options.pngNameFormat);
  }
  return BmpName(BmpNumber(options, entry, code), options.bmpNameFormat);
}

void CodeResult::Fail(const char* message) noexcept {
  outcome = CodeOutcome::Failed;
  image.reset();
  try {
    cause = message;
  } catch (...) {
    cause.assign("out of memory");  // fits the string's own buffer
  }
}

void CodeResult::Fail(const std::exception& error, const std::optional<MessageTexts>& texts) noexcept {
  try {
    Fail(FailureCause(error, texts).c_str());
  } catch (...) {
    Fail(FailureCause(error));
  }
}

CodeResult RenderCode(ExportMode mode, const PlannedCode& plan, const RunOptions& options, const RunFaces& faces) {
  CodeResult result;
  result.code = plan.code;
  result.sequence = plan.sequence;
  result.kind = options.kind;
  result.name = plan.name;
  std::unique_ptr<TPNGFont> glyph = Construct(plan, options, faces.main, result);
  if (!glyph) {
    return result;
  }
  if (!faces.fallbacks.empty() && LacksGlyph(*glyph)) {
    glyph = FromFallback(plan, options, faces, std::move(glyph), result);
  }
  if (options.skipMissing && LacksGlyph(*glyph)) {
    result.outcome = CodeOutcome::SkippedMissing;
    return result;
  }
  if (!plan.nameError.empty()) {
    result.Fail(plan.nameError.c_str());
    return result;
  }
  try {
    Compose(mode, options, *glyph, result);
    result.advance = glyph->Advance();
    result.originX = glyph->OriginX();
    result.originY = glyph->OriginY();
    result.image = std::move(glyph);
  } catch (const std::exception& error) {
    result.Fail(error, options.messageTexts);
  }
  return result;
}

bool IsOutOfMemory(const std::exception& error) noexcept {
  return dynamic_cast<const std::bad_alloc*>(&error) != nullptr || dynamic_cast<const EPNGOutMemory*>(&error) != nullptr;
}

const char* FailureCause(const std::exception& error) noexcept {
  return IsOutOfMemory(error) ? kOutOfMemoryMessage : error.what();
}

std::string FailureCause(const std::exception& error, const std::optional<MessageTexts>& texts) {
  std::optional<std::string> worded = WordedMessage(error, texts);
  return worded ? std::move(*worded) : std::string(FailureCause(error));
}

}  // namespace glyphory
