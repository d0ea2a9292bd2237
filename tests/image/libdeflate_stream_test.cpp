#include "image/libdeflate_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "image/deflate_stream.h"
#include "png_decode.h"

namespace glyphory {
namespace {

// Half text that repeats, half noise: every level has matches to find and
// bytes it cannot shrink.
std::string MixedInput() {
  std::string data;
  std::mt19937 random(5);
  while (data.size() < 200000) {
    data += "The quick brown fox jumps over the lazy dog. ";
    for (int i = 0; i < 40; ++i) {
      data.push_back(static_cast<char>(random()));
    }
  }
  return data;
}

std::string Compress(const std::string& data, int level) {
  const std::vector<std::uint8_t> stream =
      LibdeflateZlibStream(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), level);
  return std::string(stream.begin(), stream.end());
}

// The FLEVEL field of a zlib header (top two bits of its second byte).
int HeaderLevelClass(const std::string& stream) { return static_cast<unsigned char>(stream[1]) >> 6; }

class LibdeflateLevel : public ::testing::TestWithParam<int> {};

TEST_P(LibdeflateLevel, StreamInflatesToTheInputAndItsHeaderNamesTheLevel) {
  const int level = GetParam();
  const std::string input = MixedInput();
  const std::string stream = Compress(input, level);
  ASSERT_GE(stream.size(), 6u);
  // Deflate with a 32 KiB window, and a header whose check bits hold.
  EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);
  EXPECT_EQ((static_cast<unsigned char>(stream[0]) * 256 + static_cast<unsigned char>(stream[1])) % 31, 0);
  // The class libdeflate writes for its level: 0-1 fastest, 2-5 fast, 6-7
  // default, 8 and up slowest; so the level reached the compressor.
  const int expectedClass = level < 2 ? 0 : level < 6 ? 1 : level < 8 ? 2 : 3;
  EXPECT_EQ(HeaderLevelClass(stream), expectedClass);
  bool ok = false;
  EXPECT_EQ(test::InflateZlib(stream, ok), input);
  EXPECT_TRUE(ok);
  if (level == 0) {
    EXPECT_GT(stream.size(), input.size());
  } else {
    EXPECT_LT(stream.size(), input.size() * 3 / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LibdeflateLevel, ::testing::Range(0, 10));

TEST(LibdeflateStream, HigherLevelsSearchHarder) {
  const std::string input = MixedInput();
  EXPECT_LE(Compress(input, 9).size(), Compress(input, 6).size());
  EXPECT_LT(Compress(input, 6).size(), Compress(input, 1).size());
}

TEST(LibdeflateStream, EmptyInputIsAValidEmptyStream) {
  const std::vector<std::uint8_t> stream = LibdeflateZlibStream(nullptr, 0, 6);
  bool ok = false;
  EXPECT_EQ(test::InflateZlib(std::string(stream.begin(), stream.end()), ok), "");
  EXPECT_TRUE(ok);
}

TEST(LibdeflateStream, LevelsOutsideZeroToNineAreRefused) {
  const std::uint8_t byte = 0;
  for (int level : {-1, 10, 12}) {
    try {
      (void)LibdeflateZlibStream(&byte, 1, level);
      ADD_FAILURE() << "no error at level " << level;
    } catch (const EDeflateError& error) {
      EXPECT_EQ(std::string(error.what()), "Invalid deflate level " + std::to_string(level) + ": it must be 0 to 9.");
    }
  }
}

}  // namespace
}  // namespace glyphory
