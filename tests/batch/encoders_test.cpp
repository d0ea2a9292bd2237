// The encoders' polls: a page's encoding can be abandoned part-way, and a
// poll that lets it go on changes no byte.
#include "batch/encoders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "image/png_object.h"

namespace glyphory {
namespace {

// Noise compresses badly, so its data fills several IDAT chunks.
void FillWithNoise(TPNGObject& image) {
  // A linear congruential generator with a fixed seed, so every call fills the same pixels and
  // both encodes in a test see equal images. The shifts by 8 and 3 take higher bits, which vary
  // more than an LCG's low bits.
  std::uint32_t state = 12345;
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      state = state * 1664525u + 1013904223u;
      image.WritePixel(x, y, state >> 8);
      image.AlphaRow(y)[x] = static_cast<std::uint8_t>(state >> 3);
    }
  }
}

class Abandoned : public std::runtime_error {
 public:
  Abandoned() : std::runtime_error("abandoned") {}
};

TEST(PngEncoderPoll, IsCalledThroughTheDataAndChangesNoByte) {
  for (const DeflateEngine engine : {DeflateEngine::Zlib, DeflateEngine::Libdeflate}) {
    EncoderOptions options;
    options.deflate = engine;
    const PngEncoder encoder(options);
    TPNGObject image;
    image.MakeBlankImage(6, 16, 256, 256);
    FillWithNoise(image);
    int polls = 0;
    // The same image is encoded once with a counting poll and once without; equal bytes show the
    // poll only observes.
    const std::string polled = encoder.Encode(image, [&] { ++polls; });
    EXPECT_EQ(polled, encoder.Encode(image)) << static_cast<int>(engine);
    // For this noise image, zlib must poll more than eight times, while libdeflate need only poll
    // at least once.
    EXPECT_GT(polls, engine == DeflateEngine::Zlib ? 8 : 0) << "a poll before each piece put out";
  }
}

TEST(PngEncoderPoll, WhatThePollThrowsEndsTheEncoding) {
  const PngEncoder encoder(EncoderOptions{});
  TPNGObject image;
  image.MakeBlankImage(6, 16, 256, 256);
  FillWithNoise(image);
  int polls = 0;
  // The poll throws on its fifth call. The exception must come out of Encode unchanged, and no
  // poll may run after it, so the count ends at exactly five.
  EXPECT_THROW((void)encoder.Encode(image,
                                    [&] {
                                      if (++polls == 5) {
                                        throw Abandoned();
                                      }
                                    }),
               Abandoned);
  EXPECT_EQ(polls, 5);
}

}  // namespace
}  // namespace glyphory
