/*
 * Writes a bitmap font's metrics in four descriptor forms: text lines, XML, a little-endian block
 * binary behind a "BMF" header with version byte 3, and JSON. Each public formatter walks
 * FontMetrics in the same order (info, common, pages, chars, kernings) and builds the output in
 * one string through small per-record helpers. The text, XML and JSON forms sanitise strings with
 * QuoteTextValue, EscapeXml and JsonString in turn. The binary form instead range-checks every
 * sized field and throws EDescriptorError for a value its field cannot hold. FormatDescriptor
 * picks the formatter and DescriptorFileName picks the extension.
 */
#include "batch/bmfont_descriptor.h"

#include <cstdio>
#include <limits>

#include "platform/byte_order.h"

namespace glyphory {

namespace {

// Widening to 64 bits lets negative offsets and unsigned 32-bit ids print exactly.
std::string Int(std::int64_t value) { return std::to_string(value); }

// Booleans are written as 1 and 0 in every form, JSON included.
std::string Bool(bool value) { return value ? "1" : "0"; }

// Padding is always zero, matching the four zero padding bytes of the binary info block.
std::string Padding() { return "0,0,0,0"; }

// One spacing value serves both axes: a spacing of 2 gives "2,2".
std::string Spacing(const FontInfo& info) { return Int(info.spacing) + "," + Int(info.spacing); }

// Only bytes below 0x20 and DEL count as control. Bytes from 0x80 up pass through unchanged.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// ---- text ----

void TextInfo(std::string& out, const FontInfo& info) {
  // stretchH and aa are fixed at 100 and 1, as in the binary block.
  out += "info face=" + QuoteTextValue(info.face) + " size=" + Int(info.size) + " bold=" + Bool(info.bold) +
         " italic=" + Bool(info.italic) + " charset=" + QuoteTextValue(info.charset) +
         " unicode=" + Bool(info.unicode) + " stretchH=100 smooth=" + Bool(info.smooth) +
         " aa=1 padding=" + Padding() + " spacing=" + Spacing(info) + " outline=" + Int(info.outline) + "\n";
}

void TextCommon(std::string& out, const FontMetrics& m) {
  const FontCommon& c = m.common;
  // packed and the four channel fields are 0, matching the zero bitField and channel bytes of the
  // binary common block.
  out += "common lineHeight=" + Int(c.lineHeight) + " base=" + Int(c.base) + " scaleW=" + Int(c.scaleW) +
         " scaleH=" + Int(c.scaleH) + " pages=" + Int(static_cast<std::int64_t>(m.pages.size())) +
         " packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
}

void TextChar(std::string& out, const GlyphMetrics& g) {
  // chnl is always kAllChannels, as in every other form.
  out += "char id=" + Int(g.id) + " x=" + Int(g.x) + " y=" + Int(g.y) + " width=" + Int(g.width) +
         " height=" + Int(g.height) + " xoffset=" + Int(g.xoffset) + " yoffset=" + Int(g.yoffset) +
         " xadvance=" + Int(g.xadvance) + " page=" + Int(g.page) + " chnl=" + Int(kAllChannels) + "\n";
}

// ---- XML ----

std::string Attr(std::string_view name, const std::string& value) {
  // The value goes in as given: callers escape strings, and numbers need no escaping.
  return " " + std::string(name) + "=\"" + value + "\"";
}

void XmlInfo(std::string& out, const FontInfo& info) {
  out += "  <info" + Attr("face", EscapeXml(info.face)) + Attr("size", Int(info.size)) +
         Attr("bold", Bool(info.bold)) + Attr("italic", Bool(info.italic)) +
         Attr("charset", EscapeXml(info.charset)) + Attr("unicode", Bool(info.unicode)) +
         Attr("stretchH", "100") + Attr("smooth", Bool(info.smooth)) + Attr("aa", "1") +
         Attr("padding", Padding()) + Attr("spacing", Spacing(info)) + Attr("outline", Int(info.outline)) +
         "/>\n";
}

void XmlCommon(std::string& out, const FontMetrics& m) {
  const FontCommon& c = m.common;
  out += "  <common" + Attr("lineHeight", Int(c.lineHeight)) + Attr("base", Int(c.base)) +
         Attr("scaleW", Int(c.scaleW)) + Attr("scaleH", Int(c.scaleH)) +
         Attr("pages", Int(static_cast<std::int64_t>(m.pages.size()))) + Attr("packed", "0") +
         Attr("alphaChnl", "0") + Attr("redChnl", "0") + Attr("greenChnl", "0") + Attr("blueChnl", "0") + "/>\n";
}

void XmlChar(std::string& out, const GlyphMetrics& g) {
  out += "    <char" + Attr("id", Int(g.id)) + Attr("x", Int(g.x)) + Attr("y", Int(g.y)) +
         Attr("width", Int(g.width)) + Attr("height", Int(g.height)) + Attr("xoffset", Int(g.xoffset)) +
         Attr("yoffset", Int(g.yoffset)) + Attr("xadvance", Int(g.xadvance)) + Attr("page", Int(g.page)) +
         Attr("chnl", Int(kAllChannels)) + "/>\n";
}

// ---- binary ----

// A value checked against the range of the binary field it goes into.
std::int64_t Fit(std::int64_t value, std::int64_t low, std::int64_t high, const char* field) {
  // Example: an xoffset of -40000 into a signed 16-bit field throws "cannot hold xoffset = -40000
  // (its field takes -32768..32767)".
  if (value < low || value > high) {
    throw EDescriptorError("The binary descriptor cannot hold " + std::string(field) + " = " + Int(value) +
                           " (its field takes " + Int(low) + ".." + Int(high) + ")");
  }
  return value;
}

void PutU16Field(Bytes& out, std::int64_t value, const char* field) {
  // Fit has already bounded the value, so the cast to the field's width loses nothing.
  PutU16LE(out, static_cast<std::uint16_t>(Fit(value, 0, 0xFFFF, field)));
}

void PutI16Field(Bytes& out, std::int64_t value, const char* field) {
  // A negative value is stored as its two's-complement bits: -1 becomes 0xFFFF.
  PutU16LE(out, static_cast<std::uint16_t>(Fit(value, -32768, 32767, field)));
}

void PutU8Field(Bytes& out, std::int64_t value, const char* field) {
  PutU8(out, static_cast<std::uint8_t>(Fit(value, 0, 0xFF, field)));
}

void PutI8Field(Bytes& out, std::int64_t value, const char* field) {
  // Same as the 16-bit case: -1 is written as the byte 0xFF.
  PutU8(out, static_cast<std::uint8_t>(Fit(value, -128, 127, field)));
}

// A NUL inside the name would end it early, so it is refused rather than written. An empty name
// yields a single 0 byte.
void PutNulTerminated(Bytes& out, std::string_view text) {
  for (char c : text) {
    if (c == '\0') {
      throw EDescriptorError("The binary descriptor cannot hold a name with a NUL byte");
    }
    PutU8(out, static_cast<std::uint8_t>(c));
  }
  PutU8(out, 0);
}

// A block: its type byte, its size (of the content) and the content.
void PutBlock(Bytes& out, std::uint8_t type, const Bytes& content) {
  // The size counts the content only, not the five header bytes. Example: an info block with a
  // 5-byte face holds 14 fixed bytes plus 6, so its size is 20 and the block takes 25 bytes.
  PutU8(out, type);
  PutU32LE(out, static_cast<std::uint32_t>(content.size()));
  out.insert(out.end(), content.begin(), content.end());
}

Bytes BinaryInfo(const FontInfo& info) {
  Bytes b;
  // fontSize is a signed 16-bit field, so a size outside -32768..32767 throws.
  PutI16Field(b, info.size, "fontSize");
  // Bit 0 (the high bit) smooth, bit 1 unicode, bit 2 italic, bit 3 bold.
  const std::uint8_t bits = static_cast<std::uint8_t>((info.smooth ? 0x80 : 0) | (info.unicode ? 0x40 : 0) |
                                                      (info.italic ? 0x20 : 0) | (info.bold ? 0x10 : 0));
  PutU8(b, bits);                                          // bitField
  // A unicode font writes charSet 0, whatever charsetNumber holds.
  PutU8(b, info.unicode ? 0 : info.charsetNumber);         // charSet
  PutU16LE(b, 100);                                        // stretchH
  PutU8(b, 1);                                             // aa
  for (int side = 0; side < 4; ++side) {
    PutU8(b, 0);  // paddingUp, Right, Down, Left
  }
  // Both spacing fields take the same value as signed bytes, so a spacing beyond -128..127 throws.
  PutI8Field(b, info.spacing, "spacingHoriz");             // spacingHoriz
  PutI8Field(b, info.spacing, "spacingVert");              // spacingVert
  PutU8Field(b, info.outline, "outline");                  // outline
  PutNulTerminated(b, info.face);                          // fontName
  return b;
}

Bytes BinaryCommon(const FontMetrics& m) {
  Bytes b;
  // All five common fields are unsigned 16-bit: a negative base or more than 65535 pages throws.
  PutU16Field(b, m.common.lineHeight, "lineHeight");
  PutU16Field(b, m.common.base, "base");
  PutU16Field(b, m.common.scaleW, "scaleW");
  PutU16Field(b, m.common.scaleH, "scaleH");
  PutU16Field(b, static_cast<std::int64_t>(m.pages.size()), "pages");
  PutU8(b, 0);  // bitField: not packed
  for (int channel = 0; channel < 4; ++channel) {
    PutU8(b, 0);  // alpha, red, green, blue: glyph
  }
  return b;
}

// The names are stored back to back with one shared length, so every name must have the first
// one's byte length. An empty list writes an empty block without ever touching front().
Bytes BinaryPages(const std::vector<std::string>& pages) {
  Bytes b;
  for (const auto& page : pages) {
    if (page.size() != pages.front().size()) {
      throw EDescriptorError("The binary descriptor needs page names of one length (\"" + pages.front() +
                             "\", \"" + page + "\"): use the atlas layout or names of equal length");
    }
    PutNulTerminated(b, page);
  }
  return b;
}

// Each char record is 20 bytes: a 4-byte id, four 2-byte unsigned fields, three 2-byte signed
// fields, the page byte and the channel byte. The id goes in unchecked.
Bytes BinaryChars(const std::vector<GlyphMetrics>& chars) {
  Bytes b;
  for (const auto& g : chars) {
    PutU32LE(b, g.id);                        // id
    PutU16Field(b, g.x, "x");                 // x
    PutU16Field(b, g.y, "y");                 // y
    PutU16Field(b, g.width, "width");         // width
    PutU16Field(b, g.height, "height");       // height
    PutI16Field(b, g.xoffset, "xoffset");     // xoffset
    PutI16Field(b, g.yoffset, "yoffset");     // yoffset
    PutI16Field(b, g.xadvance, "xadvance");   // xadvance
    // The page is a single byte, so a glyph on page 256 or beyond throws.
    PutU8Field(b, g.page, "page");            // page
    PutU8(b, kAllChannels);                   // chnl
  }
  return b;
}

// Each kerning record is 10 bytes: two 4-byte code points and a signed 16-bit amount.
Bytes BinaryKernings(const std::vector<KerningPair>& kernings) {
  Bytes b;
  for (const auto& k : kernings) {
    PutU32LE(b, k.first);                     // first
    PutU32LE(b, k.second);                    // second
    PutI16Field(b, k.amount, "amount");       // amount
  }
  return b;
}

// ---- JSON ----

std::string JsonField(std::string_view name, const std::string& value) {
  // The name goes in unescaped, and the value must already be valid JSON.
  return "\"" + std::string(name) + "\":" + value;
}

std::string JsonInfo(const FontInfo& info) {
  return "{" + JsonField("face", JsonString(info.face)) + "," + JsonField("size", Int(info.size)) + "," +
         JsonField("bold", Bool(info.bold)) + "," + JsonField("italic", Bool(info.italic)) + "," +
         JsonField("charset", JsonString(info.charset)) + "," + JsonField("unicode", Bool(info.unicode)) + "," +
         JsonField("stretchH", "100") + "," + JsonField("smooth", Bool(info.smooth)) + "," +
         JsonField("aa", "1") + "," + JsonField("padding", "[" + Padding() + "]") + "," +
         JsonField("spacing", "[" + Spacing(info) + "]") + "," + JsonField("outline", Int(info.outline)) + "}";
}

std::string JsonCommon(const FontMetrics& m) {
  const FontCommon& c = m.common;
  return "{" + JsonField("lineHeight", Int(c.lineHeight)) + "," + JsonField("base", Int(c.base)) + "," +
         JsonField("scaleW", Int(c.scaleW)) + "," + JsonField("scaleH", Int(c.scaleH)) + "," +
         JsonField("pages", Int(static_cast<std::int64_t>(m.pages.size()))) + "," + JsonField("packed", "0") +
         "," + JsonField("alphaChnl", "0") + "," + JsonField("redChnl", "0") + "," + JsonField("greenChnl", "0") +
         "," + JsonField("blueChnl", "0") + "}";
}

std::string JsonChar(const GlyphMetrics& g) {
  return "{" + JsonField("id", Int(g.id)) + "," + JsonField("x", Int(g.x)) + "," + JsonField("y", Int(g.y)) + "," +
         JsonField("width", Int(g.width)) + "," + JsonField("height", Int(g.height)) + "," +
         JsonField("xoffset", Int(g.xoffset)) + "," + JsonField("yoffset", Int(g.yoffset)) + "," +
         JsonField("xadvance", Int(g.xadvance)) + "," + JsonField("page", Int(g.page)) + "," +
         JsonField("chnl", Int(kAllChannels)) + "}";
}

std::string JsonKerning(const KerningPair& k) {
  return "{" + JsonField("first", Int(k.first)) + "," + JsonField("second", Int(k.second)) + "," +
         JsonField("amount", Int(k.amount)) + "}";
}

template <typename T, typename F>
std::string JsonArray(const std::vector<T>& items, F&& format, const char* indent) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Example: two items give "[\n    a,\n    b\n  ]" and none gives "[]". The closing bracket's
    // indent is always two spaces, whatever indent is passed.
    out += (i == 0 ? "\n" : ",\n") + std::string(indent) + format(items[i]);
  }
  return out + (items.empty() ? "]" : "\n  ]");
}

}  // namespace

