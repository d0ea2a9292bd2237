// What an export asks of the front end that runs it, and what it tells it.
// A run reads its options at the moment each step needs them (so a change
// between two codes is seen) from a RunSource; it reports messages, failed
// codes, progress and the locking of the option controls to a RunReports.
// The window is both; the command line is a source and reports by itself;
// tests use plain values.
#pragma once

#include <cstdint>
#include <string>

#include "batch/bmfont_descriptor.h"
#include "platform/desktop.h"
#include "platform/logfont.h"

namespace glyphory {

// Options that shape one glyph image and its file, as plain values.
struct GlyphOptions {
  int bitDepth = 16;  // 16 or 8
  std::int32_t size = 10;
  bool sizeInPixels = true;
  TColor fontColor = clBlack;
  TColor bgColor = clFuchsia;
  TColor edgeColor = clWhite;
  std::uint8_t fontAlpha = 240;
  std::uint8_t bgAlpha = 0;
  std::uint8_t edgeAlpha = 240;
  std::int32_t edgeWidth = 1;
  bool smoothing = false;
  std::int32_t correction = 40;
  std::uint8_t rowFilters = 30;  // the PNG row filter set (All)
  std::uint8_t deflateLevel = 9;
};

// What the codes of a run are: bytes of the font record's code page (the
// one-byte charsets) or Unicode code points (the UNICODE charset).
enum class CodeKind { Byte, CodePoint };

// What a PNG run writes besides the glyph files: a BMFont descriptor and,
// in the atlas layout, the pages that hold the glyphs instead of the files.
enum class GlyphLayout { Files, Atlas };
enum class DescriptorIds { Unicode, Code };

struct MetricsOptions {
  DescriptorFormat format = DescriptorFormat::None;  // None: the document's export alone
  std::string name = "font";  // the descriptor's and the pages' name (UTF-8)
  DescriptorIds ids = DescriptorIds::Unicode;
  GlyphLayout layout = GlyphLayout::Files;
  std::int32_t pageWidth = 1024;
  std::int32_t pageHeight = 1024;
  std::int32_t padding = 1;
  bool kerning = true;
  CodeKind kind = CodeKind::Byte;  // what the export's codes are

  [[nodiscard]] bool Active() const { return format != DescriptorFormat::None; }
};

class RunSource {
 public:
  virtual ~RunSource() = default;

  // Read once at the start of a run. The code list is Windows-1251 text.
  virtual std::string CodesText() = 0;
  virtual LOGFONT FontRecord() = 0;
  virtual CodeKind KindOfCodes() = 0;

  // Read for every code. Throws what the front end's option lists throw for
  // an option that has no item selected.
  virtual GlyphOptions Options() = 0;
  // The output folder as a file-system name (UTF-8).
  virtual std::string OutputFolder() = 0;
  virtual std::int32_t NameNumberOffset() = 0;  // PNG names
  // PNG names: the format of code + offset (FormatFileName); "%d" gives the
  // plain decimal number.
  virtual std::string PngNameFormat() = 0;
  // Codes whose glyph the face lacks are left out instead of drawing the
  // face's missing-glyph shape.
  virtual bool SkipMissing() = 0;
  // BMP names: the format's bytes become part of the file name as they are.
  virtual std::string NameFormat() = 0;
  virtual bool AllChars() = 0;            // BMP: write codes the map does not hold
  virtual std::string CharsetName() = 0;  // BMP: the map's section (ASCII)
  virtual std::string CharMapPath() = 0;  // BMP: the character map (UTF-8 path)
  // Read once at the start of a PNG run: the descriptor and layout options.
  // A front end that offers none writes the document's files alone.
  virtual MetricsOptions Metrics() { return {}; }
};

class RunReports {
 public:
  virtual ~RunReports() = default;

  // A modal message (Windows-1251 text), e.g. a failed code-list expansion.
  virtual void ShowMessage(const std::string& text) = 0;
  // A code that failed: `message` is the per-code text (Windows-1251), `cause`
  // the error's message (UTF-8 when it names a path, else Windows-1251).
  virtual void ReportCodeFailure(const std::string& message, const std::string& cause) = 0;
  virtual void ProcessEvents() = 0;
  virtual void LockControls() = 0;
  virtual void UnlockControls() = 0;
  // Progress over entries 0..maximum; Progress(0) also ends a run.
  virtual void SetProgressRange(int maximum) = 0;
  virtual void SetProgress(int position) = 0;
};

// A front end that both answers and follows a run, as the window does.
class RunHost : public RunSource, public RunReports {};

}  // namespace glyphory
