// Encoding speed of the PNG writer next to libpng on the same pixels, with the
// same filter set and deflate settings: a 1024 x 1024 RGBA image of rendered
// glyphs at (16-bit, All, level 9) and (8-bit, Sub, level 7). Then the writer's
// two deflate engines, zlib and libdeflate, on the same images at levels 6
// and 9: time and file size of each, and the totals over all of them.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/logfont.h"
#include "image/png_object.h"

namespace {

using glyphory::TPNGObject;
using Clock = std::chrono::steady_clock;

// Side of the square test image: 1024 x 1024 pixels. Glyph rows drawn 40 pixels apart fit 26 rows,
// at y = 0 to 1000.
constexpr int kSize = 1024;
// All 7 runs are timed, with no warm-up run, so the median is element 3 of the sorted times.
constexpr int kRuns = 7;

// Rows of glyphs in a few colours over white; alpha follows the ink, so the
// background is transparent and the glyph edges are partly transparent.
void RenderGlyphs(TPNGObject& image) {
  // The glyphs are drawn once at 8 bits. CopyGlyphs later builds the 16-bit variant from this
  // render.
  image.MakeBlankImage(glyphory::COLOR_RGBALPHA, 8, kSize, kSize);
  glyphory::TCanvas& canvas = image.Canvas();
  canvas.SetBrushColor(glyphory::clWhite);
  canvas.FillRect(canvas.ClipRect());
  glyphory::LOGFONT record;
  record.lfHeight = 40;
  record.SetFaceName("DejaVu Sans");
  canvas.SetFont(record);
  canvas.SetBkMode(glyphory::TBkMode::Transparent);
  const glyphory::TColor colors[] = {0x000000, 0x2040C0, 0x0080FF, 0x106010};
  std::string line;
  for (int c = 33; c < 127; ++c) {
    line.push_back(static_cast<char>(c));
  }
  // Each row is shifted left by row * 37 mod 400 pixels, so the rows do not line up. Row 1 starts
  // at x = -37 and row 11 at -(407 mod 400) = -7.
  for (int row = 0, y = 0; y < kSize; ++row, y += 40) {
    canvas.SetFontColor(colors[row % 4]);
    canvas.TextOut(-(row * 37 % 400), y, line);
  }
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const glyphory::TColor pixel = image.ReadPixel(x, y);
      // Ink is 255 minus the darkest channel: white gives 0 and black gives 255. Doubling with a
      // clamp makes mid-tones nearly opaque. An edge pixel whose lowest channel is 128 has ink 127
      // and gets alpha 254.
      const int ink = 255 - std::min({glyphory::RedOf(pixel), glyphory::GreenOf(pixel), glyphory::BlueOf(pixel)});
      image.AlphaRow(y)[x] = static_cast<std::uint8_t>(std::min(255, ink * 2));
    }
  }
}

// The image's samples as PNG rows, for libpng.
std::vector<std::vector<png_byte>> PngRows(const TPNGObject& image, int depth) {
  // A 16-bit sample gets the 8-bit value in its first, high-order byte and 0 in the second. Sample
  // s of pixel x sits at (x * 4 + s) * 2. For x = 1 and alpha (s = 3) that is byte 14, and byte 15
  // stays zero.
  std::vector<std::vector<png_byte>> rows(kSize);
  const int bytes = depth == 16 ? 2 : 1;
  for (int y = 0; y < kSize; ++y) {
    rows[y].assign(static_cast<std::size_t>(kSize) * 4 * bytes, 0);
    for (int x = 0; x < kSize; ++x) {
      // Reads from the copied image, so libpng gets the same pixels that the writer saves.
      const glyphory::TColor pixel = image.ReadPixel(x, y);
      const png_byte samples[4] = {glyphory::RedOf(pixel), glyphory::GreenOf(pixel), glyphory::BlueOf(pixel),
                                   image.AlphaRow(y)[x]};
      for (int s = 0; s < 4; ++s) {
        rows[y][(x * 4 + s) * bytes] = samples[s];
      }
    }
  }
  return rows;
}

// libpng's write callback. It appends each block to the vector passed in as the io pointer, so the
// encoded file stays in memory.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<png_byte>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing needs flushing because the output never leaves memory.
void FlushNothing(png_structp) {}

// Turns the writer's row-filter bits into libpng's filter mask, one bit at a time.
int LibpngFilterMask(std::uint8_t rowFilters) {
  int mask = 0;
  if (rowFilters & glyphory::pfNone) mask |= PNG_FILTER_NONE;
  if (rowFilters & glyphory::pfSub) mask |= PNG_FILTER_SUB;
  if (rowFilters & glyphory::pfUp) mask |= PNG_FILTER_UP;
  if (rowFilters & glyphory::pfAverage) mask |= PNG_FILTER_AVG;
  if (rowFilters & glyphory::pfPaeth) mask |= PNG_FILTER_PAETH;
  return mask;
}

std::size_t EncodeWithLibpng(std::vector<std::vector<png_byte>>& rows, int depth, std::uint8_t filters, int level) {
  std::vector<png_byte> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here. The struct is then freed and 0 is returned as the
  // size.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(png, &out, AppendToVector, FlushNothing);
  png_set_IHDR(png, info, kSize, kSize, depth, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, LibpngFilterMask(filters));
  png_set_compression_level(png, level);
  // Memory level 8, window bits 15 and the default strategy set libpng's deflate to these values
  // alongside the shared level.
  png_set_compression_mem_level(png, 8);
  png_set_compression_window_bits(png, 15);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  // The pointer list is built inside the timed call, so its cost counts toward libpng's time, as
  // does creating the write struct.
  std::vector<png_bytep> pointers;
  for (auto& row : rows) {
    pointers.push_back(row.data());
  }
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out.size();
}