std::string QuoteTextValue(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    // The value ends at the next double quote, so double quotes become single quotes and control
    // bytes become spaces: a"b is written as "a'b".
    out += c == '"' ? '\'' : IsControl(c) ? ' ' : c;
  }
  return out + "\"";
}

std::string EscapeXml(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // Control bytes become spaces here too, rather than character references.
      default: out += IsControl(c) ? ' ' : c;
    }
  }
  return out;
}

std::string JsonString(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (IsControl(c)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string FormatText(const FontMetrics& m) {
  std::string out;
  TextInfo(out, m.info);
  TextCommon(out, m);
  // Page ids are positions in pages, starting at 0.
  for (std::size_t id = 0; id < m.pages.size(); ++id) {
    out += "page id=" + Int(static_cast<std::int64_t>(id)) + " file=" + QuoteTextValue(m.pages[id]) + "\n";
  }
  // The count line is written even when there are no chars.
  out += "chars count=" + Int(static_cast<std::int64_t>(m.chars.size())) + "\n";
  for (const auto& g : m.chars) {
    TextChar(out, g);
  }
  if (!m.kernings.empty()) {
    out += "kernings count=" + Int(static_cast<std::int64_t>(m.kernings.size())) + "\n";
    for (const auto& k : m.kernings) {
      out += "kerning first=" + Int(k.first) + " second=" + Int(k.second) + " amount=" + Int(k.amount) + "\n";
    }
  }
  return out;
}

std::string FormatXml(const FontMetrics& m) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
  XmlInfo(out, m.info);
  XmlCommon(out, m);
  // Written only for a positive range. The text and binary forms never carry it.
  if (m.distanceRange > 0) {
    out += "  <distanceField fieldType=\"sdf\"" + Attr("distanceRange", Int(m.distanceRange)) + "/>\n";
  }
  out += "  <pages>\n";
  for (std::size_t id = 0; id < m.pages.size(); ++id) {
    out += "    <page" + Attr("id", Int(static_cast<std::int64_t>(id))) + Attr("file", EscapeXml(m.pages[id])) +
           "/>\n";
  }
  out += "  </pages>\n  <chars" + Attr("count", Int(static_cast<std::int64_t>(m.chars.size()))) + ">\n";
  for (const auto& g : m.chars) {
    XmlChar(out, g);
  }
  out += "  </chars>\n";
  if (!m.kernings.empty()) {
    out += "  <kernings" + Attr("count", Int(static_cast<std::int64_t>(m.kernings.size()))) + ">\n";
    for (const auto& k : m.kernings) {
      out += "    <kerning" + Attr("first", Int(k.first)) + Attr("second", Int(k.second)) +
             Attr("amount", Int(k.amount)) + "/>\n";
    }
    out += "  </kernings>\n";
  }
  return out + "</font>\n";
}

std::string FormatBinary(const FontMetrics& m) {
  // The magic "BMF" is followed by the version byte 3.
  Bytes out = {'B', 'M', 'F', 3};
  PutBlock(out, 1, BinaryInfo(m.info));
  PutBlock(out, 2, BinaryCommon(m));
  PutBlock(out, 3, BinaryPages(m.pages));
  PutBlock(out, 4, BinaryChars(m.chars));
  // Blocks 1 to 4 are always written, even when empty. Block 5 is written only when there are
  // kernings.
  if (!m.kernings.empty()) {
    PutBlock(out, 5, BinaryKernings(m.kernings));
  }
  return std::string(out.begin(), out.end());
}

std::string FormatJson(const FontMetrics& m) {
  std::string pages = "[";
  for (std::size_t id = 0; id < m.pages.size(); ++id) {
    if (id > 0) {
      pages += ',';
    }
    pages += JsonString(m.pages[id]);
  }
  pages += "]";
  std::string field;
  if (m.distanceRange > 0) {
    // The field carries its own trailing separator, so it can simply stay empty.
    field = "\"distanceField\":{\"fieldType\":\"sdf\"," + JsonField("distanceRange", Int(m.distanceRange)) +
            "},\n  ";
  }
  // Unlike the other forms, JSON always has the kernings key, as [] when there are none.
  return "{\n  " + JsonField("pages", pages) + ",\n  " + JsonField("info", JsonInfo(m.info)) + ",\n  " +
         JsonField("common", JsonCommon(m)) + ",\n  " + field +
         JsonField("chars", JsonArray(m.chars, JsonChar, "    ")) +
         ",\n  " + JsonField("kernings", JsonArray(m.kernings, JsonKerning, "    ")) + "\n}\n";
}

std::string FormatDescriptor(DescriptorFormat format, const FontMetrics& metrics) {
  switch (format) {
    case DescriptorFormat::Text: return FormatText(metrics);
    case DescriptorFormat::Xml: return FormatXml(metrics);
    case DescriptorFormat::Binary: return FormatBinary(metrics);
    case DescriptorFormat::Json: return FormatJson(metrics);
    // None yields an empty string.
    case DescriptorFormat::None: break;
  }
  return {};
}

std::string DescriptorFileName(DescriptorFormat format, std::string_view name) {
  // Only JSON gets ".json". Text, XML and binary, and None too, all get ".fnt".
  return std::string(name) + (format == DescriptorFormat::Json ? ".json" : ".fnt");
}

}  // namespace glyphory
