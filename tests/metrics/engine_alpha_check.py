#!/usr/bin/python3
"""Checks glyph images written in an engine alpha model against FreeType's own
coverage (python3-freetype), independently of the program's code.

    engine_alpha_check.py DIR FONT SIZE MODEL GLYPH EDGE EDGE_WIDTH GLYPH_ALPHA EDGE_ALPHA [LOAD]

FONT may list fallback fonts after the main one, separated by commas: each
character is then expected from the first font that has it, on the main
font's baseline.

DIR holds the files layout of the codes with a JSON descriptor (font.json);
SIZE is the cell height in pixels; MODEL straight or premultiplied; GLYPH and
EDGE are colours as RRGGBB. LOAD is how FreeType loads and renders the
glyphs, as the program's --hinting and --no-antialias ask: default (the
default), light, none, auto (anti-aliased) or mono (FreeType's monochrome
hinting and rasteriser), mono-light, mono-none, mono-auto (the monochrome
rasteriser after light hinting, none, the auto-hinter for monochrome). Each descriptor advance is checked against
FreeType's advance under the same load. Prints one line per fault and exits
1 when there is any; prints "OK <figures>" (with the largest alpha deviation
from coverage x opacity as "worst N") and exits 0 otherwise.
"""
import json
import math
import os
import struct
import sys
import zlib

import freetype
from fontTools.ttLib import TTFont


