#include "glyph/engine_layers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "image/alpha_passes.h"
#include "image/distance_field.h"
#include "platform/colour_plane.h"

namespace glyphory {

namespace {

// One value from 0 to 255 a pixel, in top-down rows.
class Plane {
 public:
  Plane(std::int32_t width, std::int32_t height)
      : width_(width), height_(height), values_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

  [[nodiscard]] std::int32_t Width() const { return width_; }
  [[nodiscard]] std::int32_t Height() const { return height_; }
  [[nodiscard]] std::uint8_t At(std::int32_t x, std::int32_t y) const { return values_[Index(x, y)]; }
  std::uint8_t& At(std::int32_t x, std::int32_t y) { return values_[Index(x, y)]; }

 private:
  [[nodiscard]] std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint8_t> values_;
};

// The glyph's coverage: RenderCoverage draws black over white.
Plane CoverageOf(const TPNGFont& glyph) {
  Plane coverage(glyph.Width(), glyph.Height());
  for (std::int32_t y = 0; y < glyph.Height(); ++y) {
    for (std::int32_t x = 0; x < glyph.Width(); ++x) {
      coverage.At(x, y) = static_cast<std::uint8_t>(255 - RedOf(glyph.ReadPixel(x, y)));
    }
  }
  return coverage;
}

// The highest value within `reach` cells to the left and right of each cell
// (`alongRows`), or above and below it.
Plane WindowMaximum(const Plane& plane, std::int32_t reach, bool alongRows) {
  Plane result(plane.Width(), plane.Height());
  const std::int32_t length = alongRows ? plane.Width() : plane.Height();
  auto value = [&](std::int32_t along, std::int32_t across) {
    return alongRows ? plane.At(along, across) : plane.At(across, along);
  };
  const std::int32_t lines = alongRows ? plane.Height() : plane.Width();
  for (std::int32_t across = 0; across < lines; ++across) {
    for (std::int32_t at = 0; at < length; ++at) {
      const std::int32_t from = std::max(0, at - reach);
      const std::int32_t to = static_cast<std::int32_t>(std::min<std::int64_t>(length - 1, std::int64_t{at} + reach));
      std::uint8_t highest = 0;
      for (std::int32_t i = from; i <= to; ++i) {
        highest = std::max(highest, value(i, across));
      }
      (alongRows ? result.At(at, across) : result.At(across, at)) = highest;
    }
  }
  return result;
}

// The edging's coverage: the glyph's coverage spread over the square of
// `reach` pixels around each pixel.
Plane EdgingOf(const Plane& coverage, std::int32_t reach) {
  return WindowMaximum(WindowMaximum(coverage, reach, true), reach, false);
}

// A colour weighed by alpha, as the layers pile up: colour channels and
// alpha from 0 to 1, the colour premultiplied.
struct Stack {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;

  // Puts a layer of `color` with `alpha` (0..1) over what is there.
  void Over(TColor color, double layerAlpha) {
    const double below = 1.0 - layerAlpha;
    red = RedOf(color) / 255.0 * layerAlpha + red * below;
    green = GreenOf(color) / 255.0 * layerAlpha + green * below;
    blue = BlueOf(color) / 255.0 * layerAlpha + blue * below;
    alpha = layerAlpha + alpha * below;
  }
  // Puts a premultiplied RGBA pixel, its alpha times `opacity` (0..1), over
  // what is there.
  void OverPremultiplied(const std::uint8_t* rgba, double opacity) {
    const double below = 1.0 - rgba[3] / 255.0 * opacity;
    red = rgba[0] / 255.0 * opacity + red * below;
    green = rgba[1] / 255.0 * opacity + green * below;
    blue = rgba[2] / 255.0 * opacity + blue * below;
    alpha = rgba[3] / 255.0 * opacity + alpha * below;
  }
};

std::uint8_t ToByte(double unit) { return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0)); }

// Stores the stack's straight colour and alpha; a pixel without alpha gets
// `blank`.
void StorePixel(TPNGFont& glyph, std::int32_t x, std::int32_t y, const Stack& stack, TColor blank) {
  const std::uint8_t alpha = ToByte(stack.alpha);
  glyph.AlphaRow(y)[x] = alpha;
  if (alpha == 0) {
    glyph.WritePixel(x, y, blank);
    return;
  }
  glyph.WritePixel(x, y,
                   PackRGB(ToByte(stack.red / stack.alpha), ToByte(stack.green / stack.alpha),
                           ToByte(stack.blue / stack.alpha)));
}

