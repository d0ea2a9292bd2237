#include "batch/code_step.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "image/png_errors.h"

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
    FAIL() << "no error raised";
  } catch (const std::exception& error) {
    EXPECT_EQ(FailureCause(error), c.cause);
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

}  // namespace
}  // namespace glyphory
