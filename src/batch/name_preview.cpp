#include "batch/name_preview.h"

#include <exception>

#include "batch/code_list.h"
#include "batch/code_step.h"
#include "batch/export_code.h"

namespace glyphory {

NamePreview PreviewFirstName(std::string_view codesText, const RunOptions& options, std::uint8_t charset) {
  NamePreview preview;
  const CodeList entries = ExpandCodes(codesText, [](const std::string&) {});
  for (std::size_t i = 0; i < entries.size() && !preview.found; ++i) {
    if (SequenceCodes(entries[i])) {
      continue;  // an emoji sequence's name is its code points, whatever the name options
    }
    try {
      const std::optional<PlannedCode> plan = PlanCode(ExportMode::Png, options, i, entries[i]);
      if (!plan) {
        continue;
      }
      preview.found = true;
      preview.character = ExportCodePoint(plan->code, options.kind, CodePointsOfBytes(charset));
      preview.name = plan->name;
      preview.error = plan->nameError;
    } catch (const std::exception&) {
      return preview;  // an entry that is no number: the run would stop there
    }
  }
  return preview;
}

}  // namespace glyphory
