// Code lists from text: every distinct character of a UTF-8 text, in order of
// first appearance, turned into the codes of a run's kind and folded into a
// code list ("65-90,$410-$44F").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/run_options.h"
#include "platform/logfont.h"
#include "platform/text_service.h"

namespace glyphory {

// Text that gives no code list: invalid UTF-8 (the message gives the byte
// offset), or characters the charset's code page lacks (the message names
// them). The message is UTF-8.
class ECodeTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every code point of UTF-8 text, in order (a byte order mark at the start
// left out). Throws ECodeTextError at the first byte that is not well-formed
// UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
[[nodiscard]] std::u32string DecodeUtf8(std::string_view utf8);

// The UTF-8 bytes of one code point.
[[nodiscard]] std::string EncodeUtf8(char32_t codePoint);

// The distinct code points >= 32 of UTF-8 text in order of first appearance;
// a byte order mark at the start and control characters (CR, LF, tab) are
// left out. Throws as DecodeUtf8 does.
[[nodiscard]] std::u32string DistinctCharacters(std::string_view utf8);

// How many of the characters a code page lacks a refusal names; the rest it
// counts.
inline constexpr std::size_t kNamedLackingCharacters = 8;

// Whether a refusal shows the character itself beside its number: not for
// controls (C0, DEL, C1) or the invisible formatting and direction marks,
// which would garble a terminal's line.
[[nodiscard]] bool IsShownAsIs(char32_t c);

// How a refusal names a character: "'Ж' (U+0416)", or "U+0085" for one that
// is not shown as is.
[[nodiscard]] std::string CharacterName(char32_t c);

// The code of every character under the run's kind: the code point itself,
// or its byte in the code page whose byte code points `bytes` lists
// (CodePointsOfBytes). Throws ECodeTextError naming the first
// kNamedLackingCharacters characters the code page lacks, in order, and
// counting the others ("... and 12 more").
[[nodiscard]] std::vector<std::int32_t> CodesOfCharacters(const std::u32string& characters, CodeKind kind,
                                                          const std::array<char32_t, 256>& bytes);

// A code list of the codes in their order: runs of consecutive codes folded
// into ranges, codes above 255 written in hexadecimal ("$4E00").
[[nodiscard]] std::string FoldCodes(const std::vector<std::int32_t>& codes);

// A text the user typed (UTF-8) as a run of `kind` under `charset` draws it:
// its code points, or the bytes of the charset's code page, a character the
// code page lacks drawn as "?".
[[nodiscard]] GlyphText TypedGlyphText(std::string_view utf8, CodeKind kind, std::uint8_t charset);

// The code list of every character the record's face has, under the run's
// kind: the drawable code points of its Unicode map, or the bytes 32..255 of
// the record's charset whose characters it has; folded (FoldCodes). Empty for
// a face that has none.
[[nodiscard]] std::string CodeListOfFace(const LOGFONT& record, CodeKind kind);

// The distinct emoji clusters (EmojiClusters) of UTF-8 text in order of
// first appearance: single code points >= 32 and sequences of several; a byte
// order mark at the start and control characters are left out. Throws as
// DecodeUtf8 does.
[[nodiscard]] std::vector<std::u32string> DistinctClusters(std::string_view utf8);

// A code list of clusters in their order: single code points folded as
// FoldCodes folds them, each sequence an entry of its own (SequenceEntry).
[[nodiscard]] std::string FoldClusters(const std::vector<std::u32string>& clusters);

// The three steps: UTF-8 text to the code list text of a run under `charset`
// (a record's lfCharSet) and `kind`. Under code points an emoji sequence of
// the text is one entry (a run draws it as one glyph where a face shapes it
// so); one-byte charsets list single characters only.
[[nodiscard]] std::string CodeListFromText(std::string_view utf8, CodeKind kind, std::uint8_t charset);

}  // namespace glyphory
