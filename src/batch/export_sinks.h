// Where the values of the per-code step go: one file per code, atlas pages
// that hold the glyphs instead, and the BMFont descriptor that describes
// them. Sinks take values from any worker thread; the atlas and the
// descriptor are finished once when the codes are done.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/bmfont_descriptor.h"
#include "batch/code_step.h"
#include "batch/encoders.h"
#include "batch/glyph_atlas.h"
#include "batch/run_font.h"
#include "batch/run_options.h"
#include "platform/file_output.h"

namespace glyphory {

// A descriptor name that is no plain file name, or a PNG name format whose
// names a descriptor could not hold. The error keeps what it refused, so that
// a front end can word the message in its own language.
class EMetricsNameError : public std::runtime_error {
 public:
  enum class Kind {
    NotPlain,             // the name (Name(): as shown, unfit bytes as "?") is no plain file name
    TooLong,              // the name's Length() bytes with its longest page name pass MaxLength()
    NamesNotDescribable,  // the PNG name format gives names a descriptor cannot hold
  };
  [[nodiscard]] static EMetricsNameError NotPlain(const std::string& shownName);
  [[nodiscard]] static EMetricsNameError TooLong(std::size_t length, std::size_t maxLength);
  [[nodiscard]] static EMetricsNameError NamesNotDescribable();

  [[nodiscard]] Kind WhatKind() const { return kind_; }
  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] std::size_t Length() const { return length_; }
  [[nodiscard]] std::size_t MaxLength() const { return maxLength_; }

 private:
  EMetricsNameError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

  Kind kind_;
  std::string name_;
  std::size_t length_ = 0;
  std::size_t maxLength_ = 0;
};

// Refuses an empty name, ".", "..", names holding "/", a double quote, a
// control character or DEL, or bytes that are not UTF-8 (the descriptors
// could not hold them), and a name too long for its longest file name (an
// atlas page "<name>_<number>.png" of a list of any length).
void CheckMetricsName(std::string_view name);

// Refuses a PNG name format whose file names a descriptor could not hold: a
// double quote, a control character or DEL, or bytes that are not UTF-8.
void CheckDescribedNameFormat(std::string_view format);

// The run's output folder, opened on first use and again when its text
// changes, so a folder swapped for a link mid-run receives nothing. The files
// reach the disk when it goes (one sync for a whole export). The open folder
// is held against the exports of other processes (ExportFolder::
// HoldForExport) until the text changes or the object goes: Open throws
// EFolderBusy for a folder another process holds.
class RunFolder {
 public:
  ExportFolder& Open(const std::string& folderText);
  // Syncs the open folder's file system and lets the folder go.
  void Close();

 private:
  std::mutex mutex_;
  std::optional<ExportFolder> folder_;
};

// One file per code.
class FileSink {
 public:
  explicit FileSink(RunFolder& folder) : folder_(folder) {}

  // Creates or replaces the file `name` with a code's encoded bytes in the
  // folder named by `folderText`; throws what writing throws (that code
  // fails).
  void Write(const std::string& name, const std::string& bytes, const std::string& folderText);

  // The files written, each counted once however many codes it took.
  [[nodiscard]] std::size_t FilesWritten() const;

 private:
  RunFolder& folder_;
  mutable std::mutex mutex_;
  std::set<std::string> written_;  // folder text and name, joined by a NUL
};

// Whether the descriptor and the atlas take a drawn code: a descriptor that
// names glyphs by their Unicode character (`ids` Unicode) leaves out a code
// that stands for none (`bytePoints`: CodePointsOfBytes of the record's
// charset).
[[nodiscard]] bool DescriptorNames(std::int32_t code, CodeKind kind, DescriptorIds ids,
                                   const std::array<char32_t, 256>& bytePoints);

// A glyph the atlas holds: its code, its page and where its ink box lies on
// it (0 x 0 for a glyph without ink).
struct AtlasGlyph {
  std::int32_t code = 0;
  std::int32_t page = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The atlas layout: every glyph's ink box, packed into pages when the codes
// are done.
class AtlasSink {
 public:
  // In the straight alpha model the pages' transparent pixels take the
  // colour of the nearest ink, as the glyph images' own do.
  explicit AtlasSink(const MetricsOptions& options, AlphaModel alpha = AlphaModel::Tinted)
      : options_(options), alpha_(alpha) {}

