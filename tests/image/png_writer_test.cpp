/*
 * Checks that the PNG writer produces correct RGBA files at 8 and 16 bits, testing each deflate
 * engine, filter set, level, IDAT limit and error path. Each test paints a seeded image with
 * MakeImage, applies setters for filters, level, engine or IDAT limit, and serialises it in memory
 * or to a file. The test:: helpers then parse chunks, join IDAT data into one zlib stream, inflate
 * it, or decode the whole file with libpng. Several checks compare bytes exactly: streams from a
 * direct one-call compression, pinned lengths and CRCs, and header offsets. The file tests use a
 * temporary folder and a lowered POSIX file-size limit.
 */
#include "image/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include "image/deflate_stream.h"
#include "image/libdeflate_stream.h"
#include "platform/file_output.h"
#include "image/png_object.h"
#include "png_decode.h"
#include "test_support.h"

namespace glyphory {
namespace {

using test::DecodedPng;
using test::ParsedChunk;

// Serialises to memory so byte-level checks need no file; any exception from SaveToStream reaches
// the test.
std::string SaveToString(const TPNGObject& image) {
  std::ostringstream out;
  image.SaveToStream(out);
  return out.str();
}

// Fills colour and alpha from a seeded generator; every third pixel repeats
// its left neighbour so that the filters have repeats to find.
void PaintNoise(TPNGObject& image, std::uint32_t seed) {
  // The fixed seed and the exact order of random() calls fix the pixels, and the pinned lengths
  // and CRCs of ZlibBytes depend on them, so changing the draw order or the repeat rule changes
  // every pinned value.
  std::mt19937 random(seed);
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      // Columns 3, 6, 9, ... copy their left neighbour, e.g. 3, 6, 9 and 12 for width 13; a copied
      // pixel draws no random value, while the others draw one for colour (kept to 24 bits) and
      // one for alpha (low 8 bits).
      const bool repeat = x > 0 && x % 3 == 0;
      image.WritePixel(x, y, repeat ? image.ReadPixel(x - 1, y) : random() & 0xFFFFFF);
      image.AlphaRow(y)[x] = repeat ? image.AlphaRow(y)[x - 1] : static_cast<std::uint8_t>(random());
    }
  }
}

// The blank image must exist before painting, since PaintNoise writes through WritePixel and
// AlphaRow.
void MakeImage(TPNGObject& image, int depth, std::int32_t width, std::int32_t height, std::uint32_t seed) {
  image.MakeBlankImage(COLOR_RGBALPHA, depth, width, height);
  PaintNoise(image, seed);
}

// Values above 127 wrap through the char cast, so 0x89 compares equal to the file byte 0x89.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) {
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

// Filter byte of every row of the inflated image data.
std::vector<int> FilterBytes(const std::string& raw, std::size_t rowBytes) {
  std::vector<int> types;
  // Each row is one filter byte then rowBytes samples, so stepping by rowBytes + 1 lands on filter
  // bytes; e.g. rowBytes 52 gives offsets 0, 53, 106, ... The caller checks the total size first,
  // so no partial row is read.
  for (std::size_t at = 0; at < raw.size(); at += rowBytes + 1) {
    types.push_back(static_cast<unsigned char>(raw[at]));
  }
  return types;
}

// Any value other than Zlib names "Libdeflate"; it is used only to build test names.
const char* EngineName(DeflateEngine engine) { return engine == DeflateEngine::Zlib ? "Zlib" : "Libdeflate"; }