def read_png(path):
    """Width, height and rows of (r, g, b, a) tuples of an 8-bit RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, f"{path}: depth {depth}, colour type {colour}"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return width, height, rows


# FreeType's load flags and render mode for each LOAD.
LOADS = {
    "default": (freetype.FT_LOAD_DEFAULT, freetype.FT_RENDER_MODE_NORMAL),
    "light": (freetype.FT_LOAD_TARGET_LIGHT, freetype.FT_RENDER_MODE_NORMAL),
    "none": (freetype.FT_LOAD_NO_HINTING, freetype.FT_RENDER_MODE_NORMAL),
    "auto": (freetype.FT_LOAD_FORCE_AUTOHINT, freetype.FT_RENDER_MODE_NORMAL),
    "mono": (freetype.FT_LOAD_TARGET_MONO, freetype.FT_RENDER_MODE_MONO),
    "mono-light": (freetype.FT_LOAD_TARGET_LIGHT, freetype.FT_RENDER_MODE_MONO),
    "mono-none": (freetype.FT_LOAD_TARGET_MONO | freetype.FT_LOAD_NO_HINTING, freetype.FT_RENDER_MODE_MONO),
    "mono-auto": (freetype.FT_LOAD_TARGET_MONO | freetype.FT_LOAD_FORCE_AUTOHINT, freetype.FT_RENDER_MODE_MONO),
}


def half_up(value):
    return math.floor(value + 0.5)


class Coverage:
    """FreeType's coverage of a character at the program's size (the em
    scaled so that the face's Windows ascent plus descent fills the cell, as
    the program sizes a face), loaded and rendered as `load` of LOADS says;
    a monochrome render's pixels are 0 or 255."""

    def __init__(self, font, cell, load="default", ascent=None):
        self.flags, self.mode = LOADS[load]
        tables = TTFont(font)
        os2 = tables["OS/2"]
        upm = tables["head"].unitsPerEm
        total = os2.usWinAscent + os2.usWinDescent
        ppem = cell * upm / total
        # A fallback face is drawn on the main face's baseline.
        self.ascent = half_up(os2.usWinAscent * ppem / upm) if ascent is None else ascent
        self.face = freetype.Face(font)
        self.char_size = int(max(1, half_up(ppem * 64)))  # 26.6 pixels a em
        self.face.set_char_size(0, self.char_size, 72, 72)

    def has(self, code):
        return self.face.get_char_index(code) != 0

    def grid(self, code, origin_x):
        """Coverage by (x, y) in the glyph image whose pen starts at origin_x."""
        self.face.load_char(chr(code), self.flags)
        self.face.glyph.render(self.mode)
        bitmap = self.face.glyph.bitmap
        left = origin_x + self.face.glyph.bitmap_left
        top = self.ascent - self.face.glyph.bitmap_top
        cells = {}
        for row in range(bitmap.rows):
            for col in range(bitmap.width):
                value = self.value(bitmap, row, col)
                if value:
                    cells[(left + col, top + row)] = value
        return cells

    @staticmethod
    def value(bitmap, row, col):
        """A bitmap's coverage at (col, row): its gray level, or a monochrome
        bit as 0 or 255."""
        if bitmap.pixel_mode == freetype.FT_PIXEL_MODE_MONO:
            bits = bitmap.buffer[row * bitmap.pitch + col // 8]
            return 255 if bits & (0x80 >> (col % 8)) else 0
        return bitmap.buffer[row * bitmap.pitch + col]

    def advance(self, code):
        """The character's advance under the same load, in whole pixels
        rounded as the program rounds it."""
        self.face.load_char(chr(code), self.flags)
        return (self.face.glyph.advance.x + 32) >> 6


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def on_line(pixel, a, b, slack):
    """Whether the colour lies on the segment from a to b, within `slack`."""
    span = sum((b[i] - a[i]) ** 2 for i in range(3))
    t = 0.0 if span == 0 else sum((pixel[i] - a[i]) * (b[i] - a[i]) for i in range(3)) / span
    t = min(1.0, max(0.0, t))
    return all(abs(pixel[i] - (a[i] + t * (b[i] - a[i]))) <= slack for i in range(3))


def main():
    folder, font, size, model, glyph, edge, edge_width, glyph_alpha, edge_alpha = sys.argv[1:10]
    load = sys.argv[10] if len(sys.argv) > 10 else "default"
    glyph, edge = colour(glyph), colour(edge)
    edge_width, glyph_alpha, edge_alpha = int(edge_width), int(glyph_alpha), int(edge_alpha)
    descriptor = json.load(open(os.path.join(folder, "font.json")))
    fonts = font.split(",")
    main_face = Coverage(fonts[0], int(size), load)
    faces = [main_face] + [Coverage(f, int(size), load, main_face.ascent) for f in fonts[1:]]
    faults = []
    levels_given, levels_kept = set(), set()
    pixels = 0
    worst = 0
    for char in descriptor["chars"]:
        name = descriptor["pages"][char["page"]]
        width, height, rows = read_png(os.path.join(folder, name))
        coverage = next((face for face in faces if face.has(char["id"])), main_face)
        cells = coverage.grid(char["id"], -char["xoffset"])
        advance = coverage.advance(char["id"])
        if char["xadvance"] != advance:
            faults.append(f"{name}: advance {char['xadvance']}, FreeType's {advance}")
        inked = {rows[y][x][:3] for y in range(height) for x in range(width) if rows[y][x][3] > 0}
        for y in range(height):
            for x in range(width):
                r, g, b, a = rows[y][x]
                pixels += 1
                c = cells.get((x, y), 0)
                where = f"{name} ({x}, {y}): rgba {r},{g},{b},{a}, coverage {c}"
                if model == "premultiplied":
                    if max(r, g, b) > a:
                        faults.append(f"{where}: a channel above alpha")
                    continue
                if a == 0:
                    if (r, g, b) not in inked:
                        faults.append(f"{where}: a transparent pixel with a colour no inked pixel has")
                    continue
                if edge_width == 0:
                    expected = c * glyph_alpha / 255
                    worst = max(worst, math.ceil(abs(a - expected)))
                    if abs(a - expected) > 1:
                        faults.append(f"{where}: alpha is not coverage x opacity ({expected:.1f})")
                    if (r, g, b) != glyph:
                        faults.append(f"{where}: not the glyph colour")
                    levels_given.add(c)
                    levels_kept.add(a)
                elif c == 0:
                    if (r, g, b) != edge:
                        faults.append(f"{where}: inked by the edging alone but not its colour")
                elif not on_line((r, g, b), glyph, edge, 2):
                    faults.append(f"{where}: not a blend of glyph and edging colours")
        missing = [(x, y) for (x, y) in cells if not (0 <= x < width and 0 <= y < height)]
        if missing:
            faults.append(f"{name}: coverage outside the image at {missing[:3]}")
    levels_given.discard(0)
    if glyph_alpha == 255 and edge_width == 0 and model == "straight" and levels_kept != levels_given:
        faults.append(f"alpha levels {len(levels_kept)} where FreeType gives {len(levels_given)}")
    for fault in faults[:20]:
        print(fault)
    if faults:
        print(f"{len(faults)} faults")
        return 1
    print(f"OK {len(descriptor['chars'])} glyphs, {pixels} pixels, {len(levels_given)} coverage levels, "
          f"worst {worst}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
