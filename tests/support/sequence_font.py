#!/usr/bin/python3
"""Writes a tiny TrueType face whose GSUB joins three emoji sequences into one
glyph each (ccmp ligatures), as emoji faces do:

  U+1F469 U+200D U+1F33E  (woman, joiner, sheaf of rice)  -> "farmer"
  U+1F1FA U+1F1E6         (regional indicators U and A)   -> "flag_ua"
  U+0031 U+FE0F U+20E3    (digit one, selector, keycap)   -> "keycap_one"

Every part has a glyph of its own too. Each glyph is one filled rectangle,
its width set apart from every other glyph's, so an image tells which glyph
drew it: the rectangle is WIDTHS[name] units wide, from the baseline to 700.

  sequence_font.py OUT.ttf
"""
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

WIDTHS = {
    ".notdef": 500, "space": 0, "woman": 300, "zwj": 0, "sheaf": 320, "farmer": 900,
    "reg_u": 340, "reg_a": 360, "flag_ua": 860, "one": 380, "fe0f": 0, "keycap": 400, "keycap_one": 820,
}
CMAP = {0x20: "space", 0x1F469: "woman", 0x200D: "zwj", 0x1F33E: "sheaf", 0x1F1FA: "reg_u",
        0x1F1E6: "reg_a", 0x31: "one", 0xFE0F: "fe0f", 0x20E3: "keycap"}
FEATURES = """
languagesystem DFLT dflt;
feature ccmp {
  sub woman zwj sheaf by farmer;
  sub reg_u reg_a by flag_ua;
  sub one fe0f keycap by keycap_one;
} ccmp;
"""


def rectangle(width):
    pen = TTGlyphPen(None)
    if width > 0:
        pen.moveTo((50, 0))
        pen.lineTo((50, 700))
        pen.lineTo((50 + width, 700))
        pen.lineTo((50 + width, 0))
        pen.closePath()
    return pen.glyph()


def main(out):
    names = list(WIDTHS)
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap(CMAP)
    builder.setupGlyf({name: rectangle(WIDTHS[name]) for name in names})
    builder.setupHorizontalMetrics({name: (WIDTHS[name] + 100 if WIDTHS[name] else 0, 50) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Glyphory Sequences", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    addOpenTypeFeaturesFromString(builder.font, FEATURES)
    builder.save(out)


if __name__ == "__main__":
    main(sys.argv[1])