// Whether a zlib stream holds stored (uncompressed) blocks only: after the
// 2-byte header, blocks of type 0 each with its length and the length's
// complement, up to the final one, then the 4-byte Adler-32 and nothing more.
bool StoredBlocksOnly(const std::string& stream) {
  // Starts after the 2-byte zlib header; a stored block's 3 header bits and padding fill exactly
  // one byte when the block starts on a byte boundary, which holds after the header and after each
  // stored block's data.
  std::size_t at = 2;
  bool final = false;
  while (!final) {
    if (at + 5 > stream.size()) {
      return false;
    }
    const auto header = static_cast<unsigned char>(stream[at]);
    final = (header & 1) != 0;
    const unsigned length = static_cast<unsigned char>(stream[at + 1]) | static_cast<unsigned char>(stream[at + 2]) << 8;
    const unsigned complement =
        static_cast<unsigned char>(stream[at + 3]) | static_cast<unsigned char>(stream[at + 4]) << 8;
    // Any bit above bit 0 means a non-stored type; e.g. LEN 0x0005 must come with NLEN 0xFFFA so
    // that their XOR is 0xFFFF.
    if ((header >> 1) != 0 || (length ^ complement) != 0xFFFF) {
      return false;
    }
    at += 5 + length;
  }
  // Exactly the 4-byte Adler-32 must remain after the final block; any extra byte, or a length
  // that ran past the end, returns false.
  return at + 4 == stream.size();
}

// ---- Every engine, depth, filter set and level decodes to the stored samples ----

class PngRoundTrip : public ::testing::TestWithParam<std::tuple<DeflateEngine, int, int, int>> {};

// Each of the 140 combinations must decode through libpng to the image's own samples, and every
// row's filter byte must come from the chosen set.
TEST_P(PngRoundTrip, LibpngDecodesStoredSamplesAndFilterBytesComeFromTheSet) {
  const auto [engine, depth, filters, level] = GetParam();
  TPNGObject image;
  MakeImage(image, depth, 13, 7, 1234);
  // A flat row and a copy of the row above give the filters clear winners.
  for (std::int32_t x = 0; x < 13; ++x) {
    image.WritePixel(x, 2, 0x102030);
    image.AlphaRow(2)[x] = 200;
    image.WritePixel(x, 3, image.ReadPixel(x, 2));
  }
  image.SetRowFilters(static_cast<std::uint8_t>(filters));
  image.SetDeflateLevel(static_cast<std::uint8_t>(level));
  image.SetDeflateEngine(engine);
  const std::string file = SaveToString(image);

  const DecodedPng decoded = test::DecodeWithLibpng(file);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.width, 13u);
  EXPECT_EQ(decoded.height, 7u);
  EXPECT_EQ(decoded.bitDepth, depth);
  EXPECT_EQ(decoded.colorType, 6);
  // At 16 bits each stored 8-bit value is the high byte with a zero low byte, so red 0x12 decodes
  // as 0x1200 = 4608.
  const std::uint16_t scale = depth == 16 ? 256 : 1;
  for (std::int32_t y = 0; y < 7; ++y) {
    for (std::int32_t x = 0; x < 13; ++x) {
      // Four samples per pixel in row-major order; e.g. x = 2, y = 1 gives (13 + 2) * 4 = 60.
      const std::size_t at = (static_cast<std::size_t>(y) * 13 + x) * 4;
      const TColor color = image.ReadPixel(x, y);
      ASSERT_EQ(decoded.samples[at], RedOf(color) * scale) << x << "," << y;
      ASSERT_EQ(decoded.samples[at + 1], GreenOf(color) * scale) << x << "," << y;
      ASSERT_EQ(decoded.samples[at + 2], BlueOf(color) * scale) << x << "," << y;
      ASSERT_EQ(decoded.samples[at + 3], image.AlphaRow(y)[x] * scale) << x << "," << y;
    }
  }

  bool inflated = false;
  // IdatData joins every IDAT chunk's data in order; InflateZlib reports failure through its flag
  // rather than by throwing.
  const std::string stream = test::IdatData(test::ParseChunks(file));
  const std::string raw = test::InflateZlib(stream, inflated);
  ASSERT_TRUE(inflated);
  // Level 0 compresses nothing, with either engine. (Other levels may store
  // a block too, when it does not shrink.)
  if (level == 0) {
    EXPECT_TRUE(StoredBlocksOnly(stream));
  }
  // 13 pixels of 4 samples at 1 or 2 bytes each gives 52 or 104 bytes, so the inflated data is 7 *
  // 53 = 371 or 7 * 105 = 735 bytes.
  const std::size_t rowBytes = 13u * (depth == 16 ? 8 : 4);
  ASSERT_EQ(raw.size(), 7 * (rowBytes + 1));
  for (int type : FilterBytes(raw, rowBytes)) {
    // A set with one bit (filters & (filters - 1) == 0) must yield exactly that filter on each
    // row; a larger set may also fall back to type 0 even when None is not in it.
    const bool single = (filters & (filters - 1)) == 0;
    if (single) {
      EXPECT_EQ(1 << type, filters);
    } else {
      EXPECT_TRUE(type == 0 || ((filters >> type) & 1) != 0) << type;
    }
  }
}

