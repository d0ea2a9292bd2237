#!/usr/bin/python3
"""A face with colour layers (COLR v0), and the check of its glyph images
against FreeType's own composition of the layers, independently of the
program's code.

    colour_layers_check.py make FONT
    colour_layers_check.py check DIR FONT SIZE

`make` writes a TrueType face (fontTools) with "A", a plain square, and "B",
a square of two layers: opaque red, and a smaller blue square at half
opacity over it (palette colours), 1000 units an em, Windows ascent 800 and
descent 200, so a cell of SIZE pixels is an em of SIZE pixels.

`check` reads DIR, the files layout of an export of "A" and "B" in
premultiplied alpha with a JSON descriptor, edging 0, glyph opacity 255 and
glyph colour 00FF00: "B" must be FreeType's colour render (FT_LOAD_COLOR,
premultiplied BGRA, python3-freetype) placed on the face's baseline, within 1
per channel; "A", which has no layers, FreeType's coverage of green. Prints
the faults and exits 1, or "OK" and exits 0.
"""
import json
import os
import sys

import freetype
import numpy
from PIL import Image

FT_PIXEL_MODE_BGRA = 7  # python3-freetype lacks the name


def make(path):
    from fontTools.colorLib.builder import buildCOLR, buildCPAL
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    def square(x0, y0, x1, y1):
        pen = TTGlyphPen(None)
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()
        return pen.glyph()

    names = [".notdef", "A", "B", "B.red", "B.blue"]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({0x41: "A", 0x42: "B"})
    builder.setupGlyf({".notdef": square(100, 0, 500, 700), "A": square(100, 0, 700, 700),
                       "B": square(100, 0, 700, 700), "B.red": square(100, 0, 700, 700),
                       "B.blue": square(250, 150, 550, 550)})
    builder.setupHorizontalMetrics({name: (800, 100) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Colour Squares", "styleName": "Regular"})
    builder.setupOS2(usWinAscent=800, usWinDescent=200, sTypoAscender=800, sTypoDescender=-200)
    builder.setupPost()
    builder.font["COLR"] = buildCOLR({"B": [("B.red", 0), ("B.blue", 1)]}, version=0)
    builder.font["CPAL"] = buildCPAL([[(1.0, 0.0, 0.0, 1.0), (0.0, 0.0, 1.0, 0.5)]])
    builder.save(path)


def rendered(face, char):
    """FreeType's render of a character as premultiplied RGBA (float array),
    with its bearings."""
    face.load_char(char, freetype.FT_LOAD_COLOR)
    face.glyph.render(freetype.FT_RENDER_MODE_NORMAL)
    bitmap = face.glyph.bitmap
    raw = numpy.array(bitmap.buffer, dtype=float)
    if bitmap.pixel_mode == FT_PIXEL_MODE_BGRA:
        pixels = raw.reshape(bitmap.rows, bitmap.pitch)[:, :bitmap.width * 4].reshape(bitmap.rows, bitmap.width, 4)
        pixels = pixels[..., [2, 1, 0, 3]]
    else:
        coverage = raw.reshape(bitmap.rows, bitmap.pitch)[:, :bitmap.width]
        pixels = numpy.stack([coverage * 0, coverage, coverage * 0, coverage], axis=-1)  # green
    return pixels, face.glyph.bitmap_left, face.glyph.bitmap_top, bitmap.pixel_mode == FT_PIXEL_MODE_BGRA


def check(folder, font, size):
    cell = int(size)
    face = freetype.Face(font)
    face.set_char_size(0, cell * 64, 72, 72)  # the em is the cell
    baseline = int(numpy.floor(cell * 0.8 + 0.5))
    descriptor = json.load(open(os.path.join(folder, "font.json")))
    faults = []
    layered = 0
    for char in descriptor["chars"]:
        name = descriptor["pages"][char["page"]]
        image = numpy.asarray(Image.open(os.path.join(folder, name)).convert("RGBA"), dtype=float)
        pixels, left, top, colour = rendered(face, chr(char["id"]))
        layered += colour
        expected = numpy.zeros(image.shape)
        x0, y0 = -char["xoffset"] + left, -char["yoffset"] + baseline - top
        expected[y0:y0 + pixels.shape[0], x0:x0 + pixels.shape[1]] = pixels
        deviation = numpy.abs(image - expected).max(axis=-1)
        for y, x in zip(*numpy.nonzero(deviation > 1)):
            faults.append(f"{name} ({x}, {y}): {image[y, x]} where FreeType gives {expected[y, x]}")
    for fault in faults[:20]:
        print(fault)
    if faults or layered != 1:
        print(f"{len(faults)} faults, {layered} glyphs with layers")
        return 1
    print(f"OK {len(descriptor['chars'])} glyphs, {layered} with layers")
    return 0


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2])
        return 0
    return check(*sys.argv[2:5])


if __name__ == "__main__":
    sys.exit(main())
