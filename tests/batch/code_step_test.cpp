/*
 * Checks how a failed code is worded. FailureCause turns an exception into the text a run reports,
 * and IsOutOfMemory must hold exactly when that text is the out-of-memory message.
 * CodeFailureMessage puts the failing character into the run's line template.
 */
#include "batch/code_step.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "batch/glyph_pipeline.h"
#include "image/png_errors.h"
#include "settings/language_table.h"

namespace glyphory {
namespace {

struct CauseCase {
  const char* name;
  std::function<void()> raise;
  std::string cause;
};

void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

class FailureCauses : public testing::TestWithParam<CauseCase> {};

// A lack of memory reads as one however it was raised: the image's own
// out-of-resources error speaks of closing windows, which a batch run has
// none of.
TEST_P(FailureCauses, NameALackOfMemoryAsSuch) {
  const CauseCase& c = GetParam();
  try {
    c.raise();
    // Reached only if raise returned instead of throwing.
    FAIL() << "no error raised";
  } catch (const std::exception& error) {
    EXPECT_EQ(FailureCause(error), c.cause);
    // True for both bad_alloc and the image's out-of-resources error, false for the others.
    EXPECT_EQ(IsOutOfMemory(error), c.cause == kOutOfMemoryMessage);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureCauses,
    testing::Values(CauseCase{"bad_alloc", [] { throw std::bad_alloc(); }, kOutOfMemoryMessage},
                    CauseCase{"image_out_of_resources", [] { throw EPNGOutMemory(); }, kOutOfMemoryMessage},
                    CauseCase{"glyph_too_wide", [] { throw EGlyphTooWide(40000); },
                              "The glyph would be 40000 pixels wide; at most 32768 are drawn."},
                    CauseCase{"other_error", [] { throw std::runtime_error("Unable to write to x"); },
                              "Unable to write to x"}),
    [](const testing::TestParamInfo<CauseCase>& info) { return std::string(info.param.name); });

struct LineCase {
  std::int32_t code;
  CodeKind kind;
  std::string text;
  std::string line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.code; }

class FailedCodeLines : public testing::TestWithParam<LineCase> {};

TEST_P(FailedCodeLines, PutTheCharacterIntoTheRunsText) {
  const LineCase& c = GetParam();
  // A byte code is shown as its character ("A" for 65) and a code point as "U+4E2D". Only the
  // first "{char}" is replaced, and a template without one is returned unchanged.
  EXPECT_EQ(CodeFailureMessage(c.code, c.kind, c.text), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedCodeLines,
    testing::Values(
        // "Ошибка генерации символа "A"!": the window's message by default.
        LineCase{65, CodeKind::Byte, kBuiltInCodeFailed,
                 "\xCE\xF8\xE8\xE1\xEA\xE0 \xE3\xE5\xED\xE5\xF0\xE0\xF6\xE8\xE8 \xF1\xE8\xEC\xE2\xEE\xEB\xE0 \"A\"!"},
        LineCase{0x4E2D, CodeKind::CodePoint, kEnglishCodeFailed, "Error generating character \"U+4E2D\"!"},
        LineCase{66, CodeKind::Byte, "{char} failed, {char} again", "B failed, {char} again"},
        LineCase{67, CodeKind::Byte, "No character here", "No character here"}));

}  // namespace
}  // namespace glyphory
