// Emoji sequences in text: the grapheme clusters that a colour or emoji face
// may draw as one glyph. Only the rules of Unicode's grapheme clusters that
// emoji use are applied (Unicode Standard Annex #29, GB9, GB11, GB12/13):
// ZWJ sequences of extended pictographics, skin-tone modifiers, pairs of
// regional indicators (flags), keycaps, variation selectors and tag
// sequences. Other marks stay clusters of their own, so text without emoji
// splits into its single code points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyphory {

// Whether the code point is Extended_Pictographic (emoji-data.txt of Unicode
// 15.0, which reserves the unassigned code points of the emoji blocks too).
[[nodiscard]] bool IsExtendedPictographic(char32_t c);

// Whether the code point joins the cluster before it: a variation selector
// (FE0E, FE0F), a skin-tone modifier (1F3FB-1F3FF), the combining enclosing
// keycap (20E3), a tag (E0020-E007F) or the zero width joiner (200D).
[[nodiscard]] bool ExtendsEmoji(char32_t c);

// The text split into clusters, in order; their concatenation is the text.
// A control character (C0, DEL, C1) is a cluster of its own and nothing joins it.
[[nodiscard]] std::vector<std::u32string> EmojiClusters(std::u32string_view text);

}  // namespace glyphory
