/*
 * Decides, for a run's code list, which emoji-sequence entries stay one entry and which are split
 * into their code points, and names sequences for files and messages. ResolveSequences parses each
 * entry. It keeps a sequence only in a PNG code-point run whose codes are all drawable and that
 * one of the run's faces has glyphs for. Otherwise ResolvedList adds the sequence's codes, each
 * code once. The fonts are built once per call, and only when the run could draw sequences.
 * CheckSequencesLayout rejects any sequence up front for an atlas run with active metrics.
 */
#include "batch/sequence_entries.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "batch/export_code.h"
#include "platform/int_text.h"
#include "platform/text_service.h"

namespace glyphory {

namespace {

// The fonts of the run's faces, made once for all its sequences; a face that
// cannot be made draws no sequence (its codes fail as they always did).
std::vector<std::unique_ptr<TFont>> FontsOf(const RunFaces& faces) {
  // The main face comes first, then the fallbacks in their order. A face whose TFont throws
  // EFontError is skipped, so the vector may be shorter than the face list, or empty.
  std::vector<std::unique_ptr<TFont>> fonts;
  const auto add = [&fonts](const LOGFONT& record) {
    try {
      fonts.push_back(std::make_unique<TFont>(record));
    } catch (const EFontError&) {
    }
  };
  add(faces.main);
  std::for_each(faces.fallbacks.begin(), faces.fallbacks.end(), add);
  return fonts;
}

bool AllDrawable(const std::u32string& sequence, CodeKind kind) {
  return std::all_of(sequence.begin(), sequence.end(),
                     [kind](char32_t c) { return IsDrawableCode(static_cast<std::int32_t>(c), kind); });
}

bool RunDrawsSequences(ExportMode mode, CodeKind kind) {
  // Only a PNG run of code points draws sequences; a BMP run or another code kind splits every
  // sequence.
  return mode == ExportMode::Png && kind == CodeKind::CodePoint;
}

bool AnyShapes(const std::vector<std::unique_ptr<TFont>>& fonts, const std::u32string& sequence) {
  // The whole sequence is tested as one cluster. With no fonts, any_of gives false, so the
  // sequence falls apart.
  const GlyphText text = GlyphText::FromCluster(sequence);
  return std::any_of(fonts.begin(), fonts.end(), [&text](const auto& font) { return font->HasGlyphs(text); });
}

// The resolved list as it is built: single entries, sequences that stay,
// and the codes of sequences that fall apart, each such code once.
class ResolvedList {
 public:
  // The reserve is only a hint: codes from split sequences can make the list grow past the entry
  // count.
  explicit ResolvedList(std::size_t entries) { list_.reserve(entries); }

  // A single entry, unless a sequence that fell apart gave its code before.
  void AddSingle(std::string entry) {
    // An entry whose text does not parse to a code is always added and never tracked.
    const std::optional<std::int32_t> code = TryStrToInt(entry);
    // Only codes that a split sequence added are dropped here. Repeated single entries are all
    // kept, because listed_ is not checked for them.
    if (code && fromSequences_.count(*code) != 0) {
      return;
    }
    if (code) {
      listed_.insert(*code);
    }
    list_.push_back(std::move(entry));
  }
  void AddSequence(std::string entry) { list_.push_back(std::move(entry)); }
  // The sequence's codes that the list does not have yet.
  void AddFallenApart(const std::u32string& sequence) {
    for (const char32_t c : sequence) {
      const auto code = static_cast<std::int32_t>(c);
      // insert reports a new code only once. For example, after a single entry of 65, a split
      // sequence {65, 0x200D} adds just 0x200D and records it, so a later single entry of 0x200D
      // is dropped.
      if (listed_.insert(code).second) {
        fromSequences_.insert(code);
        list_.push_back(CodeEntry(c));
      }
    }
  }
  // The list is moved out, so the object holds no usable list after this call.
  [[nodiscard]] CodeList Take() { return std::move(list_); }

 private:
  CodeList list_;
  std::unordered_set<std::int32_t> listed_;         // the single codes listed so far
  std::unordered_set<std::int32_t> fromSequences_;  // the codes sequences that fell apart gave
};

}  // namespace

ESequencesInAtlas::ESequencesInAtlas(std::size_t count)
    : std::runtime_error("The code list holds " + std::to_string(count) +
                         " emoji sequences, which an atlas cannot hold: its descriptor names each glyph by one "
                         "code point. Use the files layout (--layout files), which writes them to files of their "
                         "own, or a code list without sequences."),
      count_(count) {}

std::u32string SequenceOfEntry(const std::string& entry) {
  // SequenceCodes gives no value for an entry that is not a sequence, and then the result stays
  // empty. Callers treat an empty result as "not a sequence".
  const std::optional<std::vector<std::int32_t>> codes = SequenceCodes(entry);
  std::u32string sequence;
  if (codes) {
    for (const std::int32_t code : *codes) {
      sequence += static_cast<char32_t>(code);
    }
  }
  return sequence;
}

std::size_t CountSequences(const CodeList& entries) {
  return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const std::string& entry) {
    return SequenceCodes(entry).has_value();
  }));
}

CodeList ResolveSequences(CodeList entries, ExportMode mode, CodeKind kind, const RunFaces& faces) {
  // A list without sequences comes back untouched, including any duplicates, and no font is made.
  if (CountSequences(entries) == 0) {
    return entries;
  }
  // The fonts are made only when the run can draw sequences. Otherwise the vector stays empty, and
  // the short-circuit in the condition below never reaches AnyShapes.
  const std::vector<std::unique_ptr<TFont>> fonts =
      RunDrawsSequences(mode, kind) ? FontsOf(faces) : std::vector<std::unique_ptr<TFont>>{};
  ResolvedList resolved(entries.size());
  // Entries are moved out of the by-value list, which is consumed here.
  for (std::string& entry : entries) {
    const std::u32string sequence = SequenceOfEntry(entry);
    if (sequence.empty()) {
      resolved.AddSingle(std::move(entry));
    } else if (RunDrawsSequences(mode, kind) && AllDrawable(sequence, kind) && AnyShapes(fonts, sequence)) {
      resolved.AddSequence(std::move(entry));
    } else {
      resolved.AddFallenApart(sequence);
    }
  }
  return resolved.Take();
}

void CheckSequencesLayout(const CodeList& entries, ExportMode mode, const MetricsOptions& metrics) {
  // The check applies only when all three hold: PNG mode, active metrics and the atlas layout.
  if (mode != ExportMode::Png || !metrics.Active() || metrics.layout != GlyphLayout::Atlas) {
    return;
  }
  if (const std::size_t sequences = CountSequences(entries); sequences > 0) {
    throw ESequencesInAtlas(sequences);
  }
}

std::string SequenceFileName(const std::u32string& sequence) {
  std::string name;
  for (const char32_t c : sequence) {
    // A separator goes before every code but the first, so a one-code sequence has no dash.
    if (!name.empty()) {
      name += '-';
    }
    name += IntToHex(static_cast<std::uint32_t>(c), 1, true);
  }
  return name + ".png";
}

std::string SequenceLabel(const std::u32string& sequence) {
  std::string label;
  for (const char32_t c : sequence) {
    // The codes are joined by single spaces, each formatted by CodeLabel as a code point.
    if (!label.empty()) {
      label += ' ';
    }
    label += CodeLabel(static_cast<std::int32_t>(c), CodeKind::CodePoint);
  }
  return label;
}

}  // namespace glyphory
