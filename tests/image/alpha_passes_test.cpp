/*
 * Tests for the two alpha passes on RGBA images. `Blank` builds an image painted in one colour and
 * fully transparent, and `Ink` gives one pixel a colour and an alpha. Each test builds an image,
 * runs one pass, then reads colours and alpha back. `BleedIntoTransparent` is expected to give
 * each transparent pixel the colour of the nearest pixel with any nonzero alpha, without touching
 * alpha. `PremultiplyAlpha` is expected to scale each channel by alpha/255 with rounding.
 */
#include "image/alpha_passes.h"

#include <gtest/gtest.h>

namespace glyphory {
namespace {

// A w x h image, every pixel `color` with alpha 0.
void Blank(TPNGObject& image, std::int32_t width, std::int32_t height, TColor color) {
  image.MakeBlankImage(COLOR_RGBALPHA, 8, width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      image.WritePixel(x, y, color);
    }
  }
}

void Ink(TPNGObject& image, std::int32_t x, std::int32_t y, TColor color, std::uint8_t alpha) {
  image.WritePixel(x, y, color);
  image.AlphaRow(y)[x] = alpha;
}

TEST(BleedIntoTransparent, EveryTransparentPixelTakesTheNearestInksColour) {
  TPNGObject image;
  Blank(image, 40, 9, clFuchsia);
  Ink(image, 2, 4, PackRGB(255, 0, 0), 1);    // the faintest ink counts
  Ink(image, 37, 4, PackRGB(0, 0, 255), 255);
  BleedIntoTransparent(image);
  EXPECT_EQ(image.ReadPixel(0, 0), PackRGB(255, 0, 0));
  // From (15,8) the red ink at (2,4) is 13 columns away and the blue ink at (37,4) is 22, so red
  // is nearer.
  EXPECT_EQ(image.ReadPixel(15, 8), PackRGB(255, 0, 0));   // far corners reached too
  // From (25,0) blue is 12 columns away and red is 23, so blue wins.
  EXPECT_EQ(image.ReadPixel(25, 0), PackRGB(0, 0, 255));
  EXPECT_EQ(image.ReadPixel(39, 8), PackRGB(0, 0, 255));
  EXPECT_EQ(image.AlphaRow(0)[0], 0);         // alpha is left as it is
  EXPECT_EQ(image.AlphaRow(4)[2], 1);
}

TEST(BleedIntoTransparent, AnImageWithoutInkKeepsItsColours) {
  TPNGObject image;
  Blank(image, 5, 3, clFuchsia);
  BleedIntoTransparent(image);
  // With no ink there is no nearest colour to take, so the fill colour stays.
  EXPECT_EQ(image.ReadPixel(4, 2), clFuchsia);
}

TEST(PremultiplyAlpha, ChannelsAreScaledByAlphaAndRounded) {
  TPNGObject image;
  Blank(image, 3, 1, PackRGB(255, 128, 1));
  Ink(image, 0, 0, PackRGB(255, 128, 1), 255);
  Ink(image, 1, 0, PackRGB(255, 128, 1), 128);
  PremultiplyAlpha(image);
  EXPECT_EQ(image.ReadPixel(0, 0), PackRGB(255, 128, 1));
  EXPECT_EQ(image.ReadPixel(1, 0), PackRGB(128, 64, 1));  // 128 x 128 / 255 = 64.25, 1 x 128 / 255 = 0.5
  // Pixel 2 keeps the alpha 0 that Blank gave it, so every channel scales to 0.
  EXPECT_EQ(image.ReadPixel(2, 0), PackRGB(0, 0, 0));
}

}  // namespace
}  // namespace glyphory