// Builds unique parameter names such as "Zlib_8bit_filters31_level6", using only the letters,
// digits and underscores gtest accepts.
std::string RoundTripName(const ::testing::TestParamInfo<PngRoundTrip::ParamType>& info) {
  const auto [engine, depth, filters, level] = info.param;
  return std::string(EngineName(engine)) + "_" + std::to_string(depth) + "bit_filters" + std::to_string(filters) +
         "_level" + std::to_string(level);
}

// 2 engines x 2 depths x 7 filter values x 5 levels = 140 cases.
INSTANTIATE_TEST_SUITE_P(
    EngineDepthFilterLevel, PngRoundTrip,
    ::testing::Combine(::testing::Values(DeflateEngine::Zlib, DeflateEngine::Libdeflate), ::testing::Values(8, 16),
                       ::testing::Values(pfNone, pfSub, pfUp, pfAverage, pfPaeth, pfAll, 31),
                       ::testing::Values(0, 1, 6, 7, 9)),
    RoundTripName);

// ---- Each engine's stream is that engine's compression of the same rows ----

// zlib's one-call compression with the writer's parameters: window bits 15,
// memory level 8, default strategy.
std::string ZlibOneCall(const std::string& data, int level) {
  // Any failure returns an empty string, which the caller rejects with
  // ASSERT_FALSE(expected.empty()).
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return {};
  }
  // deflateBound sizes the output so that a single Z_FINISH call can finish the stream; any result
  // other than Z_STREAM_END yields an empty string.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(result == Z_STREAM_END ? z.total_out : 0);
  deflateEnd(&z);
  return out;
}

std::string LibdeflateOneCall(const std::string& data, int level) {
  // Converts the project's libdeflate zlib stream to a string so it compares directly with
  // IdatData.
  const std::vector<std::uint8_t> stream =
      LibdeflateZlibStream(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), level);
  return std::string(stream.begin(), stream.end());
}

class EngineStream : public ::testing::TestWithParam<std::tuple<DeflateEngine, int, int>> {};

// The rows come from the zlib engine's file; the engine under test must
// compress exactly those rows (same filter choice, one stream) at the level.
TEST_P(EngineStream, IdatDataIsTheEnginesOneCallStreamOfTheFilteredRows) {
  const auto [engine, depth, level] = GetParam();
  TPNGObject image;
  MakeImage(image, depth, 40, 30, 77);
  image.SetRowFilters(pfAll);
  image.SetDeflateLevel(static_cast<std::uint8_t>(level));
  bool inflated = false;
  // The first save still uses the image's default engine; its inflated data is the filtered rows
  // with their type bytes, and the engine switch below only changes the compression.
  const std::string rows = test::InflateZlib(test::IdatData(test::ParseChunks(SaveToString(image))), inflated);
  ASSERT_TRUE(inflated);
  image.SetDeflateEngine(engine);
  const std::string stream = test::IdatData(test::ParseChunks(SaveToString(image)));
  const std::string expected =
      engine == DeflateEngine::Zlib ? ZlibOneCall(rows, level) : LibdeflateOneCall(rows, level);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(stream, expected);
}

std::string EngineStreamName(const ::testing::TestParamInfo<EngineStream::ParamType>& info) {
  const auto [engine, depth, level] = info.param;
  return std::string(EngineName(engine)) + "_" + std::to_string(depth) + "bit_level" + std::to_string(level);
}