// Composes the background, the edging spread from `coverage` (the glyph's
// coverage or alpha) and the glyph, which `putGlyph(stack, x, y)` puts over
// the stack; a pixel without alpha gets `blank`.
template <typename PutGlyph>
void ComposeLayers(TPNGFont& glyph, const InkLayers& layers, const Plane& coverage, TColor blank,
                   PutGlyph putGlyph) {
  const bool edged = layers.edgeWidth > 0;
  const Plane edging = edged ? EdgingOf(coverage, layers.edgeWidth) : Plane(0, 0);
  const double edgeOpacity = layers.edgeAlpha / 255.0;
  const double bgOpacity = layers.bgAlpha / 255.0;
  for (std::int32_t y = 0; y < glyph.Height(); ++y) {
    for (std::int32_t x = 0; x < glyph.Width(); ++x) {
      Stack stack;
      stack.Over(layers.bgColor, bgOpacity);
      if (edged) {
        stack.Over(layers.edgeColor, edging.At(x, y) / 255.0 * edgeOpacity);
      }
      putGlyph(stack, x, y);
      StorePixel(glyph, x, y, stack, blank);
    }
  }
}

// The alpha of a colour plane.
Plane AlphaOf(const ColourPlane& plane) {
  Plane alpha(plane.Width(), plane.Height());
  for (std::int32_t y = 0; y < plane.Height(); ++y) {
    for (std::int32_t x = 0; x < plane.Width(); ++x) {
      alpha.At(x, y) = plane.AlphaAt(x, y);
    }
  }
  return alpha;
}

// The last pass of an engine model: transparent pixels coloured from the
// nearest ink (straight), or the colour multiplied by alpha.
void FinishEngineModel(TPNGFont& glyph, AlphaModel model) {
  if (model == AlphaModel::Premultiplied) {
    PremultiplyAlpha(glyph);
  } else {
    BleedIntoTransparent(glyph);
  }
}

}  // namespace

void ComposeEngineGlyph(TPNGFont& glyph, const InkLayers& layers, AlphaModel model) {
  // White is no ink while the image is widened and the coverage drawn.
  glyph.SetBgColor(clWhite);
  glyph.WidenForInk(std::max(layers.edgeWidth, 0));
  glyph.RenderCoverage();
  const Plane coverage = CoverageOf(glyph);
  const double glyphOpacity = layers.glyphAlpha / 255.0;
  ComposeLayers(glyph, layers, coverage, layers.glyphColor, [&](Stack& stack, std::int32_t x, std::int32_t y) {
    stack.Over(layers.glyphColor, coverage.At(x, y) / 255.0 * glyphOpacity);
  });
  glyph.SetBgColor(layers.bgColor);
  FinishEngineModel(glyph, model);
}

void ComposeColourGlyph(TPNGFont& glyph, const InkLayers& layers, AlphaModel model) {
  glyph.SetBgColor(clWhite);
  glyph.WidenForInk(std::max(layers.edgeWidth, 0));
  ColourPlane plane(glyph.Width(), glyph.Height());
  glyph.Canvas().Font().DrawColourText(plane, glyph.TextX(), glyph.TextY(), glyph.Text(), layers.glyphColor);
  const double glyphOpacity = layers.glyphAlpha / 255.0;
  // The tinted model keeps the background colour in transparent pixels.
  const TColor blank = model == AlphaModel::Tinted ? layers.bgColor : layers.glyphColor;
  ComposeLayers(glyph, layers, AlphaOf(plane), blank, [&](Stack& stack, std::int32_t x, std::int32_t y) {
    stack.OverPremultiplied(plane.At(x, y), glyphOpacity);
  });
  glyph.SetBgColor(layers.bgColor);
  if (model != AlphaModel::Tinted) {
    FinishEngineModel(glyph, model);
  }
}

void ComposeDistanceFieldGlyph(TPNGFont& glyph, TColor color, std::int32_t spread) {
  const TFont& font = glyph.Canvas().Font();
  const std::optional<MagnifiedCoverage> coverage = font.OutlineCoverage(glyph.Text(), kFieldMagnification, spread);
  std::vector<std::uint8_t> field;
  if (coverage) {
    glyph.Reframe(glyph.TextX() + coverage->left, glyph.TextY() + font.Ascent() + coverage->top, coverage->width,
                  coverage->height);
    field = DistanceField(*coverage, spread);
  } else {
    field.assign(static_cast<std::size_t>(glyph.Width()) * static_cast<std::size_t>(glyph.Height()), 0);
  }
  for (std::int32_t y = 0; y < glyph.Height(); ++y) {
    std::uint8_t* alpha = glyph.AlphaRow(y);
    for (std::int32_t x = 0; x < glyph.Width(); ++x) {
      glyph.WritePixel(x, y, color);
      alpha[x] = field[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.Width()) +
                       static_cast<std::size_t>(x)];
    }
  }
}

}  // namespace glyphory
