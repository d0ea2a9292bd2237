/*
 * Implements the shared test helpers: a self-removing scratch folder, raw file reading and
 * writing, test font paths and two generated fonts. WriteSequenceFont runs a Python script through
 * RunProgram and fails the test on a nonzero exit. WriteWideFont patches a fuzz-corpus font in
 * place by walking its table directory.
 */
#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "cli_process.h"

namespace glyphory::test {

TempDir::TempDir() {
  std::random_device device;
  const auto base = std::filesystem::temp_directory_path();
  // A random name may already exist; create_directory then returns false, so up to 100 names are
  // tried before throwing.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("glyphory-test-" + std::to_string(device()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Owner permissions are added back first so remove_all can descend where a test took them away;
  // errors are ignored so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TestFontPath(const std::string& fileName) {
  return std::string(GLYPHORY_TEST_FONT_DIR) + "/" + fileName;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty stream, so the result is empty rather than an
  // error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

std::string EmptySettingsFile(const TempDir& dir) {
  const std::string path = dir.File("empty.ini");
  WriteFileBytes(path, "");
  return path;
}

void WriteSequenceFont(const std::string& path) {
  const ProcessEnd made =
      RunProgram("/usr/bin/python3", {std::string(GLYPHORY_SOURCE_DIR) + "/tests/support/sequence_font.py", path});
  // ASSERT_TRUE returns only from this void helper; the caller's test goes on unless it checks
  // HasFatalFailure.
  ASSERT_TRUE(made.exited && made.status == 0) << made.output;
}

void WriteWideFont(const std::string& path) {
  std::string font = ReadFileBytes(std::string(GLYPHORY_SOURCE_DIR) + "/fuzz/corpus/font_file_fuzz/a-triangle");
  font.resize(font.size() - 3);  // the fuzz target's control bytes
  auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>((static_cast<unsigned char>(font[at]) << 8) | static_cast<unsigned char>(font[at + 1]));
  };
  auto put16 = [&](std::size_t at, unsigned value) {
    font[at] = static_cast<char>(value >> 8);
    font[at + 1] = static_cast<char>(value & 0xFF);
  };
  // Offset 4 of the sfnt header holds numTables; table records start at 12, 16 bytes each: tag,
  // checksum, offset, length.
  const std::size_t tables = u16(4);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = 12 + 16 * i;
    const std::string tag = font.substr(record, 4);
    // Offsets and lengths are 32-bit big-endian, joined from two 16-bit halves; table checksums
    // are left unchanged.
    const std::size_t offset = (u16(record + 8) << 16) | u16(record + 10);
    const std::size_t length = (u16(record + 12) << 16) | u16(record + 14);
    if (tag == "head") {
      put16(offset + 18, 16);  // unitsPerEm
    } else if (tag == "OS/2") {
      put16(offset + 74, 1);  // usWinAscent
      put16(offset + 76, 0);  // usWinDescent
    } else if (tag == "hmtx") {
      // Each hmtx entry is 4 bytes, advance then side bearing, so stepping by 4 writes advances
      // only; the bound stops before a partial entry.
      for (std::size_t at = offset; at + 4 <= offset + length; at += 4) {
        put16(at, 32767);  // advance width
      }
    }
  }
  WriteFileBytes(path, font);
}

std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace glyphory::test
