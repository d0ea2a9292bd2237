// One kerning source asked from several threads at once answers each of them
// as it answers a single caller: its methods are const and share no working
// state between calls.
#include "platform/kerning.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace glyphory {
namespace {

constexpr double kPixelsPerEm = 19.0;
constexpr int kThreads = 4;
constexpr int kRounds = 3;

// Printable ASCII and the Russian alphabet: DejaVu Sans kerns many of their pairs.
std::vector<char32_t> LatinAndCyrillic() {
  std::vector<char32_t> points;
  for (char32_t c = 32; c <= 126; ++c) points.push_back(c);
  for (char32_t c = 0x410; c <= 0x44F; ++c) points.push_back(c);
  return points;
}

struct Answers {
  std::vector<PairAdjustment> pairs;
  std::vector<std::int32_t> units;  // PairUnits of each of `pairs`, in order

  friend bool operator==(const Answers&, const Answers&) = default;
};

Answers Ask(const KerningSource& source, const std::vector<char32_t>& points) {
  Answers answers;
  answers.pairs = source.Pairs(points);
  for (const PairAdjustment& pair : answers.pairs) {
    answers.units.push_back(source.PairUnits(pair.first, pair.second));
  }
  return answers;
}

TEST(KerningSource, SeveralThreadsAtOnceGetTheSingleThreadedAnswers) {
  const KerningSource source(std::make_shared<const std::string>(test::ReadFileBytes(test::TestFontPath())), 0,
                             kPixelsPerEm);
  const std::vector<char32_t> points = LatinAndCyrillic();
  const Answers expected = Ask(source, points);
  ASSERT_GT(expected.pairs.size(), 100u) << "the test face kerns";

  std::vector<std::vector<Answers>> answers(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();  // all threads ask at the same time
      for (int round = 0; round < kRounds; ++round) {
        answers[static_cast<std::size_t>(t)].push_back(Ask(source, points));
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (int t = 0; t < kThreads; ++t) {
    for (int round = 0; round < kRounds; ++round) {
      EXPECT_TRUE(answers[static_cast<std::size_t>(t)][static_cast<std::size_t>(round)] == expected)
          << "thread " << t << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace glyphory