  // Keeps the result's ink; throws EGlyphLargerThanPage when it fits no page
  // (that code fails).
  void Take(const CodeResult& result, std::size_t entryIndex);

  // Places every glyph kept; throws EGlyphLargerThanPage, and ERunStopped
  // when a stop is requested.
  void Pack();
  // The same with `poll` called before each page instead of the stop check;
  // it may throw to abandon the packing.
  void Pack(const std::function<void()>& poll);
  // The pages the glyphs take, and their size: at most the options' page
  // size, cut to what the glyphs need (after Pack).
  [[nodiscard]] std::int32_t PageCount() const;
  [[nodiscard]] std::int32_t PageWidth() const;
  [[nodiscard]] std::int32_t PageHeight() const;
  // Every glyph kept, in code order, with its place (after Pack).
  [[nodiscard]] std::vector<AtlasGlyph> Glyphs() const;
  // Page `page` as WritePages composes it, at `bitDepth` (after Pack).
  [[nodiscard]] std::unique_ptr<TPNGObject> ComposePage(std::int32_t page, int bitDepth) const;
  [[nodiscard]] std::optional<PiecePlace> PlaceOf(std::int32_t code) const;
  // The pages' names, in page order (after Pack): "<name>_<n><extension>",
  // the numbers all as wide as the last ("font_00.png" ... "font_11.png"),
  // so that a binary descriptor, which stores names of one length, takes
  // them.
  [[nodiscard]] std::vector<std::string> PageNames(std::string_view extension) const;
  // Composes, encodes and writes every page on `threads` threads, calling
  // `pageWritten` (from any of them) after each page.
  void WritePages(const ImageEncoder& encoder, ExportFolder& folder, int threads,
                  const std::function<void()>& pageWritten = {}) const;

 private:
  struct Kept {
    std::size_t entryIndex = 0;
    GlyphPiece piece;
    PiecePlace place;  // after Pack
  };

  [[nodiscard]] std::vector<const GlyphPiece*> Pieces() const;  // under mutex_, in code order
  // Page `page` of the pieces, its transparent pixels bled in the straight
  // model (under mutex_).
  [[nodiscard]] std::unique_ptr<TPNGObject> MakePage(const std::vector<const GlyphPiece*>& pieces,
                                                     std::int32_t page, int bitDepth) const;

  MetricsOptions options_;
  AlphaModel alpha_;
  mutable std::mutex mutex_;
  std::map<std::int32_t, Kept> kept_;  // by code; the later entry of a code wins
  std::vector<PiecePlace> places_;     // by kept glyph, in code order (after Pack)
  std::int32_t pageCount_ = 0;
  std::int32_t pageWidth_ = 0;
  std::int32_t pageHeight_ = 0;
};

// The descriptor of the glyphs a run wrote.
class DescriptorSink {
 public:
  explicit DescriptorSink(const MetricsOptions& options) : options_(options) {}

  // Records a code whose file was written (files layout) or whose ink went to
  // the atlas.
  void Take(const CodeResult& result, std::size_t entryIndex);

  [[nodiscard]] bool Empty() const;
  // The metrics of every glyph recorded: the font's line height, base and
  // kerning, and each glyph's place (on its own page, or where the atlas put
  // it).
  [[nodiscard]] FontMetrics Describe(const RunFont& font, const GlyphOptions& glyph,
                                     const AtlasSink* atlas, std::string_view pageExtension) const;
  [[nodiscard]] DescriptorFormat Format() const { return options_.format; }
  [[nodiscard]] std::string FileName() const;

 private:
  struct Recorded {
    std::size_t entryIndex = 0;
    std::string fileName;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t advance = 0;
    InkBox ink;
    std::size_t face = 0;  // 0: the main face; kerning is the main face's alone
  };

  MetricsOptions options_;
  mutable std::mutex mutex_;
  std::map<std::int32_t, Recorded> recorded_;  // by code; the later entry of a code wins
};

}  // namespace glyphory