// Range(0, 10) stops before 10, so levels 0 to 9 run here (40 cases); higher levels are covered by
// RefusedDeflateLevel.
INSTANTIATE_TEST_SUITE_P(EngineDepthLevel, EngineStream,
                         ::testing::Combine(::testing::Values(DeflateEngine::Zlib, DeflateEngine::Libdeflate),
                                            ::testing::Values(8, 16), ::testing::Range(0, 10)),
                         EngineStreamName);

// At level 9 both engines must really compress the noise, give different bytes, and inflate to
// identical rows.
TEST(EngineStream, EnginesWriteDifferentStreamsOfTheSameRows) {
  TPNGObject image;
  MakeImage(image, 8, 40, 30, 77);
  image.SetDeflateLevel(9);
  const std::string zlibFile = SaveToString(image);
  image.SetDeflateEngine(DeflateEngine::Libdeflate);
  const std::string libdeflateFile = SaveToString(image);
  const std::string zlibStream = test::IdatData(test::ParseChunks(zlibFile));
  const std::string libdeflateStream = test::IdatData(test::ParseChunks(libdeflateFile));
  EXPECT_NE(zlibStream, libdeflateStream);
  bool zlibOk = false;
  bool libdeflateOk = false;
  EXPECT_EQ(test::InflateZlib(zlibStream, zlibOk), test::InflateZlib(libdeflateStream, libdeflateOk));
  EXPECT_TRUE(zlibOk && libdeflateOk);
  EXPECT_FALSE(StoredBlocksOnly(zlibStream));
  EXPECT_FALSE(StoredBlocksOnly(libdeflateStream));
}

// ---- The zlib engine keeps the bytes it has always written ----

struct PinnedFile {
  int depth;
  int filters;
  int level;
  // Compared with the size of the string SaveToStream produced.
  std::size_t length;   // of the whole file
  std::uint32_t crc32;  // zlib's CRC-32 of the whole file
};

class ZlibBytes : public ::testing::TestWithParam<PinnedFile> {};

// The lengths and checksums were recorded from the writer before a second
// deflate engine existed; the default engine must reproduce them.
TEST_P(ZlibBytes, FileIsTheOneWrittenBeforeEnginesCouldBeChosen) {
  const PinnedFile pinned = GetParam();
  TPNGObject image;
  MakeImage(image, pinned.depth, 64, 48, 2024);
  image.SetRowFilters(static_cast<std::uint8_t>(pinned.filters));
  image.SetDeflateLevel(static_cast<std::uint8_t>(pinned.level));
  const std::string file = SaveToString(image);
  // zlib's crc32 started from 0 over the whole file, compared in hex on failure.
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(file.data()), static_cast<uInt>(file.size())));
  EXPECT_EQ(file.size(), pinned.length);
  EXPECT_EQ(crc, pinned.crc32) << std::hex << crc;
}

// Five cases spread over both depths, several filter sets and levels 0 to 9, each saved from a 64
// x 48 image with seed 2024.
INSTANTIATE_TEST_SUITE_P(DepthFilterLevel, ZlibBytes,
                         ::testing::Values(PinnedFile{8, pfSub, 7, 9681, 0xF3814E69}, PinnedFile{16, pfAll, 9, 12418, 0xA9DB6C68},
                                           PinnedFile{8, pfPaeth, 1, 9713, 0xE889E267},
                                           PinnedFile{16, 31, 0, 24692, 0x5F203365},
                                           PinnedFile{8, pfAll, 6, 9687, 0xD1345E60}));

// ---- Byte-level layout ----

