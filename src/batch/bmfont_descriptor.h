// BMFont descriptors: the metrics of an export's glyphs (which page holds each
// glyph, where its image goes relative to the pen, how far the pen moves, the
// kerning between pairs) written in the four forms engines load: text, XML,
// binary version 3 and JSON.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/descriptor_format.h"

namespace glyphory {

// A descriptor that cannot be written in its form (a value beyond a binary
// field, page names of unequal length in a binary descriptor).
class EDescriptorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FontInfo {
  std::string face;  // UTF-8
  std::int32_t size = 0;
  bool bold = false;
  bool italic = false;
  std::string charset;      // the charset's name; empty for Unicode ids
  std::uint8_t charsetNumber = 0;  // the same charset as the binary form stores it
  bool unicode = true;
  bool smooth = true;
  std::int32_t outline = 0;
  std::int32_t spacing = 0;  // empty pixels between glyphs on a page
};

struct FontCommon {
  std::int32_t lineHeight = 0;
  std::int32_t base = 0;
  std::int32_t scaleW = 0;
  std::int32_t scaleH = 0;
};

struct GlyphMetrics {
  std::uint32_t id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t xoffset = 0;
  std::int32_t yoffset = 0;
  std::int32_t xadvance = 0;
  std::int32_t page = 0;
};

struct KerningPair {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  std::int32_t amount = 0;

  friend bool operator==(const KerningPair&, const KerningPair&) = default;
};

struct FontMetrics {
  FontInfo info;
  FontCommon common;
  std::vector<std::string> pages;  // file names, UTF-8, by page id
  std::vector<GlyphMetrics> chars;
  std::vector<KerningPair> kernings;
  // A signed distance field's range in pixels, outside to inside (twice its
  // spread); the XML and JSON forms state it as a distanceField of type
  // "sdf", as PixiJS reads it. 0: no field.
  std::int32_t distanceRange = 0;
};

// The channel value of every glyph: its image is in all four channels.
inline constexpr int kAllChannels = 15;

// The descriptor in each form. Throws EDescriptorError when the metrics do not
// fit the form.
[[nodiscard]] std::string FormatText(const FontMetrics& metrics);
[[nodiscard]] std::string FormatXml(const FontMetrics& metrics);
[[nodiscard]] std::string FormatBinary(const FontMetrics& metrics);
[[nodiscard]] std::string FormatJson(const FontMetrics& metrics);
// The form's writer; None gives an empty string.
[[nodiscard]] std::string FormatDescriptor(DescriptorFormat format, const FontMetrics& metrics);
// "<name>.fnt", or "<name>.json" for JSON.
[[nodiscard]] std::string DescriptorFileName(DescriptorFormat format, std::string_view name);

// Text-form values sit between double quotes that nothing can escape: a
// double quote becomes an apostrophe and control characters become spaces.
[[nodiscard]] std::string QuoteTextValue(std::string_view value);
// XML attribute text: & < > " ' as entities, control characters as spaces.
[[nodiscard]] std::string EscapeXml(std::string_view value);
// A JSON string literal with its quotes.
[[nodiscard]] std::string JsonString(std::string_view value);

}  // namespace glyphory
