#!/usr/bin/python3
"""Writes a copy of a font whose only kerning is one class-based GPOS pair
lookup, the shapes that legal fonts use and that a kerning reader must take:

  class0  T, V and W kern against "every other glyph" (the second class 0,
          which no class definition lists) and against o, e, a (class 1);
          A against o, e, a only.
  every   the lookup covers every glyph: first classes by glyph id mod 4,
          second classes by glyph id mod 3, one non-zero class pair.
  dense   as "every", with every class pair non-zero.
  rare    the lookup covers every glyph: one first class of every 40th glyph,
          one second class of every 30th, the only non-zero pair.

usage: class_kerning_font.py MODE SOURCE.ttf OUT.ttf
"""
import sys

from fontTools.otlLib import builder
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import otTables as ot

SCRIPTS = ["DFLT", "latn", "cyrl", "grek", "hani"]


def advance(units):
    value = ot.ValueRecord()
    value.XAdvance = units
    return value


def class_def(mapping):
    classes = ot.ClassDef()
    classes.classDefs = dict(mapping)
    return classes


def class_pairs(font, covered, first, second, count1, count2, values):
    """A PairPos format 2 subtable: first/second map glyph names to classes,
    values maps (class1, class2) to an advance adjustment in font units."""
    table = ot.PairPos()
    table.Format = 2
    table.Coverage = builder.buildCoverage(covered, font.getReverseGlyphMap())
    table.ValueFormat1 = 4  # XAdvance
    table.ValueFormat2 = 0
    table.ClassDef1 = class_def(first)
    table.ClassDef2 = class_def(second)
    table.Class1Count = count1
    table.Class2Count = count2
    table.Class1Record = []
    for c1 in range(count1):
        record = ot.Class1Record()
        record.Class2Record = []
        for c2 in range(count2):
            pair = ot.Class2Record()
            pair.Value1 = advance(values.get((c1, c2), 0))
            pair.Value2 = None
            record.Class2Record.append(pair)
        table.Class1Record.append(record)
    return table


def install_kerning(font, subtable):
    """Replaces the font's GPOS and kern tables with one kern lookup."""
    lookup = builder.buildLookup([subtable])
    gpos = ot.GPOS()
    gpos.Version = 0x00010000
    gpos.LookupList = ot.LookupList()
    gpos.LookupList.Lookup = [lookup]
    feature = ot.FeatureRecord()
    feature.FeatureTag = "kern"
    feature.Feature = ot.Feature()
    feature.Feature.FeatureParams = None
    feature.Feature.LookupListIndex = [0]
    gpos.FeatureList = ot.FeatureList()
    gpos.FeatureList.FeatureRecord = [feature]
    gpos.ScriptList = ot.ScriptList()
    gpos.ScriptList.ScriptRecord = []
    for tag in SCRIPTS:
        record = ot.ScriptRecord()
        record.ScriptTag = tag
        record.Script = ot.Script()
        record.Script.LangSysRecord = []
        record.Script.DefaultLangSys = ot.LangSys()
        record.Script.DefaultLangSys.LookupOrder = None
        record.Script.DefaultLangSys.ReqFeatureIndex = 0xFFFF
        record.Script.DefaultLangSys.FeatureIndex = [0]
        gpos.ScriptList.ScriptRecord.append(record)
    for tag in ("GPOS", "kern"):
        if tag in font:
            del font[tag]
    font["GPOS"] = newTable("GPOS")
    font["GPOS"].table = gpos


def glyph_of(font, char):
    return font.getBestCmap()[ord(char)]


def class0(font):
    names = lambda chars: [glyph_of(font, c) for c in chars]
    first = {g: 1 for g in names("TVW")}
    first.update({g: 2 for g in names("A")})
    second = {g: 1 for g in names("oea")}
    values = {(1, 0): -400, (1, 1): -250, (2, 1): 120}
    return class_pairs(font, names("TVWA"), first, second, 3, 2, values)


def every(font, dense):
    order = font.getGlyphOrder()
    first = {g: i % 4 for i, g in enumerate(order) if i % 4}
    second = {g: i % 3 for i, g in enumerate(order) if i % 3}
    if dense:
        values = {(c1, c2): -30 - 10 * c1 - 5 * c2 for c1 in range(4) for c2 in range(3)}
    else:
        values = {(1, 2): -300}
    return class_pairs(font, order, first, second, 4, 3, values)


def rare(font):
    order = font.getGlyphOrder()
    first = {g: 1 for i, g in enumerate(order) if i % 40 == 1}
    second = {g: 1 for i, g in enumerate(order) if i % 30 == 2}
    return class_pairs(font, order, first, second, 2, 2, {(1, 1): -300})


def main():
    mode, source, out = sys.argv[1:4]
    font = TTFont(source)
    if mode == "class0":
        subtable = class0(font)
    elif mode == "rare":
        subtable = rare(font)
    else:
        subtable = every(font, mode == "dense")
    install_kerning(font, subtable)
    font.save(out)


if __name__ == "__main__":
    main()