TEST(PngLayout, HeaderBytesAndIendAtBothDepths) {
  // SCOPED_TRACE tags each failure with the depth being checked.
  for (int depth : {8, 16}) {
    TPNGObject image;
    MakeImage(image, depth, 5, 4, 7);
    const std::string file = SaveToString(image);
    SCOPED_TRACE(depth);
    // After the signature come the IHDR length 13 and type, then width and height as big-endian
    // 32-bit values (5 and 4).
    EXPECT_EQ(file.substr(0, 8), Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
    EXPECT_EQ(file.substr(8, 8), Bytes({0, 0, 0, 13, 'I', 'H', 'D', 'R'}));
    EXPECT_EQ(file.substr(16, 8), Bytes({0, 0, 0, 5, 0, 0, 0, 4}));
    // Bit depth, colour type 6 (RGBA), then compression, filter and interlace methods, all 0.
    EXPECT_EQ(file.substr(24, 5), Bytes({depth, 6, 0, 0, 0}));
    // The file must end with an empty IEND chunk: zero length, type, and that chunk's fixed CRC.
    EXPECT_EQ(file.substr(file.size() - 12), Bytes({0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
    // Each chunk's stored CRC must match its type and data.
    for (const ParsedChunk& chunk : test::ParseChunks(file)) {
      EXPECT_TRUE(chunk.crcOk) << chunk.type;
    }
  }
}

// A second save after SetImageSize must write the new size, not one kept from the earlier save.
TEST(PngLayout, HeaderFollowsTheImageSizeAtEachSave) {
  TPNGObject image;
  MakeImage(image, 8, 5, 4, 7);
  (void)SaveToString(image);
  image.SetImageSize(300, 2);
  const std::string file = SaveToString(image);
  // 300 is 0x0000012C, so the width bytes are 0, 0, 1, 44 (256 + 44).
  EXPECT_EQ(file.substr(16, 8), Bytes({0, 0, 1, 44, 0, 0, 0, 2}));
  const DecodedPng decoded = test::DecodeWithLibpng(file);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.width, 300u);
  EXPECT_EQ(decoded.height, 2u);
}

TEST(PngLayout, BlankOneByOneIsOneIdatWithOneFilteredZeroRow) {
  TPNGObject image;
  image.MakeBlankImage(COLOR_RGBALPHA, 8, 1, 1);
  const std::vector<ParsedChunk> chunks = test::ParseChunks(SaveToString(image));
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  bool inflated = false;
  // Default filter set {Sub}: filter byte 1, then four zero bytes.
  EXPECT_EQ(test::InflateZlib(chunks[1].data, inflated), Bytes({1, 0, 0, 0, 0}));
  EXPECT_TRUE(inflated);
}

TEST(PngLayout, WidthAboveSixteenBitsFitsTheHeader) {
  TPNGObject image;
  // A width of 70000 needs more than 16 bits: 0x00011170, written as 0x00, 0x01, 0x11, 0x70.
  image.MakeBlankImage(COLOR_RGBALPHA, 8, 70000, 1);
  image.WritePixel(69999, 0, 0x0000FF);
  image.AlphaRow(0)[69999] = 255;
  const std::string file = SaveToString(image);
  EXPECT_EQ(file.substr(16, 8), Bytes({0x00, 0x01, 0x11, 0x70, 0, 0, 0, 1}));
  const DecodedPng decoded = test::DecodeWithLibpng(file);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.width, 70000u);
  // Colour 0x0000FF decodes with red 255 in sample 0, so the low byte of the colour value is red.
  EXPECT_EQ(decoded.samples[69999 * 4], 255);
  EXPECT_EQ(decoded.samples[69999 * 4 + 3], 255);
}

// Lengths of the IDAT chunks and whether their joined data is one zlib stream.
struct IdatSplit {
  std::vector<std::size_t> lengths;
  std::size_t total = 0;
  bool oneStream = false;
};

// Records IDAT lengths in file order and their sum; oneStream is set only if the joined data
// inflates as a single zlib stream.
IdatSplit SplitOf(const std::string& file) {
  IdatSplit split;
  const std::vector<ParsedChunk> chunks = test::ParseChunks(file);
  for (const ParsedChunk& chunk : chunks) {
    if (chunk.type == "IDAT") {
      split.lengths.push_back(chunk.data.size());
      split.total += chunk.data.size();
    }
  }
  (void)test::InflateZlib(test::IdatData(chunks), split.oneStream);
  return split;
}

// Each chunk but the last must be exactly 65535 bytes, and the last must hold 1 to 65535 bytes, so
// no empty IDAT closes the run.
void ExpectFullChunksButTheLast(const IdatSplit& split) {
  ASSERT_FALSE(split.lengths.empty());
  for (std::size_t i = 0; i + 1 < split.lengths.size(); ++i) {
    EXPECT_EQ(split.lengths[i], 65535u) << "IDAT " << i;
  }
  EXPECT_GE(split.lengths.back(), 1u);
  EXPECT_LE(split.lengths.back(), 65535u);
}

// The IDAT cutting holds for either engine; the limit is the smallest the
// image accepts unless raised.
class IdatCutting : public ::testing::TestWithParam<DeflateEngine> {};

// At level 0, 300 rows of 1201 bytes give 360300 stored bytes, so the data splits into several
// chunks of exactly 100000.
TEST_P(IdatCutting, RaisedIdatLimitCutsAtTheLimit) {
  TPNGObject image;
  MakeImage(image, 8, 300, 300, 5);
  image.SetDeflateLevel(0);
  image.SetDeflateEngine(GetParam());
  image.SetIdatLimit(100000);
  const IdatSplit split = SplitOf(SaveToString(image));
  ASSERT_GT(split.lengths.size(), 1u);
  for (std::size_t i = 0; i + 1 < split.lengths.size(); ++i) {
    EXPECT_EQ(split.lengths[i], 100000u);
  }
  EXPECT_TRUE(split.oneStream);
}

TEST_P(IdatCutting, CompressedLengthOfExactMultipleLeavesNoEmptyIdat) {
  // Stored (level 0) data grows with the image size alone; look for a size
  // whose compressed stream is exactly two full IDAT chunks long.
  TPNGObject image;
  bool found = false;
  for (std::int32_t width = 1; width <= 64 && !found; ++width) {
    // Blank stored data depends only on the size, so the search tries heights whose raw length (4
    // * width + 1 per row) sits just below 2 * 65535; e.g. width 1 starts at height 26212, or
    // 131060 bytes, and the stored-block and zlib overhead may reach the exact total.
    const std::int32_t rowBytes = 4 * width + 1;
    const std::int32_t start = 2 * 65535 / rowBytes - 2;
    for (std::int32_t height = start; height < start + 4 && !found; ++height) {
      image.MakeBlankImage(COLOR_RGBALPHA, 8, width, height);
      image.SetDeflateLevel(0);
      image.SetDeflateEngine(GetParam());
      // The loops stop on the first hit, so the image keeps the size that matched.
      found = SplitOf(SaveToString(image)).total == 2 * 65535;
    }
  }
  ASSERT_TRUE(found) << "no image size gives a stream of exactly 2 x 65535 bytes";
  // Saving again must give the same split, since the same image and settings produce the same
  // bytes.
  const std::string file = SaveToString(image);
  const IdatSplit split = SplitOf(file);
  EXPECT_EQ(split.lengths, (std::vector<std::size_t>{65535, 65535}));
  EXPECT_TRUE(split.oneStream);
  EXPECT_TRUE(test::DecodeWithLibpng(file).ok);
}

// Images whose data spans many IDAT chunks: every chunk but the last is
// full, and the chunks hold one stream that libpng decodes.
struct CutCase {
  const char* name;
  int depth;
  std::int32_t width;
  std::int32_t height;
  unsigned seed;
  // Filters 0 leaves the image's default set in place.
  std::uint8_t filters;  // 0: the image's default
  std::uint8_t level;
  // The number of IDAT chunks must exceed this.
  std::size_t moreChunksThan;
};

class IdatCuttingOfImages : public ::testing::TestWithParam<std::tuple<DeflateEngine, CutCase>> {};

TEST_P(IdatCuttingOfImages, CutsIntoFullIdatChunks) {
  const auto& [engine, c] = GetParam();
  TPNGObject image;
  MakeImage(image, c.depth, c.width, c.height, c.seed);
  if (c.filters != 0) {
    image.SetRowFilters(c.filters);
  }
  image.SetDeflateLevel(c.level);
  image.SetDeflateEngine(engine);
  const std::string file = SaveToString(image);
  const IdatSplit split = SplitOf(file);
  EXPECT_GT(split.lengths.size(), c.moreChunksThan);
  ExpectFullChunksButTheLast(split);
  EXPECT_TRUE(split.oneStream);
  EXPECT_TRUE(test::DecodeWithLibpng(file).ok);
}

INSTANTIATE_TEST_SUITE_P(
    Images, IdatCuttingOfImages,
    ::testing::Combine(::testing::Values(DeflateEngine::Zlib, DeflateEngine::Libdeflate),
                       ::testing::Values(CutCase{"LargeNoiseStored", 8, 600, 600, 99, 0, 0, 20},
                                         CutCase{"CompressedAllFilters", 16, 400, 300, 31, pfAll, 6, 3})),
    [](const auto& info) {
      // Names join engine and case, e.g. "ZlibLargeNoiseStored".
      return std::string(EngineName(std::get<0>(info.param))) + std::get<1>(info.param).name;
    });

INSTANTIATE_TEST_SUITE_P(Engines, IdatCutting, ::testing::Values(DeflateEngine::Zlib, DeflateEngine::Libdeflate),
                         [](const auto& info) { return std::string(EngineName(info.param)); });

// ---- Errors ----

struct RefusedLevel {
  DeflateEngine engine;
  int level;
};

class RefusedDeflateLevel : public ::testing::TestWithParam<RefusedLevel> {};

// libdeflate has levels up to 12; the writer keeps both engines to 0..9.
TEST_P(RefusedDeflateLevel, NamesTheCauseAndWritesNothing) {
  TPNGObject image;
  MakeImage(image, 8, 3, 2, 1);
  image.SetDeflateLevel(static_cast<std::uint8_t>(GetParam().level));
  image.SetDeflateEngine(GetParam().engine);
  // The stream must stay empty, so the level is rejected before any byte is written.
  std::ostringstream out;
  try {
    image.SaveToStream(out);
    FAIL() << "no error";
  } catch (const EDeflateError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Invalid deflate level " + std::to_string(GetParam().level) + ": it must be 0 to 9.");
  }
  EXPECT_TRUE(out.str().empty());
}

// Level 12 is within libdeflate's own range but is still refused, as are 10 and 255 for both
// engines.
INSTANTIATE_TEST_SUITE_P(EngineLevel, RefusedDeflateLevel,
                         ::testing::Values(RefusedLevel{DeflateEngine::Zlib, 10},
                                           RefusedLevel{DeflateEngine::Zlib, 255},
                                           RefusedLevel{DeflateEngine::Libdeflate, 10},
                                           RefusedLevel{DeflateEngine::Libdeflate, 12},
                                           RefusedLevel{DeflateEngine::Libdeflate, 255}),
                         [](const auto& info) {
                           return std::string(EngineName(info.param.engine)) + "_" + std::to_string(info.param.level);
                         });

TEST(PngErrors, UnknownDeflateEngineIsRefusedBeforeWriting) {
  TPNGObject image;
  MakeImage(image, 8, 3, 2, 1);
  // 2 matches neither enumerator, and the message reports the raw number.
  image.SetDeflateEngine(static_cast<DeflateEngine>(2));
  std::ostringstream out;
  try {
    image.SaveToStream(out);
    FAIL() << "no error";
  } catch (const EDeflateError& error) {
    EXPECT_STREQ(error.what(), "Unknown deflate engine 2.");
  }
  EXPECT_TRUE(out.str().empty());
}

TEST(PngErrors, ImageWithoutHeaderIsNotSaved) {
  // Without MakeBlankImage there is no header, so saving must throw EPNGHeaderNotPresent.
  TPNGObject image;
  std::ostringstream out;
  EXPECT_THROW(image.SaveToStream(out), EPNGHeaderNotPresent);
}

TEST(PngErrors, FailedStreamWriteIsReported) {
  TPNGObject image;
  MakeImage(image, 8, 200, 200, 3);
  // Every write to /dev/full fails, so the stream error must come back as EWriteError.
  std::ofstream full("/dev/full", std::ios::binary);
  ASSERT_TRUE(full.is_open());
  EXPECT_THROW(image.SaveToStream(full), EWriteError);
}

// ---- Files ----

TEST(PngFiles, SavingTwiceGivesIdenticalFilesAndReplacesTheOld) {
  test::TempDir dir;
  const std::string path = dir.File("65.png");
  // The old file is filled with 300000 bytes, more than the new PNG, so any leftover tail would
  // make the byte comparisons below fail.
  test::WriteFileBytes(path, std::string(300000, 'x'));
  TPNGObject image;
  MakeImage(image, 16, 20, 10, 42);
  image.SetRowFilters(pfAll);
  image.SaveToFile(path);
  const std::string first = test::ReadFileBytes(path);
  image.SaveToFile(path);
  EXPECT_EQ(test::ReadFileBytes(path), first);
  EXPECT_EQ(first, SaveToString(image));
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(PngFiles, MissingFolderRaisesWriteError) {
  test::TempDir dir;
  TPNGObject image;
  MakeImage(image, 8, 3, 2, 1);
  // The folder "missing" does not exist, so the message carries the path and the ENOENT text.
  const std::string path = dir.File("missing/65.png");
  try {
    image.SaveToFile(path);
    FAIL() << "no error";
  } catch (const EWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path + ": No such file or directory");
  }
}

TEST(PngFiles, ReadOnlyFileIsNotReplaced) {
  test::TempDir dir;
  const std::string path = dir.File("65.png");
  test::WriteFileBytes(path, "old");
  // Only owner read is set, so the save must throw and keep "old".
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  TPNGObject image;
  MakeImage(image, 8, 3, 2, 1);
  EXPECT_THROW(image.SaveToFile(path), EWriteError);
  EXPECT_EQ(test::ReadFileBytes(path), "old");
}

TEST(PngFiles, FailedSaveLeavesTheExistingFileWhole) {
  test::TempDir dir;
  const std::string path = dir.File("65.png");
  test::WriteFileBytes(path, "old");
  TPNGObject image;
  MakeImage(image, 8, 3, 2, 1);
  // Level 12 is refused with EDeflateError; the old file must be untouched and no extra file left
  // in the folder.
  image.SetDeflateLevel(12);
  EXPECT_THROW(image.SaveToFile(path), EDeflateError);
  EXPECT_EQ(test::ReadFileBytes(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Lowers the largest file size this process may write, so that writes fail
// as on a full disk; restores the limit on destruction.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // With SIGXFSZ ignored, a write beyond the limit fails with EFBIG instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    // Only the soft limit is lowered; saved_ keeps both values so the destructor restores them
    // exactly.
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  // Copying is deleted so the saved limit is restored only once.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

TEST(PngFiles, WriteFailingHalfWayIsReportedAndKeepsTheOldFile) {
  test::TempDir dir;
  const std::string path = dir.File("65.png");
  test::WriteFileBytes(path, "old");
  TPNGObject image;
  // 360300 stored bytes at level 0 exceed the 100000-byte limit, so the write fails partway
  // through.
  MakeImage(image, 8, 300, 300, 8);
  image.SetDeflateLevel(0);
  {
    // The inner scope restores the limit before the old file is read back.
    FileSizeLimit limit(100000);
    try {
      image.SaveToFile(path);
      FAIL() << "no error";
    } catch (const EWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + path + ": File too large");
    }
  }
  EXPECT_EQ(test::ReadFileBytes(path), "old");
  // One entry in the folder means the partial output is not left next to the old file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(PngFiles, ReplacementKeepsThePermissionsOfTheOldFile) {
  test::TempDir dir;
  const std::string path = dir.File("65.png");
  test::WriteFileBytes(path, "old");
  // Mode 0640: owner read and write, group read.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  TPNGObject image;
  MakeImage(image, 8, 3, 2, 1);
  image.SaveToFile(path);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The replacing file must carry the same permission bits as the one it replaced.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace glyphory