template <typename Encode>
double MedianMilliseconds(Encode encode, std::size_t& bytes) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    bytes = encode();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The glyph image at another depth, with the writer settings given.
void CopyGlyphs(const TPNGObject& glyphs, int depth, std::uint8_t filters, int level, TPNGObject& image) {
  image.MakeBlankImage(glyphory::COLOR_RGBALPHA, depth, kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    // Copies glyphs.Stride() bytes of colour and kSize bytes of alpha per row from the 8-bit
    // render into the new image.
    std::copy_n(glyphs.PixelRow(y), glyphs.Stride(), image.PixelRow(y));
    std::copy_n(glyphs.AlphaRow(y), kSize, image.AlphaRow(y));
  }
  // Stored on the image, so every later SaveToStream of it uses these filters and this level.
  image.SetRowFilters(filters);
  image.SetDeflateLevel(static_cast<std::uint8_t>(level));
}

// Median time of saving the image to memory; `bytes` gets the file's length.
double TimeSave(const TPNGObject& image, std::size_t& bytes) {
  return MedianMilliseconds(
      [&image] {
        // A new stream on each run keeps the sizes from adding up across runs.
        std::ostringstream out;
        image.SaveToStream(out);
        return out.str().size();
      },
      bytes);
}

void Compare(const TPNGObject& glyphs, int depth, std::uint8_t filters, int level, const char* name) {
  TPNGObject image;
  CopyGlyphs(glyphs, depth, filters, level, image);
  // The rows for libpng are prepared before timing, so the conversion is not counted.
  std::vector<std::vector<png_byte>> rows = PngRows(image, depth);

  std::size_t ourBytes = 0;
  std::size_t libpngBytes = 0;
  const double ours = TimeSave(image, ourBytes);
  const double libpng =
      MedianMilliseconds([&] { return EncodeWithLibpng(rows, depth, filters, level); }, libpngBytes);
  // A ratio above 1 means the writer took longer than libpng.
  std::printf("%-22s ours %8.1f ms (%8zu bytes)   libpng %8.1f ms (%8zu bytes)   ratio %.2f\n", name, ours, ourBytes,
              libpng, libpngBytes, ours / libpng);
}

// One engine's time and file size, or their sums over several images.
struct EngineFigure {
  // Milliseconds and bytes for one engine, or the sums over several images.
  double milliseconds = 0;
  std::size_t bytes = 0;
};

void PrintEngines(const char* name, const EngineFigure& zlib, const EngineFigure& libdeflate) {
  // Both ratios are libdeflate over zlib. Below 1 means libdeflate was faster or smaller.
  std::printf("%-22s zlib %8.1f ms (%8zu bytes)   libdeflate %8.1f ms (%8zu bytes)   time %.2f  size %.3f\n", name,
              zlib.milliseconds, zlib.bytes, libdeflate.milliseconds, libdeflate.bytes,
              libdeflate.milliseconds / zlib.milliseconds,
              static_cast<double>(libdeflate.bytes) / static_cast<double>(zlib.bytes));
}

// Saves the image with each engine, prints both and adds them to the totals.
void CompareEngines(const TPNGObject& glyphs, int depth, std::uint8_t filters, int level, const char* name,
                    EngineFigure& zlibTotal, EngineFigure& libdeflateTotal) {
  TPNGObject image;
  CopyGlyphs(glyphs, depth, filters, level, image);
  EngineFigure zlib;
  // Timed before SetDeflateEngine, so this save uses the engine a new TPNGObject starts with,
  // which the report labels zlib.
  zlib.milliseconds = TimeSave(image, zlib.bytes);
  image.SetDeflateEngine(glyphory::DeflateEngine::Libdeflate);
  EngineFigure libdeflate;
  libdeflate.milliseconds = TimeSave(image, libdeflate.bytes);
  PrintEngines(name, zlib, libdeflate);
  // The totals add up medians, so the total time is a sum of four medians, not the median of a
  // total.
  zlibTotal.milliseconds += zlib.milliseconds;
  zlibTotal.bytes += zlib.bytes;
  libdeflateTotal.milliseconds += libdeflate.milliseconds;
  libdeflateTotal.bytes += libdeflate.bytes;
}

}  // namespace

int main() {
  TPNGObject glyphs;
  // Rendered once. Every comparison copies from this image, so all the cases encode the same
  // glyphs.
  RenderGlyphs(glyphs);
  std::printf("1024 x 1024 RGBA glyph image, median of %d runs\n", kRuns);
  Compare(glyphs, 16, glyphory::pfAll, 9, "16-bit, All, level 9");
  Compare(glyphs, 8, glyphory::pfSub, 7, "8-bit, Sub, level 7");

  std::printf("\nDeflate engines on the same images (time and size: libdeflate / zlib)\n");
  EngineFigure zlib;
  EngineFigure libdeflate;
  // Four engine cases: 16-bit with All filters and 8-bit with Sub, each at levels 6 and 9.
  CompareEngines(glyphs, 16, glyphory::pfAll, 6, "16-bit, All, level 6", zlib, libdeflate);
  CompareEngines(glyphs, 8, glyphory::pfSub, 6, "8-bit, Sub, level 6", zlib, libdeflate);
  CompareEngines(glyphs, 16, glyphory::pfAll, 9, "16-bit, All, level 9", zlib, libdeflate);
  CompareEngines(glyphs, 8, glyphory::pfSub, 9, "8-bit, Sub, level 9", zlib, libdeflate);
  // The total line's ratios divide the summed times and sizes.
  PrintEngines("total", zlib, libdeflate);
  return 0;
}
