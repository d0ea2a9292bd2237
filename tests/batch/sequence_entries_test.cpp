// A run's emoji sequence entries: which stay one entry (a face shapes them
// into one glyph), which fall apart into the codes a list of single codes
// gave, how their files are named, and the atlas refusal.
#include "batch/sequence_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/code_text.h"
#include "batch/fallback_faces.h"
#include "platform/int_text.h"
#include "test_support.h"

namespace glyphory {
namespace {

// The list's entries joined by ","; the codes of single entries in decimal,
// sequences as they are, so lists from different texts compare.
std::string Canonical(const CodeList& entries) {
  std::string joined;
  for (const std::string& entry : entries) {
    joined += joined.empty() ? "" : ",";
    joined += SequenceCodes(entry) ? entry : std::to_string(StrToInt(entry));
  }
  return joined;
}

struct ResolveCase {
  const char* name;
  const char* text;  // UTF-8: the list is the one a text file gives
  ExportMode mode;
  CodeKind kind;
  bool sequenceFace;  // the test face with the sequence ligatures is a fallback
  const char* entries;
};

void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }

class SequenceResolution : public testing::TestWithParam<ResolveCase> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();  // NOLINT: one face file for the suite
    test::WriteSequenceFont(dir_->File("sequences.ttf"));
  }
  static void TearDownTestSuite() {
    delete dir_;  // NOLINT
    dir_ = nullptr;
  }
  static std::string FacePath() { return dir_->File("sequences.ttf"); }

 private:
  static test::TempDir* dir_;
};
test::TempDir* SequenceResolution::dir_ = nullptr;

TEST_P(SequenceResolution, KeepsWhatAFaceShapesAndGivesTheOldListOtherwise) {
  const ResolveCase& c = GetParam();
  LOGFONT main;
  main.SetFaceName("DejaVu Sans");
  main.lfHeight = 32;
  const std::vector<std::string> fallbackEntries =
      c.sequenceFace ? std::vector<std::string>{FacePath()} : std::vector<std::string>{};
  const FallbackFaces fallbacks(fallbackEntries, main);
  const RunFaces faces(main, fallbacks.Records());
  const std::optional<CodeList> list = ParseCodeList(CodeListFromText(c.text, CodeKind::CodePoint, DEFAULT_CHARSET));
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(Canonical(ResolveSequences(*list, c.mode, c.kind, faces)), c.entries);
  // Without sequences in the text, or with none a face shapes, the list is
  // the one single codes always gave: each distinct code point in order.
  if (std::string(c.entries).find('+') == std::string::npos) {
    std::string old;
    for (const char32_t code : DistinctCharacters(c.text)) {
      old += (old.empty() ? "" : ",") + std::to_string(static_cast<std::uint32_t>(code));
    }
    EXPECT_EQ(Canonical(ResolveSequences(*list, c.mode, c.kind, faces)), old);
  }
}

constexpr const char* kAll = "Aж中😀👩‍🌾🇺🇦1️⃣";

INSTANTIATE_TEST_SUITE_P(
    Table, SequenceResolution,
    testing::Values(
        ResolveCase{"shaped_sequences_stay", kAll, ExportMode::Png, CodeKind::CodePoint, true,
                    "65,1078,20013,128512,$1F469+$200D+$1F33E,$1F1FA+$1F1E6,49+$FE0F+$20E3"},
        ResolveCase{"no_face_shapes_them", kAll, ExportMode::Png, CodeKind::CodePoint, false,
                    "65,1078,20013,128512,128105,8205,127806,127482,127462,49,65039,8419"},
        ResolveCase{"bmp_runs_draw_single_codes", kAll, ExportMode::Bmp, CodeKind::CodePoint, true,
                    "65,1078,20013,128512,128105,8205,127806,127482,127462,49,65039,8419"},
        ResolveCase{"byte_runs_draw_single_codes", "1️⃣", ExportMode::Png, CodeKind::Byte, true, "49,65039,8419"},
        // A code of a sequence that falls apart is listed once, where it
        // first appears, as before.
        ResolveCase{"repeats_fall_apart_once", "👩1👩‍👩1️⃣👩‍🌾", ExportMode::Png, CodeKind::CodePoint, true,
                    "128105,49,8205,49+$FE0F+$20E3,$1F469+$200D+$1F33E"},
        ResolveCase{"a_joiner_more_is_another_sequence", "👩‍🌾‍", ExportMode::Png, CodeKind::CodePoint, true,
                    "128105,8205,127806"},
        ResolveCase{"later_single_of_a_fallen_code", "👩‍👩x👩", ExportMode::Png, CodeKind::CodePoint, true,
                    "128105,8205,120"},
        ResolveCase{"half_a_flag_is_no_sequence", "🇺x🇺🇦", ExportMode::Png, CodeKind::CodePoint, true,
                    "127482,120,$1F1FA+$1F1E6"}));

TEST(SequenceEntries, ListsWithoutSequencesStayAsTheyAre) {
  LOGFONT main;
  main.SetFaceName("DejaVu Sans");
  const CodeList list = {"065", " 66", "$41", "abc", "65", "1-2"};
  EXPECT_EQ(ResolveSequences(list, ExportMode::Png, CodeKind::CodePoint, RunFaces(main)), list);
  EXPECT_EQ(CountSequences(list), 0u);
}

TEST(SequenceEntries, AreNamedByTheirCodePointsInLowerCaseHex) {
  EXPECT_EQ(SequenceFileName(U"\U0001F469\u200D\U0001F33E"), "1f469-200d-1f33e.png");
  EXPECT_EQ(SequenceFileName(U"\U0001F1FA\U0001F1E6"), "1f1fa-1f1e6.png");
  EXPECT_EQ(SequenceFileName(U"1\uFE0F\u20E3"), "31-fe0f-20e3.png");
  EXPECT_EQ(SequenceLabel(U"1\uFE0F\u20E3"), "U+0031 U+FE0F U+20E3");
}

// Only a descriptor with atlas pages refuses sequences.
TEST(SequenceEntries, AnAtlasDescriptorRefusesThem) {
  const CodeList list = {"65", "$1F469+$200D+$1F33E", "$1F1FA+$1F1E6"};
  MetricsOptions metrics;
  EXPECT_NO_THROW(CheckSequencesLayout(list, ExportMode::Png, metrics));
  metrics.format = DescriptorFormat::Text;
  EXPECT_NO_THROW(CheckSequencesLayout(list, ExportMode::Png, metrics));
  metrics.layout = GlyphLayout::Atlas;
  EXPECT_NO_THROW(CheckSequencesLayout({"65", "66"}, ExportMode::Png, metrics));
  try {
    CheckSequencesLayout(list, ExportMode::Png, metrics);
    FAIL() << "no refusal";
  } catch (const ESequencesInAtlas& error) {
    EXPECT_EQ(error.Count(), 2u);
    EXPECT_NE(std::string(error.what()).find("2 emoji sequences"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace glyphory
